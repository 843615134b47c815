// The score counter, the countdown gauge and the queue panel.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "DrawWindows.h"

namespace {

// Every panel test starts from ResetDrawing: no layout shift, an empty board and a freshly painted
// queue panel.
class PanelTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetDrawing(); }
};

// --- Score ---------------------------------------------------------------------

::testing::AssertionResult ShowsDigits(const TCanvas& canvas, int x, int y,
                                       const std::string& digits) {
  // Digits sit 25 pixels apart, and digit d is the sheet's 25 x 37 frame at column 25·d. The first
  // mismatch reports which digit failed.
  for (std::size_t i = 0; i < digits.size(); ++i) {
    const int d = digits[i] - '0';
    auto same = SameBlock(canvas, x + 25 * int(i), y, DigitSheet->Canvas(),
                          Rect(25 * d, 0, 25 * d + 25, 37));
    if (!same) return same << " (digit " << i + 1 << " of \"" << digits << "\")";
  }
  return ::testing::AssertionSuccess();
}

// The panel is 25 pixels wide per digit of the value, and the 125-pixel image holds the first
// five. For example, 480 gives width 75 at left 87, 123456 gives width 150 showing "12345", and
// negative values show "0".
TEST_F(PanelTest, ScoreIsCentredDigitByDigit) {
  struct Case {
    std::int32_t value;
    const char* shown;  // what the 125-pixel image can hold
    int width, left;    // full layout; compact is 30 further left
  };
  const Case cases[] = {
      {-35, "0", 25, 112},        {INT_MIN, "0", 25, 112},    {0, "0", 25, 112},
      {7, "7", 25, 112},          {20, "20", 50, 99},         {480, "480", 75, 87},
      {1234, "1234", 100, 74},    {99999, "99999", 125, 62},  {90817, "90817", 125, 62},
      {123456, "12345", 150, 50}, {INT_MAX, "21474", 250, 0},
  };
  for (int shift : {0, 30})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(c.value) + " shifted " + std::to_string(shift));
      // A horizontal shift of 30 moves the panel 30 pixels left without changing its width or the
      // digits.
      LayoutShiftX = shift;
      ShowScore(c.value);
      EXPECT_EQ(PWynik->Width(), c.width);
      EXPECT_EQ(PWynik->Left(), c.left - shift);
      EXPECT_EQ(ImWynik->Width(), 125);
      EXPECT_TRUE(ShowsDigits(ImWynik->Canvas(), 0, 0, c.shown));
    }
}

// The second call checks that a panel already shown stays visible.
TEST_F(PanelTest, FirstScoreShowsThePanel) {
  PWynik->Hide();
  ASSERT_FALSE(PWynik->Visible());
  ShowScore(0);
  EXPECT_TRUE(PWynik->Visible());
  ShowScore(20);
  EXPECT_TRUE(PWynik->Visible());
}

// The image is not cleared between scores, so "480" over "12345" leaves "48045". Only the panel's
// width of 75 keeps the stale digits off screen.
TEST_F(PanelTest, ShorterScoreKeepsOldDigitsButThePanelHidesThem) {
  ShowScore(12345);
  ShowScore(480);
  EXPECT_TRUE(ShowsDigits(ImWynik->Canvas(), 0, 0, "48045"));

  TBitmap window;
  // Pending paints are processed before the grab, or the window would not yet show the new score.
  Application.ProcessMessages();
  Windows().form->Grab(window);
  const int left = kScoreAt.X + 87;
  EXPECT_TRUE(ShowsDigits(window.Canvas(), left, kScoreAt.Y, "480"));
  // Right of the 75-pixel panel the background shows, not the old "45".
  EXPECT_TRUE(SameBlock(window.Canvas(), left + 75, kScoreAt.Y, ImTlo->Canvas(),
                        Rect(left + 75, kScoreAt.Y, left + 125, kScoreAt.Y + 37)));
}

// --- Gauge -----------------------------------------------------------------------

enum Band { Green, Yellow, Red };

// Each band is recognised by the channels that must lead the rest by a margin, so it does not
// depend on exact shades.
bool LooksLike(Band band, TColor c) {
  const int r = RedOf(c), g = GreenOf(c), b = BlueOf(c);
  switch (band) {
    case Green:
      return g > r + 30 && g > b + 30;
    case Yellow:
      return r > b + 60 && g > b + 60;
    case Red:
      return r > g + 60 && r > b + 60;
  }
  return false;
}

// Each tick fills an 8-row cell whose top is 376 - 8·tick in the full layout, so tick 1 is at 368
// and tick 34 at 104. Ticks 1 to 12 are green, 13 to 24 yellow and 25 to 34 red. Shifts move the
// cell left and up.
TEST_F(PanelTest, GaugeStepFillsOnlyItsCell) {
  struct Case {
    int tick, top;  // full layout
    Band band;
    TRect source;
  };
  const Case cases[] = {
      {1, 368, Green, Rect(0, 17, 6, 24)},  {12, 280, Green, Rect(0, 17, 6, 24)},
      {13, 272, Yellow, Rect(0, 9, 6, 16)}, {24, 184, Yellow, Rect(0, 9, 6, 16)},
      {25, 176, Red, Rect(0, 0, 6, 8)},     {34, 104, Red, Rect(0, 0, 6, 8)},
  };
  struct Layout {
    int sx, sy;
  };
  for (Layout layout : {Layout{0, 0}, Layout{30, 44}})
    for (const Case& c : cases) {
      SCOPED_TRACE("tick " + std::to_string(c.tick) + " shift " + std::to_string(layout.sx));
      LayoutShiftX = layout.sx;
      LayoutShiftY = layout.sy;
      DrawGaugeEmpty();
      const TRect around = Rect(150, 40, 230, 420);
      const auto before = Pixels(ImTlo->Canvas(), around);
      DrawGaugeStep(c.tick);
      const auto after = Pixels(ImTlo->Canvas(), around);

      const TRect cell = Rect(GaugeSlot.Left - layout.sx, c.top - layout.sy,
                              GaugeSlot.Right - layout.sx, c.top - layout.sy + 8);
      TBitmap expected(6, 8);
      expected.Canvas().CopyRect(Rect(0, 0, 6, 8), GaugeBands->Canvas(), c.source);
      EXPECT_TRUE(
          SameBlock(ImTlo->Canvas(), cell.Left, cell.Top, expected.Canvas(), Rect(0, 0, 6, 8)));
      for (int y = cell.Top; y < cell.Bottom; ++y)
        for (int x = cell.Left; x < cell.Right; ++x)
          EXPECT_TRUE(LooksLike(c.band, ImTlo->Canvas().Pixel(x, y))) << x << "," << y;
      // Every pixel of the 80 x 380 surround outside the cell must be unchanged, so a step may not
      // bleed into its neighbours.
      for (int y = around.Top; y < around.Bottom; ++y)
        for (int x = around.Left; x < around.Right; ++x) {
          if (x >= cell.Left && x < cell.Right && y >= cell.Top && y < cell.Bottom) continue;
          const std::size_t i = std::size_t((y - around.Top) * around.Width() + x - around.Left);
          ASSERT_EQ(after[i], before[i]) << "outside the cell at " << x << "," << y;
        }
    }
}

TEST_F(PanelTest, GaugeEmptyCoversTheWholeColumn) {
  struct Layout {
    int sx, sy;
  };
  for (Layout layout : {Layout{0, 0}, Layout{30, 44}}) {
    LayoutShiftX = layout.sx;
    LayoutShiftY = layout.sy;
    // 34 cells of 8 rows fill rows 104 to 375, exactly the 272 rows of the empty gauge picture.
    // Each row is checked against that picture's row y-104.
    for (int tick = 1; tick <= 34; ++tick) DrawGaugeStep(tick);
    // Full: cells 1 to 34 stack up from row 375 to row 104 without a gap.
    for (int y = 104; y <= 375; ++y)
      EXPECT_NE(ImTlo->Canvas().Pixel(194 - layout.sx, y - layout.sy),
                GaugeBack->Canvas().Pixel(2, y - 104))
          << "row " << y << " not filled";
    // Emptying must restore the whole column, wherever the layout shift puts it.
    DrawGaugeEmpty();
    EXPECT_TRUE(SameBlock(ImTlo->Canvas(), GaugeSlot.Left - layout.sx, GaugeSlot.Top - layout.sy,
                          GaugeBack->Canvas(), Rect(0, 0, 6, 272)));
  }
}

// --- Queue -----------------------------------------------------------------------

::testing::AssertionResult ShowsQueue(const TCanvas& canvas, int x, int y, TPieceQueue q) {
  // The slots are the three white squares of the queue picture, and piece code N is sheet frame
  // N-1.
  struct Slot {
    TPieceCode piece;
    int x, y;
  };
  for (Slot s : {Slot{q.NextLeft, 5, 11}, Slot{q.NextRight, 57, 11}, Slot{q.Current, 31, 62}}) {
    auto same = SameBlock(canvas, x + s.x, y + s.y, PieceSheet->Canvas(),
                          Rect(45 * (s.piece - 1), 0, 45 * s.piece, 45));
    if (!same) return same << " (slot at " << s.x << "," << s.y << ")";
  }
  return ::testing::AssertionSuccess();
}

TEST_F(PanelTest, QueueFillsTheThreeSquaresOnly) {
  const auto panel = Picture("Kolejne", 110, 115);
  EXPECT_TRUE(SameBlock(ImKolejne->Canvas(), 0, 0, panel->Canvas(), Rect(0, 0, 110, 115)));

  // ResetDrawing left the plain queue picture, so DrawQueue may change only the three 45 x 45
  // slots.
  Game.Queue = {pcBendLeftTop, pcVertical, pcBendTopRight};
  DrawQueue();
  EXPECT_TRUE(ShowsQueue(ImKolejne->Canvas(), 0, 0, Game.Queue));
  for (int y = 0; y < 115; ++y)
    for (int x = 0; x < 110; ++x) {
      const bool inSlot = [&] {
        for (TPoint s : {TPoint{5, 11}, TPoint{57, 11}, TPoint{31, 62}})
          if (x >= s.X && x < s.X + 45 && y >= s.Y && y < s.Y + 45) return true;
        return false;
      }();
      if (!inSlot) {
        ASSERT_EQ(ImKolejne->Canvas().Pixel(x, y), panel->Canvas().Pixel(x, y));
      }
    }

  // The grab checks that the window shows the same pieces at the queue's place.
  TBitmap window;
  Application.ProcessMessages();
  Windows().form->Grab(window);
  EXPECT_TRUE(ShowsQueue(window.Canvas(), kQueueAt.X, kQueueAt.Y, Game.Queue));
}

TEST_F(PanelTest, AdvancedQueueMovesPiecesAlong) {
  // The redraw hook is set so each advance is drawn, and cleared at the end so it does not reach
  // later tests.
  GameOutputs.DrawQueue = DrawQueue;
  Game.Queue = {pcCross, pcHorizontal, pcBendLeftBottom};
  DrawQueue();
  for (int i = 0; i < 5; ++i) {
    // After each advance, the old right piece must sit in the lower slot and the old left piece in
    // the right slot.
    const TPieceQueue old = Game.Queue;
    AdvanceQueue();
    SCOPED_TRACE("advance " + std::to_string(i));
    EXPECT_TRUE(SameBlock(ImKolejne->Canvas(), 31, 62, PieceSheet->Canvas(),
                          Rect(45 * (old.NextRight - 1), 0, 45 * old.NextRight, 45)));
    EXPECT_TRUE(SameBlock(ImKolejne->Canvas(), 57, 11, PieceSheet->Canvas(),
                          Rect(45 * (old.NextLeft - 1), 0, 45 * old.NextLeft, 45)));
    EXPECT_TRUE(ShowsQueue(ImKolejne->Canvas(), 0, 0, Game.Queue));
  }
  GameOutputs.DrawQueue = nullptr;
}

// DrawQueuePanel repaints the whole panel, so pieces drawn before it disappear.
TEST_F(PanelTest, QueuePanelRestoresTheEmptySquares) {
  Game.Queue = {pcCross, pcCross, pcCross};
  DrawQueue();
  DrawQueuePanel();
  const auto panel = Picture("Kolejne", 110, 115);
  EXPECT_TRUE(SameBlock(ImKolejne->Canvas(), 0, 0, panel->Canvas(), Rect(0, 0, 110, 115)));
}

}  // namespace
