// The main window fitted to the work area: the full layout, the compact one for
// a work area exactly 800 wide, and what the composed window shows.
#include "GameWindows.h"

namespace {

class LayoutTest : public GameWindows {};

struct PanelCase {
  int width, height;
  bool compact;
  int left, top;
};

TEST_F(LayoutTest, PanelIsCentredAndTheCompactLayoutNeedsExactly800) {
  const PanelCase cases[] = {
      {800, 572, true, 0, 3},      {800, 573, true, 0, 3},      {800, 575, true, 0, 5},
      {1024, 738, false, 82, 54},  {1024, 739, false, 82, 54},  {1024, 741, false, 82, 56},
      {799, 600, false, -30, -15}, {801, 600, false, -30, -15},
  };
  for (const PanelCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    Start(c.width, c.height);
    EXPECT_EQ(FGlowny->Left(), 0);
    EXPECT_EQ(FGlowny->Width(), c.width);
    EXPECT_EQ(FGlowny->Height(), c.height);
    EXPECT_EQ(FGlowny->ImTloBig.Width(), c.width);
    EXPECT_EQ(FGlowny->ImTloBig.Height(), c.height);
    EXPECT_EQ(FGlowny->PTlo.Left(), c.left);
    EXPECT_EQ(FGlowny->PTlo.Top(), c.top);
    EXPECT_EQ(FGlowny->PTlo.Width(), c.compact ? 800 : 860);
    EXPECT_EQ(FGlowny->PTlo.Height(), c.compact ? 572 : 630);
    EXPECT_EQ(LayoutShiftX, c.compact ? 30 : 0);
    EXPECT_EQ(LayoutShiftY, c.compact ? 44 : 0);
    Application.DestroyForms();
  }
}

TEST_F(LayoutTest, WindowFollowsTheWorkAreaOrigin) {
  SetWorkAreaOverride(Rect(40, 25, 1064, 793));
  CreateGameForms();
  FGlowny->Show();
  Pump();
  EXPECT_EQ(FGlowny->Left(), 40);
  EXPECT_EQ(FGlowny->Top(), 25);
  EXPECT_EQ(FGlowny->PTlo.Left(), 82);
  EXPECT_EQ(FGlowny->PTlo.Top(), 69);
}

struct PlaceCase {
  const char* name;
  int fullLeft, fullTop, compactLeft, compactTop;
};

// The compact places of LPomoc (left), PWynik and PPlansza (tops) are not the
// full ones less the shifts.
const PlaceCase kPlaces[] = {
    {"LClose", 748, 48, 718, 4},    {"LMinimize", 731, 48, 701, 4},   {"LPomoc", 716, 48, 684, 4},
    {"LNowaGra", 91, 104, 61, 60},  {"LStatystyka", 91, 127, 61, 83}, {"LAbout", 91, 156, 61, 112},
    {"PPlansza", 217, 83, 187, 40}, {"PKolejne", 67, 270, 37, 226},
};

TControl& ControlNamed(const std::string& name) {
  TFGlowny& f = *FGlowny;
  if (name == "LClose") return f.LClose;
  if (name == "LMinimize") return f.LMinimize;
  if (name == "LPomoc") return f.LPomoc;
  if (name == "LNowaGra") return f.LNowaGra;
  if (name == "LStatystyka") return f.LStatystyka;
  if (name == "LAbout") return f.LAbout;
  if (name == "PPlansza") return f.PPlansza;
  return f.PKolejne;
}

TEST_F(LayoutTest, ControlsTakeTheirFullOrCompactPlaces) {
  for (const bool compact : {false, true}) {
    SCOPED_TRACE(compact ? "compact" : "full");
    Start(compact ? 800 : 1024, 600);
    for (const PlaceCase& p : kPlaces) {
      SCOPED_TRACE(p.name);
      const TControl& control = ControlNamed(p.name);
      EXPECT_EQ(control.Left(), compact ? p.compactLeft : p.fullLeft);
      EXPECT_EQ(control.Top(), compact ? p.compactTop : p.fullTop);
    }
    EXPECT_EQ(FGlowny->PWynik.Top(), compact ? 157 : 200);
    EXPECT_FALSE(FGlowny->PWynik.Visible());
    // The score display puts PWynik sideways by the shift once it shows a score.
    Click(FGlowny->LNowaGra);
    EXPECT_TRUE(FGlowny->PWynik.Visible());
    EXPECT_EQ(FGlowny->PWynik.Left(), 62 + 50 - (compact ? 30 : 0));
    EXPECT_EQ(FGlowny->PWynik.Top(), compact ? 157 : 200);
    Application.DestroyForms();
  }
}

// The composed window: backdrop tiles around the panel, the background picture
// in the panel (shifted by 30, 43 in the compact layout), board and queue panel.
TEST_F(LayoutTest, WindowShowsBackdropBackgroundBoardAndQueuePanel) {
  const auto tile = Picture("TloBig", 100, 100);
  const auto background = Picture("TloRurmistrz", FullWidth, FullHeight);
  const auto board = Picture("Plansza", BoardWidth, BoardHeight);
  const auto queue = Picture("Kolejne", 110, 115);
  for (const bool compact : {false, true}) {
    SCOPED_TRACE(compact ? "compact" : "full");
    Start(compact ? 800 : 1024, compact ? 600 : 768);
    TBitmap shot;
    FGlowny->Grab(shot);
    ASSERT_EQ(shot.Width(), FGlowny->Width());
    const TControl& panel = FGlowny->PTlo;
    const int shiftX = compact ? 30 : 0, shiftY = compact ? 43 : 0;
    // Backdrop above the panel (and left of it in the full layout).
    EXPECT_TRUE(SameBlock(shot.Canvas(), 0, 0, tile->Canvas(), 0, 0, 100, panel.Top()));
    EXPECT_TRUE(SameBlock(shot.Canvas(), 700, 0, tile->Canvas(), 0, 0, 100, panel.Top()));
    if (!compact) {
      EXPECT_TRUE(SameBlock(shot.Canvas(), 0, 200, tile->Canvas(), 0, 0, panel.Left(), 100));
    }
    // The panel's title bar strip, clear of every control.
    EXPECT_TRUE(SameBlock(shot.Canvas(), panel.Left(), panel.Top(), background->Canvas(), shiftX,
                          shiftY, 400, 30));
    const TControl& p = FGlowny->PPlansza;
    EXPECT_TRUE(SameBlock(shot.Canvas(), panel.Left() + p.Left(), panel.Top() + p.Top(),
                          board->Canvas(), 0, 0, BoardWidth, BoardHeight));
    const TControl& k = FGlowny->PKolejne;
    EXPECT_TRUE(SameBlock(shot.Canvas(), panel.Left() + k.Left(), panel.Top() + k.Top(),
                          queue->Canvas(), 0, 0, 110, 115));
    Application.DestroyForms();
  }
}

}  // namespace
