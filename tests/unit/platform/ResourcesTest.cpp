// Built-in resources found by name in any letter case and by kind; bitmaps and
// JPEG pictures decoded from them, and damaged pictures refused.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "platform/Graphics.h"
#include "tests/unit/platform/PlatformTest.h"

namespace {

// Reads a whole fixture file as bytes; a file that cannot be opened gives an empty vector, so a
// wrong name fails the comparison it feeds.
std::vector<std::uint8_t> FixtureBytes(const std::string& name) {
  std::ifstream in(std::string(FIXTURE_DIR) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Copies the span into a vector so that EXPECT_EQ compares contents and can print them.
std::vector<std::uint8_t> Bytes(std::span<const std::uint8_t> span) {
  return {span.begin(), span.end()};
}

class Resources : public PlatformTest {};

TEST_F(Resources, AreFoundInAnyCaseAndByKind) {
  const struct {
    const char* name;
    TResourceKind kind;
    const char* file;  // nullptr: not there
  } cases[] = {
      {"Probe", RT_RCDATA, "Probe.jpg"}, {"pROBE", RT_RCDATA, "Probe.jpg"},
      {"PROBE", RT_WAVE, "Probe.wav"},   {"probe", RT_BITMAP, nullptr},
      {"probe", RT_ICON, nullptr},       {"KAFELKI", RT_BITMAP, "inner/Kafelki.bmp"},
      {"kafelki", RT_RCDATA, nullptr},   {"ikona", RT_ICON, "Ikona.ico"},
      {"Probe.jpg", RT_RCDATA, nullptr}, {"", RT_RCDATA, nullptr},
  };
  // A found resource must equal its fixture byte for byte, both through FindResourceData and
  // through the size of a TResourceStream; the table shows that lookups ignore letter case and the
  // folder of the fixture (Kafelki sits in inner/), but not the kind or an added extension.
  for (const auto& c : cases) {
    EXPECT_EQ(ResourceExists(c.name, c.kind), c.file != nullptr) << c.name;
    if (c.file) {
      EXPECT_EQ(Bytes(FindResourceData(c.name, c.kind)), FixtureBytes(c.file)) << c.name;
      EXPECT_EQ(TResourceStream(c.name, c.kind).Size(), FixtureBytes(c.file).size());
      continue;
    }
    // A missing resource throws EResNotFound whose message repeats the name as it was asked for.
    try {
      FindResourceData(c.name, c.kind);
      ADD_FAILURE() << "found " << c.name;
    } catch (const EResNotFound& e) {
      EXPECT_EQ(e.Message(), std::string("Resource ") + c.name + " not found");
    }
  }
}

TEST_F(Resources, TheSameBytesComeBackEveryTime) {
  const auto first = FindResourceData("probe", RT_WAVE);
  const auto second = FindResourceData("Probe", RT_WAVE);
  // Comparing pointers shows that lookups in different cases return the same stored bytes, not a
  // fresh copy each time.
  EXPECT_EQ(first.data(), second.data());
}

// The 9 by 9 size given at construction is replaced by the 3 by 2 of the resource; a name that
// exists only as other kinds throws, since Probe has no bitmap.
TEST_F(Resources, BitmapLoadsWithItsSizeAndPixels) {
  TBitmap bitmap(9, 9);
  bitmap.LoadFromResourceName("Kafelki");
  ASSERT_EQ(bitmap.Width(), 3);
  ASSERT_EQ(bitmap.Height(), 2);
  const TColor expected[2][3] = {{clRed, RGBColor(0, 255, 0), RGBColor(0, 0, 255)},
                                 {RGBColor(0x10, 0x20, 0x30), clWhite, clWhite}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(bitmap.Canvas().Pixel(x, y), expected[y][x]);
  EXPECT_THROW(bitmap.LoadFromResourceName("Probe"), EResNotFound);
}

// JPEG is lossy, so each channel may stray by up to 12 from the colour that was encoded.
bool Near(TColor actual, TColor expected) {
  return std::abs(RedOf(actual) - RedOf(expected)) <= 12 &&
         std::abs(GreenOf(actual) - GreenOf(expected)) <= 12 &&
         std::abs(BlueOf(actual) - BlueOf(expected)) <= 12;
}

TEST_F(Resources, JpegDecodesAtItsOwnSize) {
  TJPEGImage picture;
  picture.LoadFromStream(TResourceStream("probe", RT_RCDATA));
  EXPECT_EQ(picture.Width(), 16);
  EXPECT_EQ(picture.Height(), 8);
  TBitmap bitmap(18, 9);
  bitmap.Canvas().Brush.Color = clBlack;
  bitmap.Canvas().FillRect(Rect(0, 0, 18, 9));
  // Drawn at x 1, picture column n lands on bitmap column n+1: columns 2 and 6 are picture columns
  // 1 and 5, columns 11 and 16 are 10 and 15, while columns 0 and 17 and row 8 keep the black
  // fill.
  bitmap.Canvas().Draw(1, 0, picture);
  for (int y = 0; y < 8; ++y) {
    EXPECT_TRUE(Near(bitmap.Canvas().Pixel(2, y), clRed))
        << std::hex << bitmap.Canvas().Pixel(2, y);
    EXPECT_TRUE(Near(bitmap.Canvas().Pixel(6, y), clRed));
    EXPECT_TRUE(Near(bitmap.Canvas().Pixel(11, y), RGBColor(0, 0, 255)));
    EXPECT_TRUE(Near(bitmap.Canvas().Pixel(16, y), RGBColor(0, 0, 255)));
    EXPECT_EQ(bitmap.Canvas().Pixel(0, y), clBlack) << "left of the picture";
    EXPECT_EQ(bitmap.Canvas().Pixel(17, y), clBlack) << "right of the picture";
  }
  EXPECT_EQ(bitmap.Canvas().Pixel(5, 8), clBlack) << "below the picture";
}

// What the drawing of a built-in picture leaves in a bitmap of its size.
std::vector<TColor> DrawnPixels(const std::string& name) {
  TJPEGImage picture;
  picture.LoadFromStream(TResourceStream(name, RT_RCDATA));
  TBitmap bitmap(picture.Width(), picture.Height());
  bitmap.Canvas().Draw(0, 0, picture);
  std::vector<TColor> pixels;
  for (int y = 0; y < bitmap.Height(); ++y)
    for (int x = 0; x < bitmap.Width(); ++x) pixels.push_back(bitmap.Canvas().Pixel(x, y));
  return pixels;
}

// Decoded ahead on the second thread or in place, a picture is the same: the
// first drawing takes the one decoded ahead, the next decodes again. A name
// that is not there is left to fail where it is used.
TEST_F(Resources, PicturesDecodedAheadAreTheSame) {
  // Decoded in place before DecodeAhead runs, to serve as the reference.
  const std::vector<TColor> inPlace = DrawnPixels("Probe");
  // The missing names cause no error here; the order of the checks below matters, since only the
  // first Probe drawing after this call uses the early decoding.
  DecodeAhead({"NoSuchPicture", "Probe"}, {"NoSuchIcon"});
  EXPECT_EQ(DrawnPixels("Probe"), inPlace);
  EXPECT_EQ(DrawnPixels("PROBE"), inPlace);
  EXPECT_THROW(DrawnPixels("NoSuchPicture"), EResNotFound);
}

TEST_F(Resources, DamagedJpegIsRefused) {
  const std::vector<std::uint8_t> whole = FixtureBytes("Probe.jpg");
  ASSERT_GT(whole.size(), 100u);
  auto cut = [&](std::size_t n) {
    return std::vector<std::uint8_t>(whole.begin(), whole.begin() + n);
  };
  std::vector<std::uint8_t> garbage(300);
  for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = std::uint8_t(i * 37 + 11);
  std::vector<std::uint8_t> wrongStart = whole;
  wrongStart[1] = 0x00;
  const struct {
    const char* what;
    std::vector<std::uint8_t> data;
  } cases[] = {
      {"empty", {}},
      {"garbage", garbage},
      {"not starting with a JPEG marker", wrongStart},
      {"only the start marker", cut(2)},
      {"cut in the headers", cut(whole.size() / 3)},
      {"cut in the picture data", cut(whole.size() - 12)},
      {"missing the end marker", cut(whole.size() - 2)},
  };
  for (const auto& c : cases) {
    TJPEGImage picture;
    // Loading does not check the data; the refusal comes when the picture is drawn, as
    // EInvalidGraphic.
    picture.LoadFromData(c.data);
    TBitmap bitmap(16, 8);
    EXPECT_THROW(bitmap.Canvas().Draw(0, 0, picture), EInvalidGraphic) << c.what;
  }
  TJPEGImage garbled;
  garbled.LoadFromData(garbage);
  // Asking the size of undecodable data throws too, not only drawing it.
  EXPECT_THROW(garbled.Width(), EInvalidGraphic);
}

}  // namespace
