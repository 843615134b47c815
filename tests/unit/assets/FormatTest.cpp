// Every built-in picture and sound is there under its name and kind, in the file
// format and at the size the game reads it in: JPEG headers, bitmap and icon
// headers and WAVE headers are parsed from the embedded bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "draw/Zasoby.h"
#include "platform/Graphics.h"
#include "runtime/Runtime.h"
#include "tests/unit/assets/AssetsEnvironment.h"

namespace {

using Bytes = std::span<const std::uint8_t>;

// Little-endian: the byte at `at` is the low half, so 0x34 0x12 reads as 0x1234.
unsigned Le16(Bytes b, std::size_t at) {
  return b[at] | unsigned(b[at + 1]) << 8;
}
// Two little-endian halves, with the one at at+2 shifted into the high 16 bits.
std::uint32_t Le32(Bytes b, std::size_t at) {
  return Le16(b, at) | std::uint32_t(Le16(b, at + 2)) << 16;
}
// Big-endian, the order JPEG stores its lengths and sizes in: 0x01 0xE6 reads as 486.
unsigned Be16(Bytes b, std::size_t at) {
  return unsigned(b[at]) << 8 | b[at + 1];
}
// Fewer than four bytes left at `at` gives false instead of a comparison past the end.
bool TagAt(Bytes b, std::size_t at, const char* tag) {
  return b.size() >= at + 4 && std::equal(tag, tag + 4, b.begin() + std::ptrdiff_t(at));
}

// Filled from the frame segment that comes before the start of scan; frameMarker stays 0 if no
// frame segment was seen.
struct JpegHeader {
  bool jfif = false;
  int frameMarker = 0;  // 0xC0 baseline, 0xC2 progressive, ...
  int precision = 0, width = 0, height = 0, components = 0;
  // JPEG packs each component's horizontal and vertical sampling factors into one byte as two
  // nibbles, so 0x11 means 1 x 1.
  bool fullChroma = true;  // every component sampled 1 x 1
};

// Walks the markers up to the start of the scan.
std::optional<JpegHeader> ReadJpegHeader(Bytes b) {
  // A JPEG must open with the start-of-image marker FF D8.
  if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) return std::nullopt;
  JpegHeader h;
  std::size_t at = 2;
  while (at + 4 <= b.size()) {
    if (b[at] != 0xFF) return std::nullopt;
    const int marker = b[at + 1];
    // The length counts its own two bytes but not the two marker bytes, so the body is length - 2
    // bytes long, starting at `body`.
    const std::size_t length = Be16(b, at + 2);
    const std::size_t body = at + 4;
    if (body + length - 2 > b.size()) return std::nullopt;
    // An APP0 segment that carries the zero-terminated "JFIF" identifier.
    if (marker == 0xE0 && length >= 7 && TagAt(b, body, "JFIF") && b[body + 4] == 0) h.jfif = true;
    // The start-of-frame markers are C0 to CF, except C4 (Huffman tables), C8 (reserved) and CC
    // (arithmetic conditioning).
    const bool frame =
        marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      h.frameMarker = marker;
      h.precision = b[body];
      h.height = int(Be16(b, body + 1));
      h.width = int(Be16(b, body + 3));
      h.components = b[body + 5];
      // Each component takes three bytes (id, sampling, quantisation table), so +1 picks the
      // sampling byte.
      for (int i = 0; i < h.components; ++i)
        if (b[body + 6 + 3 * std::size_t(i) + 1] != 0x11) h.fullChroma = false;
    }
    // The scan data is not walked; the header is complete once the start-of-scan marker 0xDA is
    // reached.
    if (marker == 0xDA) return h;
    at = body + length - 2;
  }
  // The bytes ran out before any start of scan.
  return std::nullopt;
}

struct Picture {
  const char* name;
  int width, height;
};

// Expected pixel sizes, checked against the frame header and used as the decode target size.
const Picture kJpegPictures[] = {
    {"Elementy", 675, 45},      {"Zaznaczone", 315, 45},  {"WylewkiZalane", 360, 45},
    {"Plansza", 573, 486},      {"Cyfry", 250, 37},       {"Wskaznik", 6, 24},
    {"TloWskaznik", 6, 272},    {"Kolejne", 110, 115},    {"TloRurmistrz", 860, 630},
    {"TloBig", 100, 100},       {"Statystyka", 242, 279}, {"OProgramie", 616, 428},
    {"OGrze", 616, 428},        {"OAutorze", 616, 428},   {"PanelPseudo", 163, 35},
    {"PanelNastepny", 163, 35},
};

TEST(BuiltInPictures, JpegPicturesAreBaselineJfifInThreeComponentsAtTheirSizes) {
  for (const Picture& p : kJpegPictures) {
    SCOPED_TRACE(p.name);
    const auto header = ReadJpegHeader(FindResourceData(p.name, RT_RCDATA));
    ASSERT_TRUE(header.has_value());
    EXPECT_TRUE(header->jfif);
    EXPECT_EQ(header->frameMarker, 0xC0);
    EXPECT_EQ(header->precision, 8);
    EXPECT_EQ(header->components, 3);
    EXPECT_TRUE(header->fullChroma) << "line art is encoded without chroma subsampling";
    EXPECT_EQ(header->width, p.width);
    EXPECT_EQ(header->height, p.height);
  }
}

TEST(BuiltInPictures, EveryJpegPictureDecodesIntoABitmapOfItsSize) {
  for (const Picture& p : kJpegPictures) {
    SCOPED_TRACE(p.name);
    TBitmap bitmap(p.width, p.height);
    EXPECT_NO_THROW(LoadJpegPicture(p.name, bitmap));
  }
}

// Both cases must raise EResNotFound rather than decode anything.
TEST(BuiltInPictures, MissingPictureRaisesTheToolkitsError) {
  TBitmap bitmap(10, 10);
  EXPECT_THROW(LoadJpegPicture("NiemaTakiego", bitmap), EResNotFound);
  // A bitmap resource is no JPEG picture.
  EXPECT_THROW(LoadJpegPicture("WodaPoziom", bitmap), EResNotFound);
}

// Offsets in the BMP file header and the BITMAPINFOHEADER: 2 holds the file size, 10 the pixel
// data offset, 14 the info size, 18 and 22 width and height, 28 the bit count, 30 the compression.
TEST(BuiltInPictures, BitmapsAre24BitBottomUpDibs) {
  const Picture bitmaps[] = {{"WodaPoziom", 3, 13}, {"WodaPion", 13, 3}, {"Zalamania", 65, 13}};
  for (const Picture& p : bitmaps) {
    SCOPED_TRACE(p.name);
    const Bytes b = FindResourceData(p.name, RT_BITMAP);
    ASSERT_GE(b.size(), 54u);
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    EXPECT_EQ(Le32(b, 2), b.size());
    EXPECT_EQ(Le32(b, 14), 40u) << "BITMAPINFOHEADER";
    EXPECT_EQ(std::int32_t(Le32(b, 18)), p.width);
    EXPECT_EQ(std::int32_t(Le32(b, 22)), p.height) << "positive height: bottom-up";
    EXPECT_EQ(Le16(b, 28), 24u);
    EXPECT_EQ(Le32(b, 30), 0u) << "uncompressed";
    // Rows are padded to 4 bytes: width 65 gives 195 bytes, padded to 196, and width 3 gives 9,
    // padded to 12.
    const std::size_t stride = (std::size_t(p.width) * 3 + 3) / 4 * 4;
    // Nothing may follow the last row.
    EXPECT_EQ(b.size(), Le32(b, 10) + stride * std::size_t(p.height));
  }
}

// ICO directory: reserved 0 and type 1 at bytes 0 to 3, the image count at 4, then the first entry
// at 6 with width, height, data size (14) and data offset (18).
TEST(BuiltInPictures, IconIs32By32With256Colours) {
  const Bytes b = FindResourceData("MAINICON", RT_ICON);
  ASSERT_GE(b.size(), 22u + 40u);
  EXPECT_EQ(Le16(b, 0), 0u);
  EXPECT_EQ(Le16(b, 2), 1u) << "icon, not cursor";
  ASSERT_GE(Le16(b, 4), 1u);
  EXPECT_EQ(b[6], 32);
  EXPECT_EQ(b[7], 32);
  const std::size_t size = Le32(b, 14), offset = Le32(b, 18);
  ASSERT_LE(offset + size, b.size());
  EXPECT_EQ(Le32(b, offset), 40u);
  // An icon's DIB height counts the colour rows and the mask rows together, so a 32-pixel icon
  // stores 64.
  EXPECT_EQ(Le32(b, offset + 4), 32u);
  EXPECT_EQ(Le32(b, offset + 8), 64u) << "colour and mask rows";
  EXPECT_EQ(Le16(b, offset + 14), 8u) << "palettised, 8 bits a pixel";
  // Header, palette, pixels, then the 1-bit mask in rows of 4 bytes.
  EXPECT_EQ(size, 40u + 256u * 4u + 32u * 32u + 32u * 4u);
}

// Filled from the "fmt " chunk and from the header of the "data" chunk.
struct WaveHeader {
  unsigned format = 0, channels = 0, bits = 0;
  std::uint32_t rate = 0, byteRate = 0, dataBytes = 0;
  std::size_t dataOffset = 0;
  unsigned blockAlign = 0;
};

std::optional<WaveHeader> ReadWaveHeader(Bytes b) {
  if (!TagAt(b, 0, "RIFF") || !TagAt(b, 8, "WAVE")) return std::nullopt;
  // The RIFF size counts everything after the first 8 bytes, so any extra or missing bytes reject
  // the file.
  if (Le32(b, 4) + 8 != b.size()) return std::nullopt;
  WaveHeader h;
  bool haveFormat = false;
  std::size_t at = 12;
  while (at + 8 <= b.size()) {
    const std::uint32_t length = Le32(b, at + 4);
    // A chunk whose declared length runs past the end rejects the whole file.
    if (at + 8 + length > b.size()) return std::nullopt;
    if (TagAt(b, at, "fmt ")) {
      h.format = Le16(b, at + 8);
      h.channels = Le16(b, at + 10);
      h.rate = Le32(b, at + 12);
      h.byteRate = Le32(b, at + 16);
      h.blockAlign = Le16(b, at + 20);
      h.bits = Le16(b, at + 22);
      haveFormat = true;
    }
    if (TagAt(b, at, "data")) {
      h.dataBytes = length;
      h.dataOffset = at + 8;
      // A data chunk that comes before any fmt chunk gives nullopt.
      return haveFormat ? std::optional(h) : std::nullopt;
    }
    // Chunks are padded to an even size: a length of 3 moves 8 + 3 + 1 = 12 bytes ahead.
    at += 8 + length + (length & 1);
  }
  return std::nullopt;
}

TEST(BuiltInSounds, ArePcmMonoWavesOfTheirFormatAndLength) {
  const struct {
    const char* name;
    unsigned bits;
    std::uint32_t rate;
    double seconds;
  } sounds[] = {
      {"Zrzarte", 16, 22050, 0.34}, {"Komplet", 8, 11025, 0.71}, {"KoniecGry", 8, 11025, 1.44}};
  for (const auto& s : sounds) {
    SCOPED_TRACE(s.name);
    const auto h = ReadWaveHeader(FindResourceData(s.name, RT_WAVE));
    ASSERT_TRUE(h.has_value());
    EXPECT_EQ(h->format, 1u) << "PCM";
    EXPECT_EQ(h->channels, 1u);
    EXPECT_EQ(h->bits, s.bits);
    EXPECT_EQ(h->rate, s.rate);
    // Mono, so one frame is one sample of bits/8 bytes.
    EXPECT_EQ(h->blockAlign, s.bits / 8);
    // For example, 22050 samples a second at 16 bits gives 44100 bytes a second.
    EXPECT_EQ(h->byteRate, s.rate * s.bits / 8);
    // Frames divided by rate gives seconds: 0.34 s of 16-bit sound at 22050 is about 7497 frames,
    // or 14994 bytes.
    EXPECT_NEAR(double(h->dataBytes) / h->blockAlign / h->rate, s.seconds, 0.01);
  }
}

// A sound that starts or stops away from silence clicks.
TEST(BuiltInSounds, StartAndEndAtSilence) {
  for (const char* name : {"Zrzarte", "Komplet", "KoniecGry"}) {
    SCOPED_TRACE(name);
    const Bytes b = FindResourceData(name, RT_WAVE);
    const auto h = ReadWaveHeader(b);
    ASSERT_TRUE(h.has_value());
    const std::size_t data = h->dataOffset;
    const std::size_t count = h->dataBytes / h->blockAlign;
    // Scales both formats to about -1..1: 8-bit samples are unsigned and centred on 128, 16-bit
    // samples are signed.
    auto sample = [&](std::size_t i) {
      return h->bits == 8 ? (int(b[data + i]) - 128) / 128.0
                          : std::int16_t(Le16(b, data + 2 * i)) / 32768.0;
    };
    double loudest = 0;
    for (std::size_t i = 0; i < count; ++i) loudest = std::max(loudest, std::abs(sample(i)));
    // Guards against a silent sound, which would pass both edge checks trivially.
    EXPECT_GT(loudest, 0.3) << "audible";
    EXPECT_LT(std::abs(sample(0)), 0.02);
    EXPECT_LT(std::abs(sample(count - 1)), 0.02);
  }
}

}  // namespace
