/*
 * Helpers that tests use to read pictures and canvases back. Picture decodes a built-in JPEG
 * through LoadJpegPicture into a new bitmap of the requested size. SameBlock compares a block of
 * one canvas with an equal-sized block of another. Pixels flattens a rectangle row by row, and
 * YellowPixels counts pixels that exactly equal clYellow. Every check reads through
 * TCanvas::Pixel, and no state is kept between calls.
 */
#include "tests/support/Pixels.h"

#include <sstream>

#include "draw/Zasoby.h"

std::unique_ptr<TBitmap> Picture(const std::string& name, int width, int height) {
  auto bitmap = std::make_unique<TBitmap>(width, height);
  LoadJpegPicture(name, *bitmap);
  return bitmap;
}

::testing::AssertionResult SameBlock(const TCanvas& actual, int x, int y, const TCanvas& expected,
                                     TRect srcRect) {
  int wrong = 0;
  std::ostringstream first;
  for (int j = 0; j < srcRect.Height(); ++j)
    for (int i = 0; i < srcRect.Width(); ++i) {
      const TColor got = actual.Pixel(x + i, y + j);
      const TColor want = expected.Pixel(srcRect.Left + i, srcRect.Top + j);
      // The post-increment makes the test true only for the first mismatch, so the message
      // describes that pixel while the count keeps running. Colours print in hex, and std::dec
      // switches back before the coordinates.
      if (got != want && wrong++ == 0)
        first << "first at (" << x + i << ", " << y + j << "): 0x" << std::hex << got
              << " instead of 0x" << want << std::dec << " from (" << srcRect.Left + i << ", "
              << srcRect.Top + j << ")";
    }
  if (wrong == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << wrong << " pixels differ; " << first.str();
}

::testing::AssertionResult SameBlock(const TCanvas& actual, int x, int y, const TCanvas& expected,
                                     int sx, int sy, int w, int h) {
  // Right and Bottom are exclusive: sx 2 with w 3 gives Left 2 and Right 5, which is columns 2, 3
  // and 4.
  return SameBlock(actual, x, y, expected, Rect(sx, sy, sx + w, sy + h));
}

std::vector<TColor> Pixels(const TCanvas& canvas, TRect r) {
  std::vector<TColor> out;
  out.reserve(std::size_t(r.Width()) * std::size_t(r.Height()));
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int x = r.Left; x < r.Right; ++x) out.push_back(canvas.Pixel(x, y));
  return out;
}

int YellowPixels(const TCanvas& canvas, int x, int y, int w, int h) {
  int n = 0;
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i)
      if (canvas.Pixel(i, j) == clYellow) ++n;
  return n;
}
