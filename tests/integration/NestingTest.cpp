// Handlers that nest on the one thread: dialogs opened from the main window's
// labels while the countdown or the water runs, and the level ending under a
// dialog that is already open.
#include "GameWindows.h"

namespace {

class NestingTest : public GameWindows {
 protected:
  void StartLevel() {
    Start();
    Click(FGlowny->LNowaGra);
    BuildBoard({3, 5}, pcSourceRight, {7, 5}, pcOutletRight);
    for (int c = 4; c <= 6; ++c) LayPiece(c, 5, pcHorizontal);
  }
};

// The top ten left open: the countdown runs out under it, the water runs and the
// level completes; the open dialog turns into the level-complete view in place.
TEST_F(NestingTest, LevelEndsUnderTheOpenTopTenAndItsViewReplacesIt) {
  StartLevel();
  bool rankingSeen = false;
  WhenShown(*FStatystyka, [&] { rankingSeen = StatsMode == smRanking; });
  bool outcomeSeen = false;
  When([] { return StatsMode == smLevelDone && FStatystyka->Visible(); },
       [&] {
         outcomeSeen = true;
         EXPECT_FALSE(Game.GameActive);
         EXPECT_EQ(Game.PipeLength, 3);
         EXPECT_TRUE(FStatystyka->PNastepnyPoziom.Visible());
         EXPECT_TRUE(FStatystyka->IsModal());
         EXPECT_EQ(sounds_, std::vector<std::string>{"Komplet"});
         EXPECT_EQ(FStatystyka->Left(), FGlowny->PTlo.Left() + 350);
         // The level-complete texts, not the ranking's.
         EXPECT_GT(YellowPixels(FStatystyka->ImStatystyka.Canvas(), 50, 160, 150, 35), 0);
         EXPECT_EQ(YellowPixels(FStatystyka->ImStatystyka.Canvas(), 98, 25, 20, 4), 0);
         EXPECT_FALSE(FGlowny->LNowaGra.Enabled());
         Click(FStatystyka->LCloseStatystyka);
       });
  const std::int64_t opened = ClockNow();
  Click(FGlowny->LStatystyka);
  EXPECT_TRUE(rankingSeen);
  EXPECT_TRUE(outcomeSeen);
  EXPECT_GE(ClockNow() - opened, 71000);
  EXPECT_FALSE(FStatystyka->Visible());
  EXPECT_TRUE(FGlowny->LNowaGra.Enabled());
  EXPECT_EQ(Game.BankedScore, 60);
  EXPECT_TRUE(errors_.empty()) << errors_.front();
}

// The next level chosen from a view that replaced the top ten.
TEST_F(NestingTest, NextLevelFromTheReplacedViewGoesOn) {
  StartLevel();
  When([] { return StatsMode == smLevelDone && FStatystyka->Visible(); },
       [] { Click(FStatystyka->LNastepnyPoziom); });
  Click(FGlowny->LStatystyka);
  EXPECT_FALSE(FStatystyka->Visible());
  EXPECT_TRUE(Game.GameActive);
  EXPECT_TRUE(FGlowny->TCzas.Enabled());
  EXPECT_TRUE(FGlowny->LNowaGra.Enabled());
  EXPECT_TRUE(errors_.empty()) << errors_.front();
}

// A spill under the open about view: the game-over view replaces it.
TEST_F(NestingTest, SpillUnderTheOpenAboutViewShowsGameOver) {
  Start();
  Click(FGlowny->LNowaGra);
  BuildBoard({3, 5}, pcSourceRight, {7, 5}, pcOutletRight);
  bool outcomeSeen = false;
  When([] { return StatsMode == smGameOver && FStatystyka->Visible(); },
       [&] {
         outcomeSeen = true;
         EXPECT_FALSE(FStatystyka->PPseudoGracza.Visible());
         EXPECT_FALSE(FStatystyka->PNastepnyPoziom.Visible());
         EXPECT_EQ(sounds_, std::vector<std::string>{"Zrzarte"});
         Click(FStatystyka->LCloseStatystyka);
       });
  Click(FGlowny->LAbout);
  EXPECT_TRUE(outcomeSeen);
  EXPECT_FALSE(FStatystyka->Visible());
  EXPECT_TRUE(FGlowny->LNowaGra.Enabled());
  EXPECT_TRUE(errors_.empty()) << errors_.front();
}

// A label opens a dialog inside the water run; the water waits until it closes
// and then runs on to the level's end.
TEST_F(NestingTest, DialogOpenedInsideTheWaterRunHoldsTheWater) {
  StartLevel();
  PressCell(3, 5);
  When([] { return Board.Cell(4, 5).Locked == 1; }, [] { Click(FGlowny->LAbout); });
  std::int32_t lengthWhenOpened = -1;
  WhenShown(*FStatystyka, [&] {
    EXPECT_EQ(StatsMode, smAbout);
    EXPECT_TRUE(Game.WaterFlowing);
    EXPECT_TRUE(Game.GameActive);
    lengthWhenOpened = Game.PipeLength;
    ScheduleAt(5000, [&] {
      EXPECT_EQ(Game.PipeLength, lengthWhenOpened) << "the water waits";
      Click(FStatystyka->LCloseStatystyka);
    });
  });
  bool outcomeSeen = false;
  When([] { return StatsMode == smLevelDone && FStatystyka->Visible(); },
       [&] {
         outcomeSeen = true;
         Click(FStatystyka->LCloseStatystyka);
       });
  AdvanceClock(1000);
  EXPECT_EQ(lengthWhenOpened, 1);
  EXPECT_TRUE(outcomeSeen);
  EXPECT_EQ(Game.PipeLength, 3);
  EXPECT_TRUE(FGlowny->LNowaGra.Enabled());
  EXPECT_TRUE(errors_.empty()) << errors_.front();
}

// The help window left open through a whole level: the level's own dialog
// opens over it.
TEST_F(NestingTest, LevelEndsUnderTheOpenHelpWindow) {
  StartLevel();
  bool outcomeSeen = false;
  When([] { return FStatystyka->Visible(); },
       [&] {
         outcomeSeen = true;
         EXPECT_EQ(StatsMode, smLevelDone);
         EXPECT_TRUE(FPomoc->Visible());
         Click(FStatystyka->LCloseStatystyka);
         Click(FPomoc->LZamknij);
       });
  Click(FGlowny->LPomoc);
  EXPECT_TRUE(outcomeSeen);
  EXPECT_FALSE(FPomoc->Visible());
  EXPECT_TRUE(FGlowny->LNowaGra.Enabled());
  EXPECT_TRUE(errors_.empty()) << errors_.front();
}

// A new game asked for while the water runs is refused.
TEST_F(NestingTest, NewGameDuringTheWaterRunIsRefused) {
  Start();
  Click(FGlowny->LNowaGra);
  BuildBoard({3, 5}, pcSourceRight, {7, 5}, pcOutletRight);
  for (int c = 4; c <= 6; ++c) LayPiece(c, 5, pcHorizontal);
  WhenShown(*FStatystyka, [] { Click(FStatystyka->LNastepnyPoziom); });
  PressCell(3, 5);
  AdvanceClock(1000);
  ASSERT_TRUE(FGlowny->LNowaGra.Enabled());
  // Second level: the label is live; the water is armed, then running.
  const TPosition source = Game.WaterHead;
  PressCell(source.Column, source.Row);
  Click(FGlowny->LNowaGra);
  EXPECT_EQ(Game.WaterHead, source);
  EXPECT_TRUE(FGlowny->TWoda.Enabled());
  When([] { return Game.WaterFlowing; },
       [&] {
         Click(FGlowny->LNowaGra);
         EXPECT_TRUE(Game.WaterFlowing);
       });
  WhenShown(*FStatystyka, [] { Click(FStatystyka->LCloseStatystyka); });
  AdvanceClock(1000);
  EXPECT_FALSE(Game.GameActive);
  EXPECT_TRUE(errors_.empty()) << errors_.front();
}

}  // namespace
