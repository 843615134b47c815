// Pixel-exact drawing on small bitmaps: whole pictures, copies with and without
// stretching, frames, fills, clipping, and text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Graphics.h"
#include "tests/unit/platform/PlatformTest.h"

namespace {

constexpr TColor kBack = RGBColor(1, 2, 3);

// Every pixel tells where it came from: red = x, green = y.
void PaintCoordinates(TBitmap& bitmap) {
  TCanvas& canvas = bitmap.Canvas();
  for (int y = 0; y < bitmap.Height(); ++y)
    for (int x = 0; x < bitmap.Width(); ++x) {
      canvas.Brush.Color = RGBColor(x, y, 200);
      canvas.FillRect(Rect(x, y, x + 1, y + 1));
    }
}

void Fill(TBitmap& bitmap, TColor color) {
  bitmap.Canvas().Brush = {color, bsSolid};
  bitmap.Canvas().FillRect(Rect(0, 0, bitmap.Width(), bitmap.Height()));
}

// The bitmap as rows of characters: '#' for the colour, '.' for anything else.
std::vector<std::string> Mask(const TBitmap& bitmap, TColor color) {
  std::vector<std::string> rows;
  for (int y = 0; y < bitmap.Height(); ++y) {
    std::string row;
    for (int x = 0; x < bitmap.Width(); ++x)
      row += bitmap.Canvas().Pixel(x, y) == color ? '#' : '.';
    rows.push_back(row);
  }
  return rows;
}

class Graphics : public PlatformTest {};

TEST_F(Graphics, NewBitmapsAreWhiteAndResizingKeepsWhatFits) {
  TBitmap bitmap(3, 2);
  EXPECT_EQ(bitmap.Canvas().Pixel(2, 1), clWhite);
  PaintCoordinates(bitmap);
  bitmap.SetSize(2, 4);
  EXPECT_EQ(bitmap.Width(), 2);
  EXPECT_EQ(bitmap.Height(), 4);
  EXPECT_EQ(bitmap.Canvas().Pixel(1, 1), RGBColor(1, 1, 200));
  EXPECT_EQ(bitmap.Canvas().Pixel(1, 3), clWhite);
  EXPECT_EQ(bitmap.Canvas().Pixel(2, 0), 0xFFFFFFFFu) << "outside the picture";

  // Sized one side at a time, as the classic toolkit's bitmaps often are.
  TBitmap sheet;
  sheet.SetWidth(45);
  EXPECT_EQ(sheet.Width(), 45);
  EXPECT_EQ(sheet.Height(), 0);
  sheet.SetHeight(13);
  EXPECT_EQ(sheet.Width(), 45);
  EXPECT_EQ(sheet.Height(), 13);
  EXPECT_EQ(sheet.Canvas().Width(), 45);
  EXPECT_EQ(sheet.Canvas().Pixel(44, 12), clWhite);
}

TEST_F(Graphics, DrawPlacesTheWholePictureClipped) {
  const struct { int x, y; } places[] = {{0, 0}, {2, 3}, {-1, -2}, {4, 4}, {5, 0}, {-4, 1}};
  TBitmap source(4, 3);
  PaintCoordinates(source);
  for (const auto& at : places) {
    TBitmap target(5, 5);
    Fill(target, kBack);
    target.Canvas().Draw(at.x, at.y, source);
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 5; ++x) {
        const int sx = x - at.x, sy = y - at.y;
        const bool covered = sx >= 0 && sx < 4 && sy >= 0 && sy < 3;
        EXPECT_EQ(target.Canvas().Pixel(x, y), covered ? RGBColor(sx, sy, 200) : kBack)
            << "drawn at " << at.x << "," << at.y << " pixel " << x << "," << y;
      }
  }
}

// A picture drawn whole onto one of its own size is shared until either is
// drawn on; neither may then show the other's later drawing.
TEST_F(Graphics, PicturesDrawnWholeStayIndependent) {
  TBitmap source(4, 3);
  PaintCoordinates(source);
  TBitmap copy(4, 3);
  copy.Canvas().Draw(0, 0, source);
  TBitmap second(4, 3);
  second.Canvas().Draw(0, 0, copy);
  Fill(source, clRed);
  copy.Canvas().Brush = {clYellow, bsSolid};
  copy.Canvas().FillRect(Rect(0, 0, 1, 1));
  EXPECT_EQ(copy.Canvas().Pixel(0, 0), clYellow);
  EXPECT_EQ(copy.Canvas().Pixel(3, 2), RGBColor(3, 2, 200));
  EXPECT_EQ(second.Canvas().Pixel(0, 0), RGBColor(0, 0, 200));
  EXPECT_EQ(source.Canvas().Pixel(3, 2), clRed);

  // A bitmap nothing was drawn on yet is white when drawn elsewhere.
  Fill(second, kBack);
  const TBitmap fresh(4, 3);
  second.Canvas().Draw(0, 0, fresh);
  second.Canvas().Draw(2, 1, fresh);
  EXPECT_EQ(Mask(second, clWhite), std::vector<std::string>(3, "####"));
}

TEST_F(Graphics, CopyRectStretchesNearestNeighbour) {
  // Which source column (row) each destination column (row) shows.
  const struct {
    TRect src, dest;
    std::vector<int> columns, rows;
  } cases[] = {
      // The water bends: 12 columns of 13 rows onto a 13 x 13 square.
      {Rect(14, 0, 26, 13),
       Rect(1, 2, 14, 15),
       {14, 15, 16, 17, 18, 19, 20, 20, 21, 22, 23, 24, 25},
       {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
      // The gauge bands: seven rows onto a cell of eight.
      {Rect(0, 17, 6, 24), Rect(3, 0, 9, 8), {0, 1, 2, 3, 4, 5}, {17, 18, 19, 20, 20, 21, 22, 23}},
      {Rect(2, 1, 5, 4), Rect(0, 0, 3, 3), {2, 3, 4}, {1, 2, 3}},
      {Rect(0, 0, 4, 2), Rect(5, 5, 7, 6), {1, 3}, {1}},
      {Rect(7, 7, 8, 8), Rect(0, 0, 3, 2), {7, 7, 7}, {7, 7}},
  };
  TBitmap source(30, 30);
  PaintCoordinates(source);
  for (const auto& c : cases) {
    TBitmap target(20, 20);
    Fill(target, kBack);
    target.Canvas().CopyRect(c.dest, source.Canvas(), c.src);
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 20; ++x) {
        const int dx = x - c.dest.Left, dy = y - c.dest.Top;
        const bool inside = dx >= 0 && dx < c.dest.Width() && dy >= 0 && dy < c.dest.Height();
        const TColor expected = inside ? RGBColor(c.columns[dx], c.rows[dy], 200) : kBack;
        ASSERT_EQ(target.Canvas().Pixel(x, y), expected)
            << "copy " << c.src.Width() << "x" << c.src.Height() << " onto " << c.dest.Width()
            << "x" << c.dest.Height() << ", pixel " << x << "," << y;
      }
  }
}

TEST_F(Graphics, CopyRectIsClippedToBothPictures) {
  TBitmap source(4, 4);
  PaintCoordinates(source);
  TBitmap target(4, 4);
  Fill(target, kBack);
  // Half of the destination lies left of the target, half of the source below
  // the source picture.
  target.Canvas().CopyRect(Rect(-2, 1, 2, 5), source.Canvas(), Rect(0, 2, 4, 6));
  EXPECT_EQ(Mask(target, kBack), (std::vector<std::string>{"####", "..##", "..##", "####"}));
  EXPECT_EQ(target.Canvas().Pixel(0, 1), RGBColor(2, 2, 200));
  EXPECT_EQ(target.Canvas().Pixel(1, 2), RGBColor(3, 3, 200));
}

// Destination pixels whose source lies outside the source picture keep what
// they had, whether the copy is stretched or not.
TEST_F(Graphics, CopyRectLeavesPixelsWithoutASourceAlone) {
  // Which source column (row) each destination column (row) shows; -1: none.
  const struct {
    TRect src, dest;
    std::vector<int> columns, rows;
  } cases[] = {
      {Rect(-2, 0, 3, 2), Rect(1, 1, 6, 3), {-1, -1, 0, 1, 2}, {0, 1}},
      // Cut by the right edges of both pictures.
      {Rect(2, 1, 6, 3), Rect(5, 0, 9, 2), {2, 3, -1}, {1, 2}},
      {Rect(0, -1, 2, 1), Rect(0, 0, 2, 2), {0, 1}, {-1, 0}},
      {Rect(-1, 0, 5, 1), Rect(2, 2, 5, 3), {0, 2, -1}, {0}},
      {Rect(3, 2, 5, 5), Rect(1, 0, 5, 3), {3, 3, -1, -1}, {2, 3, -1}},
  };
  TBitmap source(4, 4);
  PaintCoordinates(source);
  for (const auto& c : cases) {
    TBitmap target(8, 4);
    Fill(target, kBack);
    target.Canvas().CopyRect(c.dest, source.Canvas(), c.src);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 8; ++x) {
        const int dx = x - c.dest.Left, dy = y - c.dest.Top;
        const bool inside = dx >= 0 && dx < int(c.columns.size()) && dy >= 0 &&
                            dy < int(c.rows.size()) && c.columns[dx] >= 0 && c.rows[dy] >= 0;
        const TColor expected = inside ? RGBColor(c.columns[dx], c.rows[dy], 200) : kBack;
        ASSERT_EQ(target.Canvas().Pixel(x, y), expected)
            << "copy from " << c.src.Left << "," << c.src.Top << " to " << c.dest.Left << ","
            << c.dest.Top << ", pixel " << x << "," << y;
      }
  }
}

TEST_F(Graphics, CopyWithinOnePictureReadsTheOldPixels) {
  TBitmap bitmap(4, 1);
  PaintCoordinates(bitmap);
  bitmap.Canvas().CopyRect(Rect(1, 0, 4, 1), bitmap.Canvas(), Rect(0, 0, 3, 1));
  for (int x = 0; x < 4; ++x) EXPECT_EQ(RedOf(bitmap.Canvas().Pixel(x, 0)), x == 0 ? 0 : x - 1);
}

TEST_F(Graphics, FrameRectDrawsOnePixelInsideInTheBrushColour) {
  const struct {
    TRect r;
    TBrushStyle style;
    std::vector<std::string> mask;
  } cases[] = {
      {Rect(1, 1, 5, 4), bsSolid, {"......", ".####.", ".#..#.", ".####.", "......"}},
      {Rect(-1, -1, 3, 3), bsSolid, {"..#...", "..#...", "###...", "......", "......"}},
      {Rect(4, 2, 8, 7), bsSolid, {"......", "......", "....##", "....#.", "....#."}},
      {Rect(2, 2, 3, 3), bsSolid, {"......", "......", "..#...", "......", "......"}},
      {Rect(1, 1, 5, 4), bsClear, {"......", "......", "......", "......", "......"}},
      {Rect(3, 3, 3, 4), bsSolid, {"......", "......", "......", "......", "......"}},
  };
  for (const auto& c : cases) {
    TBitmap bitmap(6, 5);
    bitmap.Canvas().Brush = {clRed, c.style};
    bitmap.Canvas().FrameRect(c.r);
    EXPECT_EQ(Mask(bitmap, clRed), c.mask) << c.r.Left << "," << c.r.Top;
  }
}

TEST_F(Graphics, FillRectCoversLeftTopButNotRightBottom) {
  TBitmap bitmap(5, 4);
  bitmap.Canvas().Brush.Color = clRed;
  bitmap.Canvas().FillRect(Rect(1, 1, 3, 3));
  bitmap.Canvas().FillRect(Rect(4, -5, 9, 2));
  EXPECT_EQ(Mask(bitmap, clRed), (std::vector<std::string>{"....#", ".##.#", ".##..", "....."}));
  bitmap.Canvas().Brush.Style = bsClear;
  bitmap.Canvas().FillRect(Rect(0, 0, 5, 4));
  EXPECT_EQ(bitmap.Canvas().Pixel(0, 0), clWhite);
}

// A bitmap brush repeats the bitmap from the canvas's corner, whatever the
// rectangle filled; filling a fresh picture whole and then drawing on it or
// filling only part of a used one must give the same pixels.
TEST_F(Graphics, BitmapBrushRepeatsTheBitmapFromTheCorner) {
  TBitmap tile(3, 2);
  PaintCoordinates(tile);
  const auto tiled = [](int x, int y) { return RGBColor(x % 3, y % 2, 200); };
  const struct {
    const char* what;
    bool usedBefore;
    TRect fill;
  } cases[] = {
      {"a fresh picture filled whole", false, Rect(0, 0, 8, 5)},
      {"a fresh picture filled past its edges", false, Rect(-4, -1, 20, 9)},
      {"part of a used picture", true, Rect(2, 1, 7, 4)},
      {"part of a fresh picture", false, Rect(1, 0, 8, 3)},
  };
  for (const auto& c : cases) {
    TBitmap target(8, 5);
    if (c.usedBefore) Fill(target, kBack);
    target.Canvas().Brush.Bitmap = &tile;
    target.Canvas().FillRect(c.fill);
    target.Canvas().Brush = {clRed, bsSolid};
    target.Canvas().FillRect(Rect(0, 0, 1, 1));
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 8; ++x) {
        const bool filled =
            x >= c.fill.Left && x < c.fill.Right && y >= c.fill.Top && y < c.fill.Bottom;
        const TColor before = c.usedBefore ? kBack : clWhite;
        const TColor want = x == 0 && y == 0 ? clRed : filled ? tiled(x, y) : before;
        EXPECT_EQ(target.Canvas().Pixel(x, y), want) << c.what << " pixel " << x << "," << y;
      }
  }
}

TEST_F(Graphics, TextOnAClearBrushTouchesOnlyTheGlyphs) {
  TBitmap bitmap(80, 24);
  Fill(bitmap, kBack);
  TCanvas& canvas = bitmap.Canvas();
  canvas.Brush.Style = bsClear;
  canvas.Font.Color = clYellow;
  canvas.Font.Bold = true;
  const std::string text = "Łódź 1";
  const int width = canvas.TextWidth(text);
  canvas.TextOut(5, 4, text);

  int yellow = 0, changed = 0;
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 80; ++x) {
      const TColor p = canvas.Pixel(x, y);
      if (p == kBack) continue;
      ++changed;
      // Glyph pixels lie in the text's cell (accents may reach a row above the
      // cap height) and are the font colour or a blend towards it.
      EXPECT_GE(x, 5) << x << "," << y;
      EXPECT_LT(x, 5 + width + 1) << x << "," << y;
      EXPECT_GE(y, 4) << x << "," << y;
      EXPECT_LT(y, 4 + 16) << x << "," << y;
      EXPECT_GE(RedOf(p), RedOf(kBack));
      EXPECT_LE(BlueOf(p), BlueOf(kBack));
      if (p == clYellow) ++yellow;
    }
  EXPECT_GT(yellow, 10) << "bold stems are fully covered";
  EXPECT_LT(changed, width * 12) << "the background between the glyphs is left alone";
  EXPECT_EQ(canvas.Pixel(3, 10), kBack);
}

TEST_F(Graphics, TextOnASolidBrushFillsItsCell) {
  TBitmap bitmap(60, 20);
  Fill(bitmap, kBack);
  TCanvas& canvas = bitmap.Canvas();
  canvas.Brush = {clWhite, bsSolid};
  canvas.Font.Color = clBlack;
  const int width = canvas.TextWidth("Gra");
  canvas.TextOut(2, 3, "Gra");
  // The cell's corners are the brush colour, just outside it the background.
  EXPECT_EQ(canvas.Pixel(2, 3), clWhite);
  EXPECT_EQ(canvas.Pixel(2 + width - 1, 3), clWhite);
  EXPECT_EQ(canvas.Pixel(1, 3), kBack);
  EXPECT_EQ(canvas.Pixel(2 + width, 3), kBack);
  EXPECT_EQ(canvas.Pixel(2, 2), kBack);
}

// Text running over a picture's edges is cut there; what remains has exactly
// the pixels of the same text drawn where it fits whole.
TEST_F(Graphics, TextCutByThePictureEdgesKeepsItsPixels) {
  const std::string text = "Żółw 47";
  const auto prepare = [](TCanvas& canvas, bool bold) {
    canvas.Brush.Style = bsClear;
    canvas.Font.Color = clRed;
    canvas.Font.PixelSize = 14;
    canvas.Font.Bold = bold;
  };
  const struct {
    int x, y;
    bool bold;
  } places[] = {{-6, 2, false}, {3, -5, false}, {-8, -7, true}, {12, 4, true}, {5, 9, false}};
  for (const auto& at : places) {
    TBitmap whole(90, 40);
    Fill(whole, kBack);
    prepare(whole.Canvas(), at.bold);
    whole.Canvas().TextOut(20, 12, text);
    TBitmap part(30, 14);
    Fill(part, kBack);
    prepare(part.Canvas(), at.bold);
    part.Canvas().TextOut(at.x, at.y, text);
    int inked = 0;
    for (int y = 0; y < 14; ++y)
      for (int x = 0; x < 30; ++x) {
        const TColor p = part.Canvas().Pixel(x, y);
        ASSERT_EQ(p, whole.Canvas().Pixel(x - at.x + 20, y - at.y + 12))
            << "text at " << at.x << "," << at.y << ", pixel " << x << "," << y;
        if (p != kBack) ++inked;
      }
    EXPECT_GT(inked, 20) << "text at " << at.x << "," << at.y;
  }
}

TEST_F(Graphics, TextWidthFollowsTheFont) {
  TBitmap bitmap(1, 1);
  TCanvas& canvas = bitmap.Canvas();
  const int regular = canvas.TextWidth("Rurmistrz");
  canvas.Font.Bold = true;
  const int bold = canvas.TextWidth("Rurmistrz");
  EXPECT_GT(regular, 30);
  EXPECT_LT(regular, 70);
  EXPECT_GT(bold, regular);
  EXPECT_EQ(canvas.TextWidth(""), 0);
}

}  // namespace
