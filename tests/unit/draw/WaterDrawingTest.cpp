// The water run through one cell, read back strip by strip at every pumping of
// events on the virtual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "DrawWindows.h"

namespace {

constexpr int kCell = 45;

struct Box {
  int x0, y0, x1, y1;  // inclusive
  bool Contains(int x, int y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};
constexpr Box kCentre{14, 15, 26, 27};

TPoint Corner(int c, int r) {
  return {(c - 1) * BoardPitch, (r - 1) * BoardPitch};
}

// What the board showed at one pumping of events.
struct Frame {
  std::int64_t time;
  std::vector<TColor> cell;  // the 45 x 45 square at P
};

// A timer of 1 ms ticks once at every pumping that follows a wait, so its ticks
// mark the pumpings of the run.
class PumpRecorder {
 public:
  explicit PumpRecorder(TPoint corner) : corner_(corner) {
    timer_.SetEnabled(false);
    timer_.SetInterval(1);
    timer_.OnTimer = [this] {
      frames_.push_back({ClockNow(), Pixels(ImPlansza->Canvas(), Square())});
    };
  }
  ~PumpRecorder() { timer_.SetEnabled(false); }

  // Runs the animation and returns the virtual time it took.
  std::int64_t Run(int c, int r, TPieceCode piece, TDirection entry) {
    timer_.SetEnabled(true);
    Sleep(1);  // the first strip's pumping then finds the timer due
    const std::int64_t start = ClockNow();
    AnimateWater(c, r, piece, entry);
    const std::int64_t taken = ClockNow() - start;
    timer_.SetEnabled(false);
    return taken;
  }

  const std::vector<Frame>& Frames() const { return frames_; }
  TRect Square() const { return Rect(corner_.X, corner_.Y, corner_.X + kCell, corner_.Y + kCell); }

 private:
  TPoint corner_;
  TTimer timer_;
  std::vector<Frame> frames_;
};

// Water pixels of a frame: whatever is no longer the magenta laid under it.
PixelSet WaterOf(const std::vector<TColor>& cell) {
  PixelSet set;
  for (int y = 0; y < kCell; ++y)
    for (int x = 0; x < kCell; ++x)
      if (cell[std::size_t(y * kCell + x)] != clMagenta) set.insert({x, y});
  return set;
}

PixelSet SetOf(Box b) {
  PixelSet set;
  AddBox(set, b.x0, b.y0, b.x1, b.y1);
  return set;
}

PixelSet Minus(const PixelSet& a, const PixelSet& b) {
  PixelSet out;
  std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::inserter(out, out.end()));
  return out;
}

std::optional<Box> BoundsOf(const PixelSet& set) {
  if (set.empty()) return std::nullopt;
  Box b{1000, 1000, -1, -1};
  for (auto [x, y] : set) {
    b.x0 = std::min(b.x0, x), b.x1 = std::max(b.x1, x);
    b.y0 = std::min(b.y0, y), b.y1 = std::max(b.y1, y);
  }
  return b;
}

// The water of one leg at one pumping: a solid bar inside the leg's box, as
// thick as the pipe, starting at the side it flows from.
::testing::AssertionResult IsBarFrom(const PixelSet& set, Box leg, TDirection flow) {
  const auto b = BoundsOf(set);
  if (!b) return ::testing::AssertionFailure() << "no water";
  if (SetOf(*b) != set) return ::testing::AssertionFailure() << "not solid: " << Describe(set);
  if (b->x0 < leg.x0 || b->x1 > leg.x1 || b->y0 < leg.y0 || b->y1 > leg.y1)
    return ::testing::AssertionFailure() << "outside its leg: " << Describe(set);
  const bool horizontal = flow == dirRight || flow == dirLeft;
  const bool fullThickness =
      horizontal ? b->y0 == leg.y0 && b->y1 == leg.y1 : b->x0 == leg.x0 && b->x1 == leg.x1;
  const bool fromStart = flow == dirRight  ? b->x0 == leg.x0
                         : flow == dirLeft ? b->x1 == leg.x1
                         : flow == dirDown ? b->y0 == leg.y0
                                           : b->y1 == leg.y1;
  if (!fullThickness || !fromStart)
    return ::testing::AssertionFailure() << "not a bar from the inflow side: " << Describe(set);
  return ::testing::AssertionSuccess();
}

struct WaterCase {
  const char* name;
  TPieceCode laid, fixed;
  TDirection entry;
  Box entryLeg;
  std::optional<Box> exitLeg;
  TDirection exitFlow;
  int pumps;
  int delays;  // in WaterStepDelay
  // The pause before the exit leg: three delays after a closing strip that
  // ends the entry leg, four when its last step is followed by the long wait.
  int pause = 0;
};

constexpr Box kAcross{2, 15, 40, 27};
constexpr Box kDownwards{14, 3, 26, 41};

// Legs as the pipe geometry gives them: a leg from the left edge reaches column
// 26, from the right column 16, from the bottom row 18; the top entry of bend 5
// stops at row 25, of bend 7 at row 27. Exit legs run from the centre square to
// the cell's edge (column 2 or 40, row 3 or 41).
// clang-format off
const WaterCase kCases[] = {
    // name, laid and fixed piece, entry, entry leg, exit leg, exit flow, pumpings, delays, pause
    {"CrossRight", pcCross, pcFixedCross, dirRight, kAcross, {}, 0, 13, 13},
    {"CrossLeft", pcCross, pcFixedCross, dirLeft, kAcross, {}, 0, 13, 13},
    {"CrossDown", pcCross, pcFixedCross, dirDown, kDownwards, {}, 0, 13, 13},
    {"CrossUp", pcCross, pcFixedCross, dirUp, kDownwards, {}, 0, 13, 13},
    {"HorizontalRight", pcHorizontal, pcFixedHorizontal, dirRight, kAcross, {}, 0, 13, 13},
    {"HorizontalLeft", pcHorizontal, pcFixedHorizontal, dirLeft, kAcross, {}, 0, 13, 13},
    {"VerticalDown", pcVertical, pcFixedVertical, dirDown, kDownwards, {}, 0, 13, 13},
    {"VerticalUp", pcVertical, pcFixedVertical, dirUp, kDownwards, {}, 0, 13, 13},
    {"Bend4Right", pcBendLeftBottom,  pcFixedBendLeftBottom,  dirRight, {2, 15, 26, 27},  Box{14, 28, 26, 41}, dirDown,  14, 15, 3},
    {"Bend4Up",    pcBendLeftBottom,  pcFixedBendLeftBottom,  dirUp,    {14, 18, 26, 41}, Box{2, 15, 13, 27},  dirLeft,  12, 15, 4},
    {"Bend5Right", pcBendLeftTop,     pcFixedBendLeftTop,     dirRight, {2, 15, 26, 27},  Box{14, 3, 26, 14},  dirUp,    13, 15, 3},
    {"Bend5Down",  pcBendLeftTop,     pcFixedBendLeftTop,     dirDown,  {14, 3, 26, 25},  Box{2, 15, 13, 27},  dirLeft,  12, 14, 3},
    {"Bend6Up",    pcBendBottomRight, pcFixedBendBottomRight, dirUp,    {14, 18, 26, 41}, Box{27, 15, 40, 27}, dirRight, 13, 15, 4},
    {"Bend6Left",  pcBendBottomRight, pcFixedBendBottomRight, dirLeft,  {16, 15, 40, 27}, Box{14, 28, 26, 41}, dirDown,  14, 15, 3},
    {"Bend7Down",  pcBendTopRight,    pcFixedBendTopRight,    dirDown,  {14, 3, 26, 27},  Box{27, 15, 40, 27}, dirRight, 14, 15, 3},
    {"Bend7Left",  pcBendTopRight,    pcFixedBendTopRight,    dirLeft,  {16, 15, 40, 27}, Box{14, 3, 26, 14},  dirUp,    13, 15, 3},
};
// clang-format on

// Where each shape's centre patch lies in the "Zalamania" strip: the cross's
// 13 columns are copied whole, each bend's 12 columns stretched to 13.
TRect PatchInStrip(TPieceCode laid) {
  switch (laid) {
    case pcCross:
      return Rect(0, 0, 13, 13);
    case pcBendLeftBottom:
      return Rect(14, 0, 26, 13);
    case pcBendLeftTop:
      return Rect(27, 0, 39, 13);
    case pcBendBottomRight:
      return Rect(40, 0, 52, 13);
    case pcBendTopRight:
      return Rect(53, 0, 65, 13);
  }
  ADD_FAILURE() << "no patch for piece " << int(laid);
  return Rect(0, 0, 0, 0);
}

// The centre patch as the stretching copy makes it from the strip.
std::unique_ptr<TBitmap> ExpectedPatch(TPieceCode laid) {
  auto patch = std::make_unique<TBitmap>(13, 13);
  patch->Canvas().CopyRect(Rect(0, 0, 13, 13), WaterBends->Canvas(), PatchInStrip(laid));
  return patch;
}

::testing::AssertionResult ShowsPatch(const std::vector<TColor>& cell, TPieceCode laid) {
  const auto patch = ExpectedPatch(laid);
  for (int y = 0; y < 13; ++y)
    for (int x = 0; x < 13; ++x)
      if (cell[std::size_t((15 + y) * kCell + 14 + x)] != patch->Canvas().Pixel(x, y))
        return ::testing::AssertionFailure()
               << "patch differs at (" << 14 + x << ", " << 15 + y << ")";
  return ::testing::AssertionSuccess();
}

class WaterTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetDrawing(); }

  // Lays the piece, then covers its square in magenta, a colour the water
  // never has, so that every pixel the run writes shows.
  void LayUnderMagenta(int c, int r, TPieceCode piece) {
    if (piece >= pcFixedCross)
      DrawFixedPiece(c, r, piece);
    else
      DrawPiece(c, r, piece);
    const TPoint p = Corner(c, r);
    TCanvas& canvas = ImPlansza->Canvas();
    canvas.Brush.Color = clMagenta;
    canvas.Brush.Style = bsSolid;
    canvas.FillRect(Rect(p.X, p.Y, p.X + kCell, p.Y + kCell));
  }

  static TRect Surround(TPoint p) {
    return Rect(p.X - 3, p.Y - 3, p.X + kCell + 3, p.Y + kCell + 3);
  }
};

TEST_F(WaterTest, WaterBitmapsNeverMagenta) {
  for (const TBitmap* water : {WaterHorizontal.get(), WaterVertical.get(), WaterBends.get()})
    for (TColor c : Pixels(water->Canvas(), Rect(0, 0, water->Width(), water->Height())))
      ASSERT_NE(c, clMagenta);
}

TEST_F(WaterTest, EveryPieceAndEntryRunsItsStripsInOrder) {
  const int d = WaterStepDelay;
  for (const WaterCase& w : kCases)
    for (TPieceCode piece : {w.laid, w.fixed}) {
      SCOPED_TRACE(std::string(w.name) + (piece == w.fixed ? " fixed" : " laid"));
      const int c = 6, r = 5;
      const TPoint p = Corner(c, r);
      LayUnderMagenta(c, r, piece);
      const auto before = Pixels(ImPlansza->Canvas(), Surround(p));

      PumpRecorder recorder(p);
      const std::int64_t taken = recorder.Run(c, r, piece, w.entry);
      const auto& frames = recorder.Frames();

      EXPECT_EQ(taken, std::int64_t(w.delays) * d);
      ASSERT_EQ(int(frames.size()), w.pumps);

      // Whole run: exactly the legs and, for a bend, the centre square.
      const auto last = Pixels(ImPlansza->Canvas(), recorder.Square());
      PixelSet expected = SetOf(w.entryLeg);
      if (w.exitLeg) {
        const PixelSet exit = SetOf(*w.exitLeg);
        const PixelSet centre = SetOf(kCentre);
        expected.insert(exit.begin(), exit.end());
        expected.insert(centre.begin(), centre.end());
      }
      EXPECT_EQ(WaterOf(last), expected) << Describe(WaterOf(last)) << " vs " << Describe(expected);
      if (w.laid == pcCross || w.exitLeg) {
        EXPECT_TRUE(ShowsPatch(last, w.laid));
      }

      // Nothing around the square changed.
      auto after = Pixels(ImPlansza->Canvas(), Surround(p));
      const TRect s = Surround(p);
      for (int y = s.Top; y < s.Bottom; ++y)
        for (int x = s.Left; x < s.Right; ++x) {
          if (x >= p.X && x < p.X + kCell && y >= p.Y && y < p.Y + kCell) continue;
          const std::size_t i = std::size_t((y - s.Top) * s.Width() + (x - s.Left));
          ASSERT_EQ(after[i], before[i]) << "outside the cell at " << x << ", " << y;
        }

      // Strip by strip: the entry leg grows from the inflow side one strip per
      // pumping; after the long pause the patch is in and the exit leg grows.
      const PixelSet entryAndCentre = [&] {
        PixelSet s = SetOf(w.entryLeg);
        const PixelSet centre = SetOf(kCentre);
        s.insert(centre.begin(), centre.end());
        return s;
      }();
      std::size_t previous = 0;
      bool inExit = false;
      for (std::size_t k = 0; k < frames.size(); ++k) {
        SCOPED_TRACE("pumping " + std::to_string(k));
        const PixelSet water = WaterOf(frames[k].cell);
        const std::int64_t gap = k == 0 ? 0 : frames[k].time - frames[k - 1].time;
        const PixelSet exitPart = Minus(water, entryAndCentre);
        if (!inExit && !exitPart.empty()) {
          inExit = true;
          ASSERT_TRUE(w.exitLeg.has_value());
          EXPECT_EQ(gap, w.pause * d);
          EXPECT_EQ(WaterOf(frames[k - 1].cell), SetOf(w.entryLeg)) << "entry leg not whole";
          EXPECT_TRUE(ShowsPatch(frames[k].cell, w.laid));
          previous = 0;
        } else if (k > 0) {
          EXPECT_EQ(gap, d);
        }
        if (!inExit) {
          EXPECT_TRUE(IsBarFrom(water, w.entryLeg, w.entry));
          const std::size_t grown = water.size() - previous;
          EXPECT_TRUE(grown >= 13 && grown <= 39) << grown << " new pixels";
          previous = water.size();
        } else {
          EXPECT_TRUE(IsBarFrom(exitPart, *w.exitLeg, w.exitFlow));
          const std::size_t grown = exitPart.size() - previous;
          EXPECT_TRUE(grown >= 13 && grown <= 39) << grown << " new pixels";
          previous = exitPart.size();
        }
      }
      EXPECT_EQ(inExit, w.exitLeg.has_value());
    }
}

TEST_F(WaterTest, StraightStripsAreTheWaterBitmapsUnscaled) {
  const TPoint p = Corner(3, 9);
  LayUnderMagenta(3, 9, pcCross);
  AnimateWater(3, 9, pcHorizontal, dirRight);
  for (int x = 2; x <= 38; x += 3)
    EXPECT_TRUE(SameBlock(ImPlansza->Canvas(), p.X + x, p.Y + 15, WaterHorizontal->Canvas(),
                          Rect(0, 0, 3, 13)));
  AnimateWater(3, 9, pcVertical, dirUp);
  for (int y = 3; y <= 39; y += 3)
    EXPECT_TRUE(SameBlock(ImPlansza->Canvas(), p.X + 14, p.Y + y, WaterVertical->Canvas(),
                          Rect(0, 0, 13, 3)));
}

TEST_F(WaterTest, CrossPassedTwiceShowsBothStripsAndThePatch) {
  const int c = 13, r = 11;  // the corner cell: nothing may spill past the image
  const TPoint p = Corner(c, r);
  LayUnderMagenta(c, r, pcCross);

  AnimateWater(c, r, pcCross, dirRight);
  auto cell = Pixels(ImPlansza->Canvas(), Rect(p.X, p.Y, p.X + kCell, p.Y + kCell));
  EXPECT_EQ(WaterOf(cell), SetOf(kAcross));
  EXPECT_TRUE(ShowsPatch(cell, pcCross));

  const std::int64_t start = ClockNow();
  AnimateWater(c, r, pcFixedCross, dirUp);
  EXPECT_EQ(ClockNow() - start, 13 * WaterStepDelay);
  cell = Pixels(ImPlansza->Canvas(), Rect(p.X, p.Y, p.X + kCell, p.Y + kCell));
  PixelSet both = SetOf(kAcross);
  const PixelSet down = SetOf(kDownwards);
  both.insert(down.begin(), down.end());
  EXPECT_EQ(WaterOf(cell), both);
  EXPECT_TRUE(ShowsPatch(cell, pcCross));
}

TEST_F(WaterTest, StepDelayPacesTheRun) {
  for (int d : {0, 7, 50}) {
    WaterStepDelay = d;
    std::int64_t start = ClockNow();
    AnimateWater(4, 4, pcBendLeftTop, dirDown);
    EXPECT_EQ(ClockNow() - start, 14 * d);
    start = ClockNow();
    AnimateWater(4, 4, pcFixedBendTopRight, dirLeft);
    EXPECT_EQ(ClockNow() - start, 15 * d);
  }
}

// Work done at the pumpings (drawing, a player's clicks) comes out of the waits,
// so a straight cell still takes 13 steps; a long hold (a dialog opened from a
// label) is not made up afterwards by shorter steps.
TEST_F(WaterTest, WorkBetweenStripsComesOutOfTheWaits) {
  WaterStepDelay = 50;
  struct Case {
    const char* what;
    std::vector<std::int64_t> holds;  // ms of work at successive pumpings
    std::int64_t taken;
  };
  const Case cases[] = {
      {"no work", {}, 650},
      {"8 ms at each of five pumpings", {8, 8, 8, 8, 8}, 650},
      {"a hold of 120 ms, made up within the cell", {0, 120}, 650},
      {"a hold of 400 ms, the run goes on from there", {0, 400}, 650 + 400},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    std::size_t pumping = 0;
    TTimer work;
    work.SetInterval(1);
    work.OnTimer = [&] {
      if (pumping < k.holds.size()) Sleep(static_cast<std::int32_t>(k.holds[pumping]));
      ++pumping;
    };
    Sleep(1);
    const std::int64_t start = ClockNow();
    AnimateWater(5, 5, pcHorizontal, dirRight);
    work.SetEnabled(false);
    EXPECT_EQ(ClockNow() - start, k.taken);
  }
}

TEST_F(WaterTest, ClickDuringTheRunLaysItsPieceAtOnce) {
  const int c = 8, r = 6;
  const TPoint p = Corner(c, r);
  LayUnderMagenta(c, r, pcHorizontal);
  const TPoint other = Corner(2, 3);
  const std::int64_t start = ClockNow();
  std::int64_t laidAt = -1;
  std::unique_ptr<TBitmap> shown;

  ScheduleAt(120, [&] {
    laidAt = ClockNow() - start;
    DrawPiece(2, 3, pcBendTopRight);
  });
  ScheduleAt(300, [&] {
    shown = std::make_unique<TBitmap>();
    Windows().form->Grab(*shown);
  });
  AnimateWater(c, r, pcHorizontal, dirLeft);

  // Laid at the first pumping after its time, well before the run's end.
  EXPECT_EQ(laidAt, 150);
  ASSERT_TRUE(shown);
  EXPECT_TRUE(SameBlock(shown->Canvas(), kBoardAt.X + other.X, kBoardAt.Y + other.Y,
                        PieceSheet->Canvas(), Rect(45 * 6, 0, 45 * 7, 45)))
      << "the new piece is on screen while the water still runs";
  EXPECT_TRUE(SameBlock(ImPlansza->Canvas(), other.X, other.Y, PieceSheet->Canvas(),
                        Rect(45 * 6, 0, 45 * 7, 45)));
  const auto cell = Pixels(ImPlansza->Canvas(), Rect(p.X, p.Y, p.X + kCell, p.Y + kCell));
  EXPECT_EQ(WaterOf(cell), SetOf(kAcross)) << "the animated cell keeps its run";
}

}  // namespace
