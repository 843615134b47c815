// Whole water runs on hand-built boards, with what the player does meanwhile.
#include "Recorder.h"
#include "runtime/Runtime.h"
#include "store/Gracze.h"
#include "store/Ustawienia.h"
#include "tests/support/BoardPoints.h"

namespace {

using Lines = std::vector<std::string>;

void StartLevel(std::int32_t banked, std::int32_t running) {
  Game.BankedScore = banked;
  Game.RunningScore = running;
  Game.PipeLength = 0;
  Game.SkippedCount = 0;
  Game.OverwrittenCount = 0;
  Game.GameActive = true;
  Game.WaterFlowing = false;
}

struct Laid {
  int column, row;
  TPieceCode piece;
};
void PutAll(std::initializer_list<Laid> pieces) {
  for (const Laid& p : pieces) Put(p.column, p.row, p.piece);
}

// Source (2, 2) flowing right through a laid and a fixed straight into the
// outlet at (5, 2); three laid pieces off the path and one fixed piece.
void BuildShortPipeWithDryPieces() {
  PutSource(2, 2, pcSourceRight);
  PutAll({{3, 2, pcHorizontal},
          {4, 2, pcFixedHorizontal},
          {5, 2, pcOutletRight},
          {7, 1, pcCross},
          {3, 9, pcBendLeftTop},
          {7, 2, pcVertical},
          {9, 9, pcFixedCross}});
}

// The short pipe run from a fresh board in the scoring mode given.
void RunShortPipe(std::int32_t mode) {
  ScoringMode = mode;
  Board = TBoard{};
  BuildShortPipeWithDryPieces();
  StartLevel(300, 440);
  Log.clear();
  RunWater();
}

const Lines ShortPipeRun = {"DrawFlooded 2 2 11",    "AnimateWater 3 2 2 2", "ShowScore 460",
                            "AnimateWater 4 2 17 2", "ShowScore 480",        "DrawFlooded 5 2 13",
                            "PlayGameSound 2"};

Lines Concat(Lines a, const Lines& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Pixel inside a cell of the board picture.
int PixelOf(int cell) {
  return PressX(cell, 20);
}

}  // namespace

struct WaterFlowTest : RulesTest {};

TEST_F(WaterFlowTest, WaterSpillsAtOnceBesideTheSource) {
  const struct {
    const char* what;
    TPieceCode beside;
  } cases[] = {{"empty cell", pcNone},
               {"outlet met from the wrong side", pcOutletUp},
               {"a source facing it", pcSourceLeft},
               {"a pipe across the flow", pcVertical}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Board = TBoard{};
    PutSource(5, 5, pcSourceRight);
    Put(6, 5, c.beside);
    StartLevel(0, 0);
    Log.clear();
    RunWater();
    EXPECT_EQ(Log, (Lines{"DrawFlooded 5 5 11", "ShowScore 0", "ProcessMessages", "Wait 500",
                          "PlayGameSound 1", "ShowStatsDialog 1", "SetNewGameLabel 1"}));
    EXPECT_EQ(Game.PipeLength, 0);
    EXPECT_FALSE(Game.GameActive);
    EXPECT_TRUE(Game.WaterFlowing);
    EXPECT_EQ(ShownStatsView, smGameOver);
    EXPECT_EQ(Board.Cell(6, 5).Piece, c.beside);
  }
}

TEST_F(WaterFlowTest, WaterSpillsOffTheBoard) {
  const struct {
    TPosition source;
    TPieceCode sourcePiece;
    TPosition edge;
    TPieceCode pipe;
  } cases[] = {{{12, 6}, pcSourceRight, {13, 6}, pcHorizontal},
               {{2, 6}, pcSourceLeft, {1, 6}, pcHorizontal},
               {{6, 2}, pcSourceUp, {6, 1}, pcVertical},
               {{6, 10}, pcSourceDown, {6, 11}, pcVertical}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.sourcePiece));
    Board = TBoard{};
    PutSource(c.source.Column, c.source.Row, c.sourcePiece);
    Put(c.edge.Column, c.edge.Row, c.pipe);
    StartLevel(0, 0);
    Log.clear();
    RunWater();
    const std::string animated = "AnimateWater " + std::to_string(c.edge.Column) + " " +
                                 std::to_string(c.edge.Row) + " " + std::to_string(c.pipe) + " " +
                                 std::to_string(SourceDirection(c.sourcePiece));
    ASSERT_GE(Log.size(), 3u);
    EXPECT_EQ(Log[1], animated);
    EXPECT_EQ(Log[2], "ShowScore 20");
    EXPECT_EQ(Log[Log.size() - 2], "ShowStatsDialog 1");
    EXPECT_EQ(Game.PipeLength, 1);
    EXPECT_EQ(Game.WaterHead, c.edge);
    EXPECT_EQ(Game.BankedScore, 0);
  }
}

TEST_F(WaterFlowTest, ACrossPassedTwiceCountsTwice) {
  ScoringMode = 2;
  PutSource(2, 4, pcSourceRight);
  PutAll({{3, 4, pcHorizontal},
          {4, 4, pcCross},
          {5, 4, pcBendLeftTop},
          {5, 3, pcBendLeftBottom},
          {4, 3, pcBendBottomRight},
          {4, 5, pcOutletDown}});
  StartLevel(0, 0);
  RunWater();
  EXPECT_EQ(Log,
            (Lines{"DrawFlooded 2 4 11", "AnimateWater 3 4 2 2", "ShowScore 20",
                   "AnimateWater 4 4 1 2", "ShowScore 40", "AnimateWater 5 4 5 2", "ShowScore 60",
                   "AnimateWater 5 3 4 1", "ShowScore 80", "AnimateWater 4 3 6 4", "ShowScore 100",
                   "AnimateWater 4 4 1 3", "ShowScore 120", "DrawFlooded 4 5 14", "PlayGameSound 2",
                   "ShowStatsDialog 3", "SetNewGameLabel 1"}));
  EXPECT_EQ(Game.PipeLength, 6);
  EXPECT_EQ(Game.BankedScore, 120);
  EXPECT_EQ(Game.WaterHead, (TPosition{4, 4}));
}

TEST_F(WaterFlowTest, ACompletedLevelChargesTheDryPieces) {
  for (std::int32_t mode : {0, 1}) {
    SCOPED_TRACE("scoring mode " + std::to_string(mode));
    RunShortPipe(mode);
    // The frames come in the board's scan order: column by column.
    EXPECT_EQ(Log, Concat(ShortPipeRun, {"FrameCellRed 3 9", "FrameCellRed 7 1", "FrameCellRed 7 2",
                                         "ShowScore 460", "ProcessMessages", "Wait 100",
                                         "ShowScore 450", "ProcessMessages", "Wait 500",
                                         "ShowStatsDialog 3", "SetNewGameLabel 1"}));
    EXPECT_EQ(Game.SkippedCount, 3);
    EXPECT_EQ(Game.BankedScore, 450);
    EXPECT_EQ(Game.RunningScore, 450);
    EXPECT_EQ(Game.PipeLength, 2);
    EXPECT_EQ(ShownStatsView, smLevelDone);
    EXPECT_FALSE(Game.GameActive);
    EXPECT_EQ(Board.Cell(3, 2).Locked, 1);
    EXPECT_EQ(Board.Cell(7, 1).Locked, 0);
  }
}

TEST_F(WaterFlowTest, ACompletedLevelWithoutPenaltiesBanksTheRunningScore) {
  for (std::int32_t mode : {2, -1, 7}) {
    SCOPED_TRACE("scoring mode " + std::to_string(mode));
    RunShortPipe(mode);
    EXPECT_EQ(Log, Concat(ShortPipeRun, {"ShowStatsDialog 3", "SetNewGameLabel 1"}));
    EXPECT_EQ(Game.SkippedCount, 0);
    EXPECT_EQ(Game.BankedScore, 480);
    EXPECT_EQ(Game.RunningScore, 480);
  }
}

TEST_F(WaterFlowTest, ASpillInALaterLevelLosesTheLevelsPoints) {
  const struct {
    std::int32_t qualifying, sound;
  } cases[] = {{0, 3}, {1199, 3}, {1200, 1}, {1300, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE("qualifying score " + std::to_string(c.qualifying));
    QualifyingScore = c.qualifying;
    Board = TBoard{};
    PutSource(6, 6, pcSourceDown);
    Put(6, 7, pcVertical);
    StartLevel(1200, 1360);
    Log.clear();
    RunWater();
    Lines expected = {"DrawFlooded 6 6 8", "AnimateWater 6 7 3 3", "ShowScore 1380"};
    for (int shown = 1360; shown >= 1200; shown -= 20) {
      expected.insert(expected.end(),
                      {"ShowScore " + std::to_string(shown), "ProcessMessages", "Wait 100"});
    }
    expected.insert(expected.end(), {"ShowScore 1200", "ProcessMessages", "Wait 500",
                                     "PlayGameSound " + std::to_string(c.sound),
                                     "ShowStatsDialog 1", "SetNewGameLabel 1"});
    EXPECT_EQ(Log, expected);
    EXPECT_EQ(Game.BankedScore, 1200);
    EXPECT_EQ(ShownStatsView, smGameOver);
  }
}

TEST_F(WaterFlowTest, TheScoreRollsDownInStepsOfTwenty) {
  const struct {
    std::int32_t running, banked;
    Lines shown;
    std::int32_t runningAfter;
  } cases[] = {
      {455, 400, {"ShowScore 435", "ShowScore 415", "ShowScore 400"}, 415},
      {419, 400, {"ShowScore 400"}, 419},
      {390, 400, {"ShowScore 400"}, 390},
      {-30, 0, {"ShowScore 0"}, -30},
      {400, 400, {"ShowScore 400"}, 400},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.running) + " to " + std::to_string(c.banked));
    Game.RunningScore = c.running;
    Game.BankedScore = c.banked;
    Log.clear();
    RollScoreDown();
    Lines expected;
    for (size_t i = 0; i + 1 < c.shown.size(); ++i) {
      expected.insert(expected.end(), {c.shown[i], "ProcessMessages", "Wait 100"});
    }
    expected.insert(expected.end(), {c.shown.back(), "ProcessMessages", "Wait 500"});
    EXPECT_EQ(Log, expected);
    EXPECT_EQ(Game.RunningScore, c.runningAfter);
  }
}

TEST_F(WaterFlowTest, APieceLaidDuringTheAnimationIsTheOneTheWaterMeets) {
  for (bool laid : {true, false}) {
    SCOPED_TRACE(laid ? "laid in time" : "not laid");
    SpendPendingWater();
    InstallRecorder();
    ScoringMode = 2;
    Board = TBoard{};
    PutSource(2, 5, pcSourceRight);
    Put(3, 5, pcHorizontal);
    Put(5, 5, pcOutletRight);
    StartLevel(0, 0);
    Game.Queue = {3, 3, pcHorizontal};
    PumpsPerAnimation = 5;
    RandSeed(3);  // the next piece this seed draws is 7
    if (laid) {
      At("AnimateWater 3 5 2 2", 1,
         [] { At("ProcessMessages", 5, [] { BoardPress(PixelOf(4), PixelOf(5)); }); });
    }
    RunWater();
    if (laid) {
      EXPECT_EQ(Lines(Log.begin() + 6, Log.begin() + 11),
                (Lines{"ProcessMessages", "DrawPiece 4 5 2", "DrawQueue 7 3 3", "ShowScore 20",
                       "AnimateWater 4 5 2 2"}));
      EXPECT_EQ(ShownStatsView, smLevelDone);
      EXPECT_EQ(Game.BankedScore, 40);
      EXPECT_EQ(Board.Cell(4, 5).Locked, 1);
    } else {
      EXPECT_EQ(ShownStatsView, smGameOver);
      EXPECT_EQ(Game.PipeLength, 1);
    }
  }
}

TEST_F(WaterFlowTest, TheCellBeingAnimatedIsAlreadyLocked) {
  PutSource(2, 5, pcSourceRight);
  Put(3, 5, pcHorizontal);
  StartLevel(0, 0);
  Game.Queue = {3, 3, pcVertical};
  At("AnimateWater 3 5 2 2", 1, [] { BoardPress(PixelOf(3), PixelOf(5)); });
  RunWater();
  EXPECT_EQ(Log[2], "PlayGameSound 1");
  EXPECT_EQ(Board.Cell(3, 5).Piece, pcHorizontal);
  EXPECT_EQ(Game.Queue.Current, pcVertical);
  EXPECT_EQ(Game.PipeLength, 1);
}

TEST_F(WaterFlowTest, WhileTheWaterRunsTheLevelCannotBeReplaced) {
  ScoringMode = 2;
  BuildShortPipeWithDryPieces();
  StartLevel(300, 440);
  const TPieceQueue queue = Game.Queue;
  At("AnimateWater 3 2 2 2", 1, [] {
    NewGame();
    ClickCell(2, 2);  // the source, once the water has started
    RunWater();
    StartWater();  // a stray tick of TWoda
  });
  At("ShowStatsDialog 3", 1, [] { NewGame(); });
  RunWater();
  Lines expected = Concat(ShortPipeRun, {"ShowStatsDialog 3", "SetNewGameLabel 1"});
  expected.insert(expected.begin() + 2, "SetWaterTimer 0");
  EXPECT_EQ(Log, expected);
  EXPECT_EQ(Game.BankedScore, 480);
  EXPECT_EQ(Game.Queue.Current, queue.Current);
  EXPECT_FALSE(WaterPendingOrRunning());

  // Once the level has ended and its dialog has closed, a new game starts.
  Log.clear();
  NewGame();
  EXPECT_EQ(Game.BankedScore, 0);
  EXPECT_TRUE(Game.GameActive);
  EXPECT_EQ(Log.back(), "SetNewGameLabel 0");
}

TEST_F(WaterFlowTest, TheNextLevelStartsFromInsideTheLevelsDialog) {
  BuildShortPipeWithDryPieces();
  StartLevel(300, 440);
  size_t dialogAt = 0;
  At("ShowStatsDialog 3", 1, [&dialogAt] {
    dialogAt = Log.size();
    EXPECT_FALSE(Game.GameActive);
    NextLevel();
  });
  RunWater();

  ASSERT_GT(dialogAt, 0u);
  const Lines after(Log.begin() + dialogAt, Log.end());
  ASSERT_FALSE(after.empty());
  // Set-up's own lines, then only LNowaGra once the dialog has closed.
  EXPECT_EQ(after.back(), "SetNewGameLabel 1");
  EXPECT_EQ(after[after.size() - 2], "ShowScore 450");
  EXPECT_EQ(after[after.size() - 3], "SetCountdownTimer 1");
  EXPECT_EQ(Game.BankedScore, 450);
  EXPECT_EQ(Game.RunningScore, 450);
  EXPECT_EQ(Game.SkippedCount, 0);
  EXPECT_EQ(Game.PipeLength, 0);
  EXPECT_TRUE(Game.GameActive);
  EXPECT_FALSE(Game.WaterFlowing);
  EXPECT_FALSE(WaterPendingOrRunning());
  const TPosition head = Game.WaterHead;
  const TPieceCode source = PieceAt(head);
  EXPECT_TRUE(source >= pcSourceDown && source <= pcSourceRight);

  // The new level's water runs in its turn.
  for (int i = 0; i < 35; ++i) CountdownStep();
  Log.clear();
  StartWater();
  ASSERT_GE(Log.size(), 2u);
  EXPECT_EQ(Log[1], "DrawFlooded " + std::to_string(head.Column) + " " + std::to_string(head.Row) +
                        " " + std::to_string(source));
  EXPECT_TRUE(Game.WaterFlowing);
  EXPECT_FALSE(Game.GameActive);
}
