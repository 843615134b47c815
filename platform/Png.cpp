// PNG pictures (the icon's larger sizes), read by libpng straight from memory.
#include <png.h>

#include "platform/Dib.h"

QImage DecodePng(std::span<const std::uint8_t> data) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&png, data.data(), data.size())) return {};
  // R, G, B, A bytes on every machine; the callers convert to what they keep.
  png.format = PNG_FORMAT_RGBA;
  QImage image(int(png.width), int(png.height), QImage::Format_RGBA8888);
  if (image.isNull()) {
    png_image_free(&png);
    return {};
  }
  if (!png_image_finish_read(&png, nullptr, image.bits(), png_int_32(image.bytesPerLine()),
                             nullptr))
    return {};
  return image.convertToFormat(QImage::Format_ARGB32);
}
