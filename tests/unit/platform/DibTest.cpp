// Bitmaps, icons and PNG pictures read by the platform itself must give the
// pixels Qt's own readers give, for every kind the game's files could be;
// anything else, and any damaged file, is refused without harm.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/Dib.h"
#include "platform/Graphics.h"
#include "platform/Pictures.h"

namespace {

std::vector<std::uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Differences between two pictures, as "x,y ours theirs" lines (none: equal).
std::vector<std::string> Differences(const QImage& ours, const QImage& theirs) {
  if (ours.size() != theirs.size()) return {"sizes differ"};
  std::vector<std::string> found;
  for (int y = 0; y < ours.height(); ++y)
    for (int x = 0; x < ours.width(); ++x)
      if (ours.pixel(x, y) != theirs.pixel(x, y))
        found.push_back(std::to_string(x) + "," + std::to_string(y) + " " +
                        QString::number(ours.pixel(x, y), 16).toStdString() + " " +
                        QString::number(theirs.pixel(x, y), 16).toStdString());
  return found;
}

class Dib : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "dib_tests";
    static char* argv[] = {name, nullptr};
    if (!QGuiApplication::instance()) new QGuiApplication(argc, argv);
  }
};

TEST_F(Dib, BitmapsGiveThePixelsQtReads) {
  for (const char* file : {"mono1", "pal4", "pal8", "rgb24", "rgb32", "topdown24"}) {
    SCOPED_TRACE(file);
    const std::string path = std::string(FIXTURE_DIR) + "/dib/" + file + ".bmp";
    const QImage ours = DecodeBmp(ReadFile(path));
    ASSERT_FALSE(ours.isNull());
    EXPECT_EQ(ours.format(), QImage::Format_RGB888);
    const QImage theirs(QString::fromStdString(path), "BMP");
    ASSERT_FALSE(theirs.isNull());
    EXPECT_EQ(Differences(ours, theirs.convertToFormat(QImage::Format_RGB888)),
              std::vector<std::string>{});
  }
}

TEST_F(Dib, IconsGiveThePixelsQtReads) {
  for (const std::string& path :
       {std::string(FIXTURE_DIR) + "/Ikona.ico", std::string(ASSETS_DIR) + "/MAINICON.ico"}) {
    SCOPED_TRACE(path);
    const QList<QImage> ours = DecodeIcon(ReadFile(path));
    QImageReader reader(QString::fromStdString(path), "ICO");
    ASSERT_EQ(ours.size(), reader.imageCount());
    for (const QImage& picture : ours) {
      const QImage theirs = reader.read().convertToFormat(QImage::Format_ARGB32);
      ASSERT_FALSE(theirs.isNull()) << reader.errorString().toStdString();
      EXPECT_EQ(Differences(picture, theirs), std::vector<std::string>{});
    }
  }
}

TEST_F(Dib, PngPicturesGiveThePixelsQtReads) {
  for (const char* size : {"16", "22", "24", "48", "64", "128", "256"}) {
    const std::string path = std::string(ASSETS_DIR) + "/Ikona" + size + ".png";
    SCOPED_TRACE(path);
    const QImage ours = DecodePng(ReadFile(path));
    ASSERT_FALSE(ours.isNull());
    EXPECT_EQ(ours.format(), QImage::Format_ARGB32);
    const QImage theirs(QString::fromStdString(path), "PNG");
    ASSERT_FALSE(theirs.isNull());
    EXPECT_EQ(Differences(ours, theirs.convertToFormat(QImage::Format_ARGB32)),
              std::vector<std::string>{});
    EXPECT_EQ(DecodeIconPictures(ReadFile(path)), QList<QImage>{ours});
  }
}

// The window's icon decoded ahead on the second thread is the one decoded in
// place, handed over once.
TEST_F(Dib, IconsDecodedAheadAreTheSame) {
  const auto data = FindResourceData("Ikona", RT_ICON);
  const QList<QImage> inPlace = DecodeIconPictures(data);
  ASSERT_FALSE(inPlace.isEmpty());
  DecodeAhead({}, {"Ikona"});
  EXPECT_EQ(DecodedIcon(data), inPlace);
  EXPECT_EQ(DecodedIcon(data), inPlace);
}

// Run-length bitmaps are not ours to read; cut or garbled files are refused
// whole, never read past their end (the sanitizer build watches that).
TEST_F(Dib, DamagedOrForeignFilesAreRefused) {
  EXPECT_TRUE(DecodeBmp(ReadFile(std::string(FIXTURE_DIR) + "/dib/rle8.bmp")).isNull());
  const auto bitmap = ReadFile(std::string(FIXTURE_DIR) + "/dib/pal8.bmp");
  const auto icon = ReadFile(std::string(FIXTURE_DIR) + "/Ikona.ico");
  for (std::size_t length = 0; length < bitmap.size(); ++length)
    ASSERT_TRUE(DecodeBmp(std::span(bitmap.data(), length)).isNull()) << "cut at " << length;
  for (std::size_t length = 0; length < icon.size(); ++length)
    ASSERT_TRUE(DecodeIcon(std::span(icon.data(), length)).isEmpty()) << "cut at " << length;
  // Cut anywhere before its closing 12-byte chunk, a PNG picture lacks pixels.
  const auto png = ReadFile(std::string(ASSETS_DIR) + "/Ikona16.png");
  for (std::size_t length = 0; length < png.size() - 12; ++length)
    ASSERT_TRUE(DecodePng(std::span(png.data(), length)).isNull()) << "cut at " << length;
  const std::vector<std::uint8_t> garbage(300, 0xA5);
  EXPECT_TRUE(DecodeBmp(garbage).isNull());
  EXPECT_TRUE(DecodeIcon(garbage).isEmpty());
  EXPECT_TRUE(DecodePng(garbage).isNull());
  EXPECT_TRUE(DecodeIconPictures(garbage).isEmpty());
}

}  // namespace
