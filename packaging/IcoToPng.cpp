// Build-time tool: writes the desktop icon, a 32 × 32 PNG, from the program's
// built-in Windows icon. Reads the icon's own 32 × 32 image when it has one
// (bitmap or PNG), otherwise averages its largest bitmap image down.
//
//   rurmistrz_icotopng MAINICON.ico rurmistrz.png
//
// No image library: icon bitmaps are simple, and the PNG is written with
// stored (uncompressed) deflate blocks, which every PNG reader accepts.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The edge length of the written PNG, and of the icon image taken as it is.
constexpr int kSize = 32;
using Bytes = std::vector<std::uint8_t>;

struct TRgbaImage {
  int Width = 0;
  int Height = 0;
  Bytes Pixels;  // RGBA, top row first
};

// One 16-byte directory record: the pixel size, where the image's bytes start in the file and how
// many there are.
struct TIconEntry {
  int Width = 0;
  int Height = 0;
  std::uint32_t Offset = 0;
  std::uint32_t Size = 0;
};

[[noreturn]] void Fail(const std::string& what) {
  throw std::runtime_error(what);
}

// A little-endian read of 1 to 4 bytes, checked against the buffer's end; bytes 0x34, 0x12 give
// 0x1234.
std::uint32_t Le(const Bytes& b, std::size_t at, int bytes) {
  if (at + bytes > b.size()) Fail("icon file is truncated");
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | b[at + i];
  return v;
}

Bytes ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail("cannot open " + path);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

std::vector<TIconEntry> ReadDirectory(const Bytes& ico) {
  // The header is a zero word, type 1 for icons, then the entry count; records follow from byte 6,
  // 16 bytes each.
  if (Le(ico, 0, 2) != 0 || Le(ico, 2, 2) != 1) Fail("not an icon file");
  std::vector<TIconEntry> entries(Le(ico, 4, 2));
  for (std::size_t i = 0; i < entries.size(); ++i) {
    std::size_t at = 6 + 16 * i;
    auto& e = entries[i];
    // A zero size byte stands for 256 pixels.
    e.Width = ico.at(at) == 0 ? 256 : ico.at(at);
    e.Height = ico.at(at + 1) == 0 ? 256 : ico.at(at + 1);
    e.Size = Le(ico, at + 8, 4);
    e.Offset = Le(ico, at + 12, 4);
    // The sum is taken in 64 bits so that a huge offset cannot wrap round and pass the check.
    if (std::uint64_t{e.Offset} + e.Size > ico.size()) Fail("icon image lies past the file's end");
  }
  if (entries.empty()) Fail("icon file holds no image");
  return entries;
}

bool IsPng(const Bytes& ico, const TIconEntry& e) {
  static constexpr std::array<std::uint8_t, 4> kMagic = {0x89, 'P', 'N', 'G'};
  // Only the first four signature bytes are compared; ReadDirectory has already kept Offset + Size
  // inside the file.
  return e.Size >= 4 && std::equal(kMagic.begin(), kMagic.end(), ico.begin() + e.Offset);
}

// A DIB as icons store it: a BITMAPINFOHEADER whose height counts the colour
// rows and the transparency mask, rows bottom-up, each padded to four bytes.
TRgbaImage DecodeIconBitmap(const Bytes& ico, const TIconEntry& e) {
  const std::size_t base = e.Offset;
  const std::uint32_t headerSize = Le(ico, base, 4);
  const int width = static_cast<std::int32_t>(Le(ico, base + 4, 4));
  // The stored height counts both the colour rows and the mask rows, so a 32 × 32 icon stores 64.
  const int height = static_cast<std::int32_t>(Le(ico, base + 8, 4)) / 2;
  const int bits = static_cast<int>(Le(ico, base + 14, 2));
  const std::uint32_t compression = Le(ico, base + 16, 4);
  if (width <= 0 || height <= 0 || width > 256 || height > 256) Fail("bad icon bitmap size");
  if (compression != 0) Fail("compressed icon bitmaps are not supported");
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) {
    Fail("unsupported icon bitmap depth " + std::to_string(bits));
  }
  std::uint32_t colours = bits <= 8 ? Le(ico, base + 32, 4) : 0;
  // A colour count of zero means a full palette, for example 16 entries at 4 bits.
  if (bits <= 8 && colours == 0) colours = 1u << bits;
  const std::size_t palette = base + headerSize;
  const std::size_t colourRows = palette + 4 * colours;
  // Rows are padded to four bytes: 32 pixels at 4 bits take (128 + 31) / 32 * 4 = 16 bytes, and
  // the one-bit mask row of the same width takes 4.
  const std::size_t colourStride = (static_cast<std::size_t>(width) * bits + 31) / 32 * 4;
  const std::size_t maskRows = colourRows + colourStride * height;
  const std::size_t maskStride = (static_cast<std::size_t>(width) + 31) / 32 * 4;
  // The mask is used only when it fits inside the entry's stated size.
  const bool hasMask = maskRows + maskStride * height <= base + e.Size;

  TRgbaImage image{width, height, Bytes(static_cast<std::size_t>(width) * height * 4)};
  for (int y = 0; y < height; ++y) {
    // Rows are stored bottom-up, so output row 0 reads the last stored row.
    const std::size_t row = colourRows + colourStride * (height - 1 - y);
    const std::size_t mask = maskRows + maskStride * (height - 1 - y);
    for (int x = 0; x < width; ++x) {
      std::uint8_t* out = &image.Pixels[(static_cast<std::size_t>(y) * width + x) * 4];
      std::size_t bgr = 0;  // where blue, green, red stand
      std::uint8_t alpha = 255;
      if (bits == 32) {
        bgr = row + 4 * x;
        alpha = static_cast<std::uint8_t>(Le(ico, bgr + 3, 1));
      } else if (bits == 24) {
        bgr = row + 3 * x;
      } else {
        const std::size_t bitPos = static_cast<std::size_t>(x) * bits;
        const unsigned byte = Le(ico, row + bitPos / 8, 1);
        // Indices are packed high bits first: at 4 bits, x = 3 gives bitPos 12, byte 1 of the row
        // and a shift of 0, which is the low nibble.
        const unsigned index = byte >> (8 - bits - bitPos % 8) & ((1u << bits) - 1);
        if (index >= colours) Fail("icon pixel outside its palette");
        bgr = palette + 4 * index;
      }
      // The stored order is blue, green, red; the output order is red, green, blue, then alpha.
      out[0] = static_cast<std::uint8_t>(Le(ico, bgr + 2, 1));
      out[1] = static_cast<std::uint8_t>(Le(ico, bgr + 1, 1));
      out[2] = static_cast<std::uint8_t>(Le(ico, bgr, 1));
      // With an alpha channel the mask is redundant; without one it is the
      // only transparency.
      if (bits != 32 && hasMask && (Le(ico, mask + x / 8, 1) >> (7 - x % 8) & 1)) alpha = 0;
      out[3] = alpha;
    }
  }
  return image;
}

// Area average of premultiplied colour, so transparent pixels do not darken
// the edges.
TRgbaImage ScaleTo(const TRgbaImage& src, int size) {
  TRgbaImage dst{size, size, Bytes(static_cast<std::size_t>(size) * size * 4)};
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Each output pixel averages the source box it covers, never fewer than one pixel; scaling
      // 48 to 32, x = 1 takes source columns 1 and 2.
      const int x0 = x * src.Width / size, x1 = std::max(x0 + 1, (x + 1) * src.Width / size);
      const int y0 = y * src.Height / size, y1 = std::max(y0 + 1, (y + 1) * src.Height / size);
      double sum[4] = {};
      for (int sy = y0; sy < y1; ++sy) {
        for (int sx = x0; sx < x1; ++sx) {
          const std::uint8_t* p = &src.Pixels[(static_cast<std::size_t>(sy) * src.Width + sx) * 4];
          // Colour is weighted by alpha and later divided by the summed alpha, so fully
          // transparent pixels add nothing; a box that is all transparent comes out black and
          // transparent.
          for (int c = 0; c < 3; ++c) sum[c] += p[c] * p[3] / 255.0;
          sum[3] += p[3];
        }
      }
      const double n = static_cast<double>(x1 - x0) * (y1 - y0);
      std::uint8_t* out = &dst.Pixels[(static_cast<std::size_t>(y) * size + x) * 4];
      out[3] = static_cast<std::uint8_t>(sum[3] / n + 0.5);
      for (int c = 0; c < 3; ++c) {
        out[c] = sum[3] > 0
                     ? static_cast<std::uint8_t>(std::min(255.0, sum[c] * 255.0 / sum[3] + 0.5))
                     : 0;
      }
    }
  }
  return dst;
}

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0) {
  crc = ~crc;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    // This is the reflected CRC-32 polynomial PNG uses; 0u - (crc & 1) is all ones when the low
    // bit is set, so the polynomial is xored in only then.
    for (int k = 0; k < 8; ++k) crc = crc >> 1 ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return ~crc;
}

void PutBe32(Bytes& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void PutChunk(Bytes& out, const char* type, const Bytes& data) {
  PutBe32(out, static_cast<std::uint32_t>(data.size()));
  // The CRC covers the type and the data but not the length just written.
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  PutBe32(out, Crc32(&out[start], out.size() - start));
}

// A zlib stream of stored blocks.
Bytes StoredZlib(const Bytes& raw) {
  // The zlib header bytes come first; the Adler-32 of the raw data, taken modulo 65521, is
  // appended big-endian after the last block.
  Bytes z = {0x78, 0x01};
  std::uint32_t a = 1, b = 0;
  for (std::uint8_t byte : raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  std::size_t done = 0;
  // A do-while, so empty input still writes one final empty block. Each stored block holds at most
  // 65535 bytes, then its length and the length's complement, little-endian; the first byte is 1
  // only on the last block.
  do {
    const std::size_t n = std::min<std::size_t>(raw.size() - done, 65535);
    z.push_back(done + n == raw.size() ? 1 : 0);
    z.push_back(static_cast<std::uint8_t>(n));
    z.push_back(static_cast<std::uint8_t>(n >> 8));
    z.push_back(static_cast<std::uint8_t>(~n));
    z.push_back(static_cast<std::uint8_t>(~n >> 8));
    z.insert(z.end(), raw.begin() + done, raw.begin() + done + n);
    done += n;
  } while (done < raw.size());
  PutBe32(z, b << 16 | a);
  return z;
}

Bytes EncodePng(const TRgbaImage& image) {
  Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Bytes header;
  PutBe32(header, image.Width);
  PutBe32(header, image.Height);
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, no interlace
  PutChunk(out, "IHDR", header);
  Bytes raw;
  // Each row is a filter byte followed by Width * 4 bytes, so a 32 × 32 image makes 32 * 129 =
  // 4128 raw bytes, which fit in one stored block.
  const std::size_t stride = static_cast<std::size_t>(image.Width) * 4;
  for (int y = 0; y < image.Height; ++y) {
    raw.push_back(0);  // filter: none
    raw.insert(raw.end(), image.Pixels.begin() + y * stride,
               image.Pixels.begin() + (y + 1) * stride);
  }
  PutChunk(out, "IDAT", StoredZlib(raw));
  PutChunk(out, "IEND", {});
  return out;
}

Bytes IconPng(const Bytes& ico) {
  const std::vector<TIconEntry> entries = ReadDirectory(ico);
  // The first 32 × 32 entry wins: a PNG entry is copied byte for byte, and a bitmap entry is
  // decoded and re-encoded.
  for (const TIconEntry& e : entries) {
    if (e.Width != kSize || e.Height != kSize) continue;
    if (IsPng(ico, e)) return Bytes(ico.begin() + e.Offset, ico.begin() + e.Offset + e.Size);
    return EncodePng(DecodeIconBitmap(ico, e));
  }
  const TIconEntry* largest = nullptr;
  // Otherwise the largest bitmap by area is scaled, and on a tie the earlier entry stays. PNG
  // entries are skipped here, since nothing in this tool decodes them.
  for (const TIconEntry& e : entries) {
    if (!IsPng(ico, e) && (!largest || e.Width * e.Height > largest->Width * largest->Height)) {
      largest = &e;
    }
  }
  if (!largest) Fail("icon has no 32 x 32 image and no bitmap image to scale");
  return EncodePng(ScaleTo(DecodeIconBitmap(ico, *largest), kSize));
}

}  // namespace

int main(int argc, char** argv) {
  // Exit codes are 2 for wrong arguments, 1 for any failure and 0 on success.
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s ICON.ico OUT.png\n", argv[0]);
    return 2;
  }
  try {
    const Bytes png = IconPng(ReadWhole(argv[1]));
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    if (!out.flush()) Fail(std::string("cannot write ") + argv[2]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", argv[0], e.what());
    // A failed run leaves no partial PNG behind.
    std::remove(argv[2]);
    return 1;
  }
  return 0;
}
