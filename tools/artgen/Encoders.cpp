/*
 * Turns images and sample vectors into the bytes of JPEG, BMP, PNG, icon and WAVE files, and moves
 * byte vectors to and from disk. The little-endian writers Put16, Put32 and PutTag build each
 * header, and PutInfoHeader writes the 40-byte bitmap header that both the BMP and the icon use.
 * JPEG goes through libjpeg into a memory buffer that Compressor owns, and PNG goes through Qt's
 * writer into a QBuffer. The icon encoder quantises the opaque colours with MedianCut, maps each
 * pixel with Nearest, and appends a one-bit transparency mask.
 */
#include "Encoders.h"

#include <jpeglib.h>

#include <QBuffer>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>

namespace art {
namespace {

// Low byte first; bits above 16 are dropped, so 0x12345 is written as 0x45, 0x23.
void Put16(Bytes& b, unsigned v) {
  b.push_back(v & 255);
  b.push_back((v >> 8) & 255);
}
// The low half goes first, so 0x01020304 comes out as 04 03 02 01.
void Put32(Bytes& b, std::uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
// Copies exactly four characters and no terminator, so the tag must have at least four.
void PutTag(Bytes& b, const char* tag) {
  for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(tag[i]));
}

// Nine 32-bit and two 16-bit fields make 40 bytes, the size written first. A positive height means
// the rows are stored bottom-up, and the icon passes twice its height here.
void PutInfoHeader(Bytes& b, int width, int height, int bits, std::uint32_t imageSize,
                   std::uint32_t colours) {
  Put32(b, 40);
  Put32(b, std::uint32_t(width));
  Put32(b, std::uint32_t(height));
  Put16(b, 1);
  Put16(b, unsigned(bits));
  Put32(b, 0);  // BI_RGB
  Put32(b, imageSize);
  Put32(b, 2835);  // 72 dpi
  Put32(b, 2835);
  Put32(b, colours);
  Put32(b, 0);
}

// The libjpeg objects live in this struct so that the encoder owns them; with
// the default error handler an error ends the program, which for a tool run by
// hand is the right answer.
struct Compressor {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // The error manager must be attached before jpeg_create_compress. jpeg_mem_dest then grows
  // buffer and updates size as output is written, and the destructor frees what it left.
  Compressor() {
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &buffer, &size);
  }
  ~Compressor() {
    jpeg_destroy_compress(&info);
    std::free(buffer);
  }
};

}  // namespace

Bytes EncodeJpeg(const QImage& image, int quality) {
  // RGB888 gives three bytes per pixel in R, G, B order, matching input_components and JCS_RGB, so
  // Qt's scanlines go to libjpeg unchanged.
  const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
  Compressor c;
  c.info.image_width = JDIMENSION(rgb.width());
  c.info.image_height = JDIMENSION(rgb.height());
  c.info.input_components = 3;
  c.info.in_color_space = JCS_RGB;
  // jpeg_set_defaults reads in_color_space, so it must come after it, and the quality must come
  // after the defaults because they reset the tables.
  jpeg_set_defaults(&c.info);
  jpeg_set_quality(&c.info, quality, TRUE);
  // The defaults subsample chroma; 1 x 1 on every component gives 4:4:4.
  for (int i = 0; i < c.info.num_components; ++i) {
    c.info.comp_info[i].h_samp_factor = 1;
    c.info.comp_info[i].v_samp_factor = 1;
  }
  // Adds a pass that builds Huffman tables for this image: the file gets smaller and the pixels
  // stay the same.
  c.info.optimize_coding = TRUE;
  c.info.write_JFIF_header = TRUE;
  jpeg_start_compress(&c.info, TRUE);
  while (c.info.next_scanline < c.info.image_height) {
    // libjpeg's row type is non-const, and the rows are only read.
    JSAMPROW row = const_cast<JSAMPROW>(rgb.constScanLine(int(c.info.next_scanline)));
    jpeg_write_scanlines(&c.info, &row, 1);
  }
  jpeg_finish_compress(&c.info);
  // The bytes are copied out before the Compressor destructor frees the buffer.
  return Bytes(c.buffer, c.buffer + c.size);
}

Bytes EncodeBmp(const QImage& image) {
  const int w = image.width(), h = image.height();
  // Rows are padded to a multiple of four bytes: w = 5 gives 15 bytes of pixels and a stride of
  // 16.
  const int stride = (w * 3 + 3) & ~3;
  const std::uint32_t imageSize = std::uint32_t(stride * h);
  Bytes b;
  b.push_back('B');
  b.push_back('M');
  // The file size is the 14-byte file header plus the 40-byte info header plus the pixels, and
  // pixel data starts at offset 54 because a 24-bit file has no palette.
  Put32(b, 14 + 40 + imageSize);
  Put32(b, 0);
  Put32(b, 14 + 40);
  PutInfoHeader(b, w, h, 24, imageSize, 0);
  // Rows go bottom-up in B, G, R order, and alpha is dropped.
  for (int y = h - 1; y >= 0; --y) {
    for (int x = 0; x < w; ++x) {
      const QRgb p = image.pixel(x, y);
      b.push_back(std::uint8_t(qBlue(p)));
      b.push_back(std::uint8_t(qGreen(p)));
      b.push_back(std::uint8_t(qRed(p)));
    }
    for (int pad = w * 3; pad < stride; ++pad) b.push_back(0);
  }
  return b;
}

namespace {

using Rgb = std::array<int, 3>;

// Median cut: split the box with the widest channel range at its median until
// there are enough boxes, then take each box's mean.
std::vector<Rgb> MedianCut(std::vector<Rgb> colours, std::size_t wanted) {
  // Everything starts in one box; repeated colours stay, so each mean is weighted by how often a
  // colour occurs.
  std::vector<std::vector<Rgb>> boxes{std::move(colours)};
  auto range = [](const std::vector<Rgb>& box, int ch) {
    auto [lo, hi] = std::minmax_element(box.begin(), box.end(),
                                        [ch](const Rgb& a, const Rgb& b) { return a[ch] < b[ch]; });
    return (*hi)[ch] - (*lo)[ch];
  };
  // Each pass splits the box and channel with the widest range among boxes of two or more colours;
  // on a tie the first one found wins.
  while (boxes.size() < wanted) {
    std::size_t best = 0;
    int bestRange = -1, bestChannel = 0;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      if (boxes[i].size() < 2) continue;
      for (int ch = 0; ch < 3; ++ch) {
        const int r = range(boxes[i], ch);
        if (r > bestRange) bestRange = r, best = i, bestChannel = ch;
      }
    }
    // When every box is a single colour, or has a range of zero, the loop stops early, so the
    // palette may have fewer than wanted entries.
    if (bestRange <= 0) break;
    auto& box = boxes[best];
    std::sort(box.begin(), box.end(),
              [c = bestChannel](const Rgb& a, const Rgb& b) { return a[c] < b[c]; });
    // The split falls at the median index, not its value: of 5 colours, 2 stay and 3 move to the
    // new box.
    std::vector<Rgb> upper(box.begin() + std::ptrdiff_t(box.size() / 2), box.end());
    box.resize(box.size() / 2);
    boxes.push_back(std::move(upper));
  }
  std::vector<Rgb> palette;
  for (const auto& box : boxes) {
    Rgb sum{0, 0, 0};
    for (const Rgb& c : box)
      for (int ch = 0; ch < 3; ++ch) sum[ch] += c[ch];
    const int n = int(box.size());
    // Rounded mean: a sum of 5 over 2 colours gives (5 + 1) / 2 = 3.
    palette.push_back({(sum[0] + n / 2) / n, (sum[1] + n / 2) / n, (sum[2] + n / 2) / n});
  }
  return palette;
}

// Uses squared RGB distance; on a tie the lowest index wins, and an empty palette returns 0.
int Nearest(const std::vector<Rgb>& palette, const Rgb& c) {
  int best = 0, bestDistance = 1 << 30;
  for (std::size_t i = 0; i < palette.size(); ++i) {
    int d = 0;
    for (int ch = 0; ch < 3; ++ch) d += (palette[i][ch] - c[ch]) * (palette[i][ch] - c[ch]);
    if (d < bestDistance) bestDistance = d, best = int(i);
  }
  return best;
}

}  // namespace

Bytes EncodePng(const QImage& image) {
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  // ARGB32 keeps the alpha in the PNG, and a failed save becomes an exception.
  if (!image.convertToFormat(QImage::Format_ARGB32).save(&buffer, "PNG"))
    throw std::runtime_error("PNG encoding failed");
  return Bytes(data.begin(), data.end());
}

Bytes EncodeIcon8(const QImage& image) {
  const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
  const int w = argb.width(), h = argb.height();
  // Alpha of 128 or more counts as opaque, and the same threshold picks the indices and the mask.
  std::vector<Rgb> opaque;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const QRgb p = argb.pixel(x, y);
      if (qAlpha(p) >= 128) opaque.push_back({qRed(p), qGreen(p), qBlue(p)});
    }
  // Index 0 stays black for the transparent pixels.
  std::vector<Rgb> palette{{0, 0, 0}};
  for (const Rgb& c : MedianCut(opaque, 255)) palette.push_back(c);
  // Pads with black to 256 entries so the palette matches the colour count in the header.
  palette.resize(256, Rgb{0, 0, 0});

  // The mask has one bit per pixel with rows padded to 4 bytes: w = 32 gives 4 bytes, w = 33 gives
  // 8.
  const int maskStride = ((w + 31) / 32) * 4;
  const std::uint32_t pixelBytes = std::uint32_t(w * h), maskBytes = std::uint32_t(maskStride * h);
  Bytes dib;
  PutInfoHeader(dib, w, 2 * h, 8, pixelBytes + maskBytes, 256);
  for (const Rgb& c : palette) {
    dib.push_back(std::uint8_t(c[2]));
    dib.push_back(std::uint8_t(c[1]));
    dib.push_back(std::uint8_t(c[0]));
    dib.push_back(0);
  }
  // Searching without entry 0 and adding 1 keeps every opaque pixel off the transparent index,
  // even when the pixel is black.
  const std::vector<Rgb> usable(palette.begin() + 1, palette.end());
  for (int y = h - 1; y >= 0; --y)
    for (int x = 0; x < w; ++x) {
      const QRgb p = argb.pixel(x, y);
      dib.push_back(qAlpha(p) >= 128
                        ? std::uint8_t(1 + Nearest(usable, {qRed(p), qGreen(p), qBlue(p)}))
                        : std::uint8_t(0));
    }
  for (int y = h - 1; y >= 0; --y) {
    Bytes row(std::size_t(maskStride), 0);
    for (int x = 0; x < w; ++x)
      if (qAlpha(argb.pixel(x, y)) < 128) row[std::size_t(x / 8)] |= std::uint8_t(0x80 >> (x % 8));
    dib.insert(dib.end(), row.begin(), row.end());
  }

  Bytes b;
  Put16(b, 0);
  Put16(b, 1);  // icon
  Put16(b, 1);  // one image
  // Width and height are one byte each.
  b.push_back(std::uint8_t(w));
  b.push_back(std::uint8_t(h));
  b.push_back(0);  // 256 colours
  b.push_back(0);
  Put16(b, 1);  // planes
  Put16(b, 8);  // bits per pixel
  Put32(b, std::uint32_t(dib.size()));
  // The image starts after the 6-byte directory header and its single 16-byte entry.
  Put32(b, 6 + 16);
  b.insert(b.end(), dib.begin(), dib.end());
  return b;
}

Bytes EncodeWav(const Sound& sound) {
  const int bytesPerSample = sound.bits / 8;
  const std::uint32_t dataSize = std::uint32_t(sound.samples.size() * std::size_t(bytesPerSample));
  Bytes b;
  PutTag(b, "RIFF");
  // The RIFF size counts everything after it, including the pad byte: 1001 8-bit samples give
  // 4+8+16+8+1001+1 = 1038.
  Put32(b, 4 + 8 + 16 + 8 + dataSize + (dataSize & 1));
  PutTag(b, "WAVE");
  PutTag(b, "fmt ");
  Put32(b, 16);
  Put16(b, 1);  // PCM
  Put16(b, 1);  // mono
  Put32(b, std::uint32_t(sound.rate));
  Put32(b, std::uint32_t(sound.rate * bytesPerSample));
  Put16(b, unsigned(bytesPerSample));
  Put16(b, unsigned(sound.bits));
  PutTag(b, "data");
  Put32(b, dataSize);
  for (double s : sound.samples) {
    // Clamping keeps lround in range: 8-bit output spans 1..255 around 128, and 16-bit spans
    // ±32767, passed through int16 for its two's-complement bits.
    s = std::clamp(s, -1.0, 1.0);
    if (sound.bits == 8) {
      b.push_back(std::uint8_t(std::lround(128 + s * 127)));
    } else {
      Put16(b, std::uint16_t(std::int16_t(std::lround(s * 32767))));
    }
  }
  // RIFF chunks have even length; the pad byte is not counted in the data chunk's size.
  if (dataSize & 1) b.push_back(0);
  return b;
}

void WriteFile(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  // A failed open leaves the stream bad, so this one check covers both opening and writing.
  if (!out) throw std::runtime_error("cannot write " + path);
}

Bytes ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  // istreambuf_iterator reads every byte, whitespace included.
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace art
