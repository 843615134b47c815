// A bitmap file is a file header, then the bitmap: an information header, the
// palette and the rows, bottom-up unless the height is negative. An icon file is
// a directory of pictures, each a PNG file or a bottom-up bitmap of twice the
// picture's height: the colours, then a one-bit mask whose set bits are clear.
#include "platform/Dib.h"

#include <optional>

namespace {

// The largest width or height ReadLayout accepts; a bigger side refuses the bitmap, which also
// bounds the image ReadRows allocates.
constexpr int kLargestSide = 1024;

struct Bytes {
  std::span<const std::uint8_t> data;

  // True when n bytes from at lie inside the data. It tests at first and then compares n with what
  // is left, so at + n is never formed and cannot overflow: with 10 bytes, at 8 and n 4 gives 4 >
  // 2, false.
  bool Has(std::size_t at, std::size_t n) const {
    return at <= data.size() && n <= data.size() - at;
  }
  // Little-endian; the caller must have checked the bytes with Has first.
  std::uint32_t U16(std::size_t at) const { return data[at] | data[at + 1] << 8; }
  std::uint32_t U32(std::size_t at) const { return U16(at) | U16(at + 2) << 16; }
};

// 32-bit pixels are stored blue, green, red, alpha and 24-bit ones blue, green, red. Smaller
// depths pack several palette indices in a byte, the leftmost pixel in the high bits: at 4 bits, x
// 3 gives perByte 2 and shift 0, the low nibble of row[1]. An index beyond the palette reads as
// black.
QRgb Colour(const std::uint8_t* row, int x, int bits, const std::uint8_t* palette, int colours) {
  if (bits == 32) return qRgba(row[4 * x + 2], row[4 * x + 1], row[4 * x], row[4 * x + 3]);
  if (bits == 24) return qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
  const int perByte = 8 / bits;
  const int shift = 8 - bits * (x % perByte + 1);
  const int index = (row[x / perByte] >> shift) & ((1 << bits) - 1);
  if (index >= colours) return qRgb(0, 0, 0);
  const std::uint8_t* entry = palette + 4 * index;
  return qRgb(entry[2], entry[1], entry[0]);
}

// Where a bitmap's parts lie, read from its information header.
struct Layout {
  int width = 0, height = 0, bits = 0, colours = 0;
  bool topDown = false;
  std::size_t headerSize = 0, colourStride = 0;
};

// In an icon the stored height covers the colours and the mask, so it is halved: 64 gives 32. Only
// a bitmap file may be top-down.
std::optional<Layout> ReadLayout(const Bytes& in, bool icon) {
  if (!in.Has(0, 40)) return std::nullopt;
  Layout l;
  l.headerSize = in.U32(0);
  l.width = std::int32_t(in.U32(4));
  const auto height = std::int32_t(in.U32(8));
  l.topDown = !icon && height < 0;
  l.height = icon ? height / 2 : height < 0 ? -height : height;
  l.bits = int(in.U16(14));
  const std::uint32_t compression = in.U32(16), used = in.U32(32);
  const bool known = l.bits == 1 || l.bits == 4 || l.bits == 8 || l.bits == 24 || l.bits == 32;
  if (l.headerSize < 40 || compression != 0 || !known || l.width <= 0 || l.height <= 0 ||
      l.width > kLargestSide || l.height > kLargestSide)
    return std::nullopt;
  // The header's count of colours is kept when it is nonzero and below 1 << bits, else the full 1
  // << bits: 8 bits with 16 used gives 16.
  l.colours = l.bits > 8 ? 0 : int(used != 0 && used < (1u << l.bits) ? used : 1u << l.bits);
  // Rows are padded to four bytes: width 10 at 4 bits gives (40 + 31) / 32 = 2 words, 8 bytes.
  l.colourStride = std::size_t((l.width * l.bits + 31) / 32) * 4;
  // The palette follows the header and must fit in the data.
  if (!in.Has(l.headerSize, 4 * std::size_t(l.colours))) return std::nullopt;
  return l;
}

// The colours of the rows at rowsAt, opaque, or with their own alpha for a
// 32-bit picture that has one; null if the rows run past the data.
QImage ReadRows(std::span<const std::uint8_t> dib, const Layout& l, std::size_t rowsAt,
                bool ownAlpha) {
  if (!Bytes{dib}.Has(rowsAt, l.colourStride * std::size_t(l.height))) return {};
  const std::uint8_t* palette = dib.data() + l.headerSize;
  QImage image(l.width, l.height, QImage::Format_ARGB32);
  for (int y = 0; y < l.height; ++y) {
    // Bottom-up rows put the picture's top row last in the data.
    const int stored = l.topDown ? y : l.height - 1 - y;
    const std::uint8_t* row = dib.data() + rowsAt + l.colourStride * std::size_t(stored);
    auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < l.width; ++x) {
      const QRgb colour = Colour(row, x, l.bits, palette, l.colours);
      // Without its own alpha each pixel is forced opaque.
      out[x] = ownAlpha ? colour : colour | 0xFF000000u;
    }
  }
  return image;
}

// Any nonzero alpha byte among the rows means the picture carries its own alpha; all zero means it
// relies on the mask. The caller checks that the rows fit first.
bool HasAlpha(std::span<const std::uint8_t> dib, const Layout& l, std::size_t rowsAt) {
  if (l.bits != 32) return false;
  for (std::size_t i = rowsAt + 3; i < rowsAt + l.colourStride * std::size_t(l.height); i += 4)
    if (dib[i] != 0) return true;
  return false;
}

QImage DecodeIconBitmap(std::span<const std::uint8_t> dib) {
  const Bytes in{dib};
  const auto l = ReadLayout(in, true);
  if (!l) return {};
  const std::size_t colourAt = l->headerSize + 4 * std::size_t(l->colours);
  // A 32-bit picture with an alpha channel of its own ignores the mask.
  const bool ownAlpha =
      in.Has(colourAt, l->colourStride * std::size_t(l->height)) && HasAlpha(dib, *l, colourAt);
  QImage image = ReadRows(dib, *l, colourAt, ownAlpha);
  // One bit per pixel, padded to four bytes: width 32 gives 4 bytes, width 33 gives 8.
  const std::size_t maskStride = std::size_t((l->width + 31) / 32) * 4;
  const std::size_t maskAt = colourAt + l->colourStride * std::size_t(l->height);
  // With no room for the mask the picture stays opaque.
  if (image.isNull() || ownAlpha || !in.Has(maskAt, maskStride * std::size_t(l->height)))
    return image;
  for (int y = 0; y < l->height; ++y) {
    const std::uint8_t* mask = dib.data() + maskAt + maskStride * std::size_t(l->height - 1 - y);
    auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
    // The mask is bottom-up, its high bit first; a set bit makes the pixel fully transparent.
    for (int x = 0; x < l->width; ++x)
      if (mask[x / 8] >> (7 - x % 8) & 1) out[x] = 0;
  }
  return image;
}

}  // namespace

QList<QImage> DecodeIcon(std::span<const std::uint8_t> data) {
  const Bytes in{data};
  QList<QImage> pictures;
  // The directory starts with a reserved zero and the type 1.
  if (!in.Has(0, 6) || in.U16(0) != 0 || in.U16(2) != 1) return pictures;
  const std::size_t count = in.U16(4);
  // Each directory entry is 16 bytes; an entry whose picture lies outside the data is skipped, not
  // fatal.
  if (!in.Has(6, 16 * count)) return pictures;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t entry = 6 + 16 * i;
    const std::size_t size = in.U32(entry + 8), at = in.U32(entry + 12);
    if (!in.Has(at, size)) continue;
    const auto picture = data.subspan(at, size);
    static constexpr std::uint8_t kPng[] = {0x89, 'P', 'N', 'G'};
    // The first four bytes of the PNG signature choose the decoder.
    const QImage image = size >= 4 && std::equal(kPng, kPng + 4, picture.begin())
                             ? DecodePng(picture)
                             : DecodeIconBitmap(picture);
    if (!image.isNull()) pictures.push_back(image.convertToFormat(QImage::Format_ARGB32));
  }
  return pictures;
}

QList<QImage> DecodeIconPictures(std::span<const std::uint8_t> data) {
  // A resource holding one PNG picture gives just that picture.
  const QImage png = DecodePng(data);
  return png.isNull() ? DecodeIcon(data) : QList<QImage>{png};
}

QImage DecodeBmp(std::span<const std::uint8_t> data) {
  const Bytes in{data};
  if (!in.Has(0, 14) || data[0] != 'B' || data[1] != 'M') return {};
  const auto dib = data.subspan(14);
  const auto l = ReadLayout(Bytes{dib}, false);
  // The offset of the rows counts from the start of the file, but dib starts after the 14-byte
  // file header, so 14 is taken off.
  const std::size_t rowsAt = in.U32(10);
  if (!l || rowsAt < 14) return {};
  const QImage image = ReadRows(dib, *l, rowsAt - 14, false);
  return image.isNull() ? image : image.convertToFormat(QImage::Format_RGB888);
}
