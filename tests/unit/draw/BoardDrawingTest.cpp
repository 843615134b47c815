// Pieces, flooded ends, red frames and the empty board on the board image.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "DrawWindows.h"

namespace {

// Each test starts from ResetDrawing's layout values and an empty board. It keeps the board
// picture as the reference for what untouched pixels must show.
class BoardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetDrawing();
    board_ = Picture("Plansza", BoardWidth, BoardHeight);
  }

  ::testing::AssertionResult ShowsEmptyBoard(TRect r) const {
    // The same rectangle is compared in both images, so r is in board coordinates.
    return SameBlock(ImPlansza->Canvas(), r.Left, r.Top, board_->Canvas(), r);
  }

  std::unique_ptr<TBitmap> board_;
};

// Column c and row r count from 1. With the reset pitch of 44 and origins of 1, the corner is
// ((c-1)·44, (r-1)·44), so (7,6) lands at (264,220).
struct CellCase {
  int c, r;
  TPoint corner;
};
const CellCase kCells[] = {
    {1, 1, {0, 0}}, {2, 1, {44, 0}}, {1, 2, {0, 44}}, {7, 6, {264, 220}}, {13, 11, {528, 440}}};

// The sheet is held as a pointer to the owning pointer, so it is read only when the case runs.
// Frame i occupies columns 45·i to 45·i+44 of a 45-high sheet.
struct FrameCase {
  const char* name;
  std::function<void(int, int)> draw;
  const std::unique_ptr<TBitmap>* sheet;
  int frame;
};

TEST_F(BoardTest, EachPieceDrawsItsSheetFrameOverItsSquareOnly) {
  const FrameCase frames[] = {
      {"cross", [](int c, int r) { DrawPiece(c, r, pcCross); }, &PieceSheet, 0},
      {"bend 7", [](int c, int r) { DrawPiece(c, r, pcBendTopRight); }, &PieceSheet, 6},
      {"source 8", [](int c, int r) { DrawPiece(c, r, pcSourceDown); }, &PieceSheet, 7},
      {"outlet 15", [](int c, int r) { DrawPiece(c, r, pcOutletLeft); }, &PieceSheet, 14},
      {"fixed cross", [](int c, int r) { DrawFixedPiece(c, r, pcFixedCross); }, &FixedSheet, 0},
      {"fixed bend 22", [](int c, int r) { DrawFixedPiece(c, r, pcFixedBendTopRight); },
       &FixedSheet, 6},
      {"flooded source 8", [](int c, int r) { DrawFlooded(c, r, pcSourceDown); }, &FloodedSheet, 0},
      {"flooded source 11", [](int c, int r) { DrawFlooded(c, r, pcSourceRight); }, &FloodedSheet,
       3},
      {"flooded outlet 15", [](int c, int r) { DrawFlooded(c, r, pcOutletLeft); }, &FloodedSheet,
       7},
  };
  for (const CellCase& cell : kCells)
    for (const FrameCase& f : frames) {
      SCOPED_TRACE(std::string(f.name) + " at " + std::to_string(cell.c) + "," +
                   std::to_string(cell.r));
      // Each cell and frame pair is drawn on a freshly emptied board, so earlier cases leave
      // nothing behind.
      DrawEmptyBoard();
      f.draw(cell.c, cell.r);
      const TPoint p = cell.corner;
      EXPECT_TRUE(SameBlock(ImPlansza->Canvas(), p.X, p.Y, (*f.sheet)->Canvas(),
                            Rect(45 * f.frame, 0, 45 * f.frame + 45, 45)));
      // The rows and columns just outside the square still show the empty board.
      const int right = std::min(p.X + 45, 572), bottom = std::min(p.Y + 45, 485);
      // Cells in the first column or row have no pixels to their left or above.
      if (p.X > 0) {
        EXPECT_TRUE(ShowsEmptyBoard(Rect(p.X - 1, p.Y, p.X, bottom)));
      }
      if (p.Y > 0) {
        EXPECT_TRUE(ShowsEmptyBoard(Rect(p.X, p.Y - 1, right, p.Y)));
      }
      EXPECT_TRUE(ShowsEmptyBoard(Rect(p.X + 45, p.Y, std::min(p.X + 46, BoardWidth), bottom)));
      EXPECT_TRUE(ShowsEmptyBoard(Rect(p.X, p.Y + 45, right, std::min(p.Y + 46, BoardHeight))));
    }
}

// The corner follows (c-1)·pitch + origin-1 on each axis. Cell (3,2) with pitch 50 and origins 4
// and 2 lands at (103, 51), and the vertical piece is sheet frame 2.
TEST_F(BoardTest, CellCornerFollowsPitchAndOrigins) {
  CellPitch = 50;
  BoardOriginX = 4;
  BoardOriginY = 2;
  DrawPiece(3, 2, pcVertical);
  EXPECT_TRUE(SameBlock(ImPlansza->Canvas(), 2 * 50 + 3, 50 + 1, PieceSheet->Canvas(),
                        Rect(90, 0, 135, 45)));
}

// Squares are 45 wide at a pitch of 44, so neighbours share one line. Cell 1 covers columns 0 to
// 44, overwriting the red column 44 but leaving column 45 red. Redrawing cell 2 then takes column
// 44 back.
TEST_F(BoardTest, LaterCellCoversTheSharedLine) {
  FrameCellRed(2, 1);  // column 44 is the left edge of cell 2 and the right of cell 1
  DrawPiece(1, 1, pcHorizontal);
  EXPECT_TRUE(SameBlock(ImPlansza->Canvas(), 0, 0, PieceSheet->Canvas(), Rect(45, 0, 90, 45)));
  EXPECT_EQ(ImPlansza->Canvas().Pixel(45, 0), clRed);
  DrawFixedPiece(2, 1, pcFixedVertical);
  EXPECT_TRUE(SameBlock(ImPlansza->Canvas(), 44, 0, FixedSheet->Canvas(), Rect(90, 0, 135, 45)));
}

// Codes cycle through 1 to 15 over the grid, and each code draws sheet frame code-1. The last
// cell, (13,11), gets code 10, so frame 9.
TEST_F(BoardTest, AllCellsLeaveTheBottomRowAlone) {
  for (int c = 1; c <= 13; ++c)
    for (int r = 1; r <= 11; ++r) DrawPiece(c, r, TPieceCode(1 + (c + r) % 15));
  EXPECT_TRUE(ShowsEmptyBoard(Rect(0, BoardHeight - 1, BoardWidth, BoardHeight)));
  // ...while the last cell reaches column 572 and row 484.
  EXPECT_TRUE(SameBlock(ImPlansza->Canvas(), 528, 440, PieceSheet->Canvas(),
                        Rect(45 * ((13 + 11) % 15), 0, 45 * ((13 + 11) % 15) + 45, 45)));
}

// Only the outermost pixels of the 45 x 45 square may turn red. Everything else, out to 2 pixels
// around it and clamped to the board, must stay as it was.
TEST_F(BoardTest, FrameCellRedTurnsExactlyTheOuterRingRed) {
  for (const CellCase& cell : kCells) {
    SCOPED_TRACE(std::to_string(cell.c) + "," + std::to_string(cell.r));
    DrawEmptyBoard();
    DrawPiece(cell.c, cell.r, pcBendLeftBottom);
    const TPoint p = cell.corner;
    const TRect around = Rect(std::max(p.X - 2, 0), std::max(p.Y - 2, 0),
                              std::min(p.X + 47, BoardWidth), std::min(p.Y + 47, BoardHeight));
    const auto before = Pixels(ImPlansza->Canvas(), around);
    FrameCellRed(cell.c, cell.r);
    const auto after = Pixels(ImPlansza->Canvas(), around);
    for (int y = around.Top; y < around.Bottom; ++y)
      for (int x = around.Left; x < around.Right; ++x) {
        const bool inSquare = x >= p.X && x < p.X + 45 && y >= p.Y && y < p.Y + 45;
        const bool ring = inSquare && (x == p.X || x == p.X + 44 || y == p.Y || y == p.Y + 44);
        // Pixels returns the rectangle row by row, so the index is the row offset times the width
        // plus the column offset.
        const std::size_t i = std::size_t((y - around.Top) * around.Width() + x - around.Left);
        if (ring)
          ASSERT_EQ(after[i], clRed) << x << "," << y;
        else
          ASSERT_EQ(after[i], before[i]) << x << "," << y;
      }
  }
}

// The water step delay is set to 0 so the animation runs without waiting. Afterwards one
// DrawEmptyBoard must restore every pixel of the board.
TEST_F(BoardTest, EmptyBoardWipesPiecesWaterAndFrames) {
  DrawFixedPiece(1, 1, pcFixedCross);
  DrawFlooded(13, 11, pcOutletUp);
  DrawPiece(5, 5, pcHorizontal);
  WaterStepDelay = 0;
  AnimateWater(5, 5, pcHorizontal, dirRight);
  FrameCellRed(7, 3);
  FrameCellRed(13, 11);
  DrawEmptyBoard();
  EXPECT_TRUE(ShowsEmptyBoard(Rect(0, 0, BoardWidth, BoardHeight)));
}

}  // namespace
