// Game control, the countdown, laying pieces and the table of outputs.
#include <cstring>

#include "Recorder.h"
#include "runtime/Runtime.h"
#include "store/Ustawienia.h"

namespace {

using Lines = std::vector<std::string>;

// The log with the random parts of set-up (positions, pieces, queue) left out.
Lines Shape(const Lines& log) {
  // Keeps every line whole except those of the three random drawing outputs, which are cut to
  // their name, the text before the first space.
  Lines shape;
  for (const std::string& line : log) {
    const std::string name = line.substr(0, line.find(' '));
    const bool random = name == "DrawPiece" || name == "DrawFixedPiece" || name == "DrawQueue";
    shape.push_back(random ? name : line);
  }
  return shape;
}

bool SameBoard(const TBoard& a, const TBoard& b) {
  // Byte for byte, so padding and every cell field count.
  return std::memcmp(&a, &b, sizeof(TBoard)) == 0;
}

int FixedPiecesOnBoard() {
  int n = 0;
  for (int c = 1; c <= BoardColumns; ++c)
    for (int r = 1; r <= BoardRows; ++r) n += Board.Cell(c, r).Piece >= pcFixedCross;
  return n;
}

// What is left of the previous level when the next one starts.
void LeaveAnOldLevel() {
  // Most of these differ from a fresh level, so ExpectFreshLevel shows which fields the set-up
  // resets.
  Game.RunningScore = 777;
  Game.PipeLength = 9;
  Game.SkippedCount = 3;
  Game.OverwrittenCount = 2;
  Game.CountdownTick = 20;
  Game.GameActive = false;
  Game.WaterFlowing = true;
  Game.Closing = true;
}

void ExpectFreshLevel(std::int32_t banked) {
  EXPECT_EQ(Game.BankedScore, banked);
  // A level starts with the running score equal to the banked one.
  EXPECT_EQ(Game.RunningScore, banked);
  EXPECT_EQ(Game.PipeLength, 0);
  EXPECT_EQ(Game.SkippedCount, 0);
  EXPECT_EQ(Game.OverwrittenCount, 0);
  EXPECT_EQ(Game.CountdownTick, 0);
  EXPECT_TRUE(Game.GameActive);
  EXPECT_FALSE(Game.WaterFlowing);
  EXPECT_TRUE(Game.Closing);
}

}  // namespace

struct GameControlTest : RulesTest {};

TEST_F(GameControlTest, NewGameZeroesTheScoreBeforeSetUp) {
  LeaveAnOldLevel();
  Game.BankedScore = 5000;
  NewGame();
  // NewGame shows the score 0 early, between the board and the gauge, and ends by setting the
  // new-game label; it lays no fixed pieces.
  EXPECT_EQ(Shape(Log),
            (Lines{"DrawQueue", "DrawEmptyBoard", "ShowScore 0", "DrawGaugeEmpty", "DrawPiece",
                   "DrawPiece", "SetCountdownTimer 1", "SetNewGameLabel 0"}));
  EXPECT_EQ(FixedPiecesOnBoard(), 0);
  ExpectFreshLevel(0);
}

TEST_F(GameControlTest, NextLevelShowsTheBankedScoreAfterSetUp) {
  LeaveAnOldLevel();
  Game.BankedScore = 2140;
  NextLevel();
  // NextLevel shows the banked score only after everything else, and lays two fixed pieces.
  EXPECT_EQ(Shape(Log),
            (Lines{"DrawQueue", "DrawEmptyBoard", "DrawGaugeEmpty", "DrawPiece", "DrawPiece",
                   "DrawFixedPiece", "DrawFixedPiece", "SetCountdownTimer 1", "ShowScore 2140"}));
  EXPECT_EQ(FixedPiecesOnBoard(), 2);
  ExpectFreshLevel(2140);
}

TEST_F(GameControlTest, CountdownFillsTheGaugeThenArmsTheWater) {
  NewGame();
  // The 34th step draws the last gauge step and still arms nothing; the 35th stops the countdown,
  // empties the gauge and starts the water timer.
  for (int i = 0; i < 33; ++i) CountdownStep();
  Log.clear();
  CountdownStep();
  EXPECT_EQ(Log, Lines{"DrawGaugeStep 34"});
  EXPECT_FALSE(WaterPendingOrRunning());
  Log.clear();
  CountdownStep();
  EXPECT_EQ(Log, (Lines{"SetCountdownTimer 0", "DrawGaugeEmpty", "SetWaterTimer 1"}));
  EXPECT_TRUE(WaterPendingOrRunning());
  EXPECT_FALSE(Game.WaterFlowing);

  Log.clear();
  StartWater();
  ASSERT_GE(Log.size(), 2u);
  // StartWater stops its own timer first, then floods the source; the level stops taking clicks as
  // GameActive turns false.
  EXPECT_EQ(Log[0], "SetWaterTimer 0");
  EXPECT_EQ(Log[1].rfind("DrawFlooded ", 0), 0u) << Log[1];
  EXPECT_TRUE(Game.WaterFlowing);
  EXPECT_FALSE(Game.GameActive);
  EXPECT_FALSE(WaterPendingOrRunning());

  // A late tick after the water has run starts nothing.
  Log.clear();
  StartWater();
  EXPECT_EQ(Log, Lines{"SetWaterTimer 0"});
}

TEST_F(GameControlTest, NewGameDuringALaterCountdownStartsAfresh) {
  Game.BankedScore = 1500;
  NextLevel();
  // Twenty steps into a later level's countdown, NewGame resets the tick, the bank and the fixed
  // pieces, so 34 steps again only fill the gauge.
  for (int i = 0; i < 20; ++i) CountdownStep();
  Log.clear();
  NewGame();
  EXPECT_EQ(Game.CountdownTick, 0);
  EXPECT_EQ(Game.BankedScore, 0);
  EXPECT_EQ(FixedPiecesOnBoard(), 0);
  for (int i = 0; i < 34; ++i) CountdownStep();
  EXPECT_EQ(Log.back(), "DrawGaugeStep 34");
  EXPECT_FALSE(WaterPendingOrRunning());
}

TEST_F(GameControlTest, NewGameIsRefusedWhileTheWaterIsArmed) {
  for (const char* how : {"countdown ran out", "source clicked"}) {
    SCOPED_TRACE(how);
    SpendPendingWater();
    Game.BankedScore = 1500;
    NextLevel();
    // 'c' picks the countdown case, where 35 steps arm the water; otherwise clicking the source
    // arms it at once.
    if (how[0] == 'c') {
      for (int i = 0; i < 35; ++i) CountdownStep();
    } else {
      ClickCell(Game.WaterHead.Column, Game.WaterHead.Row);
    }
    ASSERT_TRUE(WaterPendingOrRunning());
    const TBoard board = Board;
    const TGameState state = Game;
    Log.clear();
    // With the water armed, NewGame outputs nothing and leaves the board, the bank, the water
    // head, the queue and GameActive as they were.
    NewGame();
    EXPECT_TRUE(Log.empty()) << Log.front();
    EXPECT_TRUE(SameBoard(Board, board));
    EXPECT_EQ(Game.BankedScore, 1500);
    EXPECT_EQ(Game.WaterHead, state.WaterHead);
    EXPECT_EQ(Game.Queue.Current, state.Queue.Current);
    EXPECT_TRUE(Game.GameActive);
  }
}

TEST_F(GameControlTest, ClickingACell) {
  // A later level (1500 banked and shown), scoring mode 1, an empty unlocked
  // cell, the water not running: each case says what differs.
  struct Case {
    const char* what;
    std::int32_t mode = scAllPenalties, banked = 1500, running = 1500;
    TPieceCode piece = pcNone;
    bool locked = false, flowing = false;
    Lines before = {};  // what comes before the piece is laid, or instead of it
    bool lays = true;
    std::int32_t runningAfter = 1500, overwritten = 0;
  };
  // With scoring mode scAllPenalties on a later level, replacing a piece costs 5 (1500 to 1495, 3
  // to -2) and counts as overwritten; modes 0 and 2 and the first level replace for free and count
  // nothing. Locked cells play sound 1 and change nothing; the source arms the water during the
  // countdown and is ignored silently once the water runs.
  const Case cases[] = {
      {.what = "empty cell, first level", .banked = 0, .running = 0, .runningAfter = 0},
      {.what = "empty cell, later level"},
      {.what = "replacing the same piece",
       .piece = pcHorizontal,
       .before = {"ShowScore 1495"},
       .runningAfter = 1495,
       .overwritten = 1},
      {.what = "replacing another piece",
       .running = 1540,
       .piece = pcBendLeftTop,
       .before = {"ShowScore 1535"},
       .runningAfter = 1535,
       .overwritten = 1},
      {.what = "replacing below zero",
       .running = 3,
       .piece = pcCross,
       .before = {"ShowScore -2"},
       .runningAfter = -2,
       .overwritten = 1},
      {.what = "replacing, scoring mode 0", .mode = 0, .piece = pcHorizontal},
      {.what = "replacing, scoring mode 2", .mode = 2, .piece = pcHorizontal},
      {.what = "replacing in the first level",
       .banked = 0,
       .running = 60,
       .piece = pcHorizontal,
       .runningAfter = 60},
      {.what = "a cell the water passed",
       .piece = pcHorizontal,
       .locked = true,
       .flowing = true,
       .before = {"PlayGameSound 1"},
       .lays = false},
      {.what = "a crossed cross",
       .piece = pcCross,
       .locked = true,
       .flowing = true,
       .before = {"PlayGameSound 1"},
       .lays = false},
      {.what = "the outlet",
       .banked = 0,
       .running = 0,
       .piece = pcOutletLeft,
       .locked = true,
       .before = {"PlayGameSound 1"},
       .lays = false,
       .runningAfter = 0},
      {.what = "a fixed piece",
       .piece = pcFixedBendTopRight,
       .locked = true,
       .before = {"PlayGameSound 1"},
       .lays = false},
      {.what = "the source in the countdown",
       .banked = 0,
       .running = 0,
       .piece = pcSourceRight,
       .locked = true,
       .before = {"SetCountdownTimer 0", "DrawGaugeEmpty", "SetWaterTimer 1"},
       .lays = false,
       .runningAfter = 0},
      {.what = "the source while the water runs",
       .banked = 0,
       .running = 0,
       .piece = pcSourceRight,
       .locked = true,
       .flowing = true,
       .lays = false,
       .runningAfter = 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SpendPendingWater();
    Board = TBoard{};
    ScoringMode = c.mode;
    Game.BankedScore = c.banked;
    Game.RunningScore = c.running;
    Game.OverwrittenCount = 0;
    Game.GameActive = true;
    Game.WaterFlowing = c.flowing;
    // pcHorizontal is the piece to lay, logged as code 2 in DrawPiece; NextLeft 4 is checked
    // unchanged when nothing is laid.
    Game.Queue = {4, 5, pcHorizontal};
    Put(5, 5, c.piece);
    Board.Cell(5, 5).Locked = c.locked;
    // Kept whole so that a refused click can be checked to leave every byte of the cell.
    const TCell cellBefore = Board.Cell(5, 5);
    RandSeed(11);  // the next piece this seed draws is 5
    Log.clear();

    ClickCell(5, 5);

    // The case's own lines first, then the drawing of the laid piece and of the queue.
    Lines expected = c.before;
    if (c.lays) {
      expected.push_back("DrawPiece 5 5 2");
      expected.push_back("DrawQueue 5 4 5");
      EXPECT_EQ(Board.Cell(5, 5).Piece, pcHorizontal);
      EXPECT_EQ(Board.Cell(5, 5).Locked, 0);
      EXPECT_EQ(Game.Queue.Current, 5);
    } else {
      EXPECT_EQ(std::memcmp(&Board.Cell(5, 5), &cellBefore, sizeof(TCell)), 0);
      EXPECT_EQ(Game.Queue.Current, pcHorizontal);
      EXPECT_EQ(Game.Queue.NextLeft, 4);
    }
    EXPECT_EQ(Log, expected);
    EXPECT_EQ(Game.RunningScore, c.runningAfter);
    EXPECT_EQ(Game.OverwrittenCount, c.overwritten);
    // No click changes the banked score, only the running one.
    EXPECT_EQ(Game.BankedScore, c.banked);
  }
}

TEST_F(GameControlTest, ASecondClickOnTheSourceChangesNothing) {
  NewGame();
  CountdownStep();
  const TPosition source = Game.WaterHead;
  // One countdown step in, clicking the source arms the water early.
  ClickCell(source.Column, source.Row);
  ASSERT_TRUE(WaterPendingOrRunning());
  const TBoard board = Board;
  Log.clear();
  // The second click must not stop the water timer, play a sound, touch the board or advance the
  // countdown.
  ClickCell(source.Column, source.Row);
  for (const std::string& line : Log) {
    EXPECT_NE(line, "SetWaterTimer 0");
    EXPECT_EQ(line.rfind("PlayGameSound", 0), std::string::npos) << line;
  }
  EXPECT_TRUE(WaterPendingOrRunning());
  EXPECT_TRUE(SameBoard(Board, board));
  EXPECT_FALSE(Game.WaterFlowing);
  EXPECT_EQ(Game.CountdownTick, 1);

  // One tick of TWoda later the water runs, once.
  Log.clear();
  StartWater();
  EXPECT_TRUE(Game.WaterFlowing);
  // Log[0] is the timer stop; Log[1] floods the source with the piece found there.
  EXPECT_EQ(Log[1], "DrawFlooded " + std::to_string(source.Column) + " " +
                        std::to_string(source.Row) + " " + std::to_string(PieceAt(source)));
}

TEST_F(GameControlTest, PressesMapToCells) {
  const struct {
    int x, y;
    TPosition cell;
  } cases[] = {{0, 0, {1, 1}},       {1, 1, {1, 1}},       {45, 45, {1, 1}},
               {46, 2, {2, 1}},      {89, 90, {2, 3}},     {529, 441, {12, 10}},
               {530, 442, {13, 11}}, {572, 485, {13, 11}}, {574, 488, {14, 12}},
               {-50, 10, {0, 1}}};
  // The mapping does not clamp: 45 is still cell 1 and 46 cell 2 across, -50 gives column 0, and
  // 574,488 gives 14,12, beyond the 13 by 11 cells.
  for (const auto& c : cases) {
    EXPECT_EQ(PressToCell(c.x, c.y), c.cell) << c.x << "," << c.y;
  }
}

TEST_F(GameControlTest, PressesReachTheBoardOnlyInALevel) {
  Game.Queue = {1, 1, pcVertical};
  BoardPress(100, 100);  // before the first game
  EXPECT_TRUE(Log.empty());

  NewGame();
  // The corners are emptied so that a press there lays a piece; each lay logs DrawPiece then
  // DrawQueue, hence four lines for two presses.
  Board.Cell(1, 1) = TCell{};
  Board.Cell(13, 11) = TCell{};
  Log.clear();
  BoardPress(0, 0);
  BoardPress(572, 485);
  ASSERT_EQ(Log.size(), 4u);
  EXPECT_EQ(Log[0], "DrawPiece 1 1 " + std::to_string(Board.Cell(1, 1).Piece));
  EXPECT_EQ(Log[2], "DrawPiece 13 11 " + std::to_string(Board.Cell(13, 11).Piece));

  Log.clear();
  // All three presses map outside the board, the last to column 0, so BoardPress ignores them.
  BoardPress(574, 100);
  BoardPress(100, 488);
  BoardPress(-50, 100);
  EXPECT_TRUE(Log.empty());

  Game.GameActive = false;  // the level has ended
  BoardPress(200, 200);
  EXPECT_TRUE(Log.empty());
}

TEST_F(GameControlTest, EveryOutputMustBeSet) {
// Each entry pairs the output's name with a function setting that member to null.
#define CLEARING(entry)                                 \
  {                                                     \
#entry, [](TGameOutputs & o) { o.entry = nullptr; } \
  }
  const struct {
    const char* name;
    void (*clear)(TGameOutputs&);
  } entries[] = {CLEARING(DrawEmptyBoard),    CLEARING(DrawPiece),      CLEARING(DrawFixedPiece),
                 CLEARING(DrawFlooded),       CLEARING(FrameCellRed),   CLEARING(AnimateWater),
                 CLEARING(ShowScore),         CLEARING(DrawGaugeEmpty), CLEARING(DrawGaugeStep),
                 CLEARING(DrawQueue),         CLEARING(PlayGameSound),  CLEARING(ShowStatsDialog),
                 CLEARING(SetCountdownTimer), CLEARING(SetWaterTimer),  CLEARING(SetNewGameLabel),
                 CLEARING(ProcessMessages),   CLEARING(Wait),           CLEARING(ShowCursor),
                 CLEARING(HideCursor),        CLEARING(ShowPausePanel), CLEARING(HoldTimers),
                 CLEARING(WaitForEvents)};
#undef CLEARING
  EXPECT_NO_THROW(CheckGameOutputs());
  for (const auto& e : entries) {
    // A full recorder table again, so only the one entry is missing.
    InstallRecorder();
    e.clear(GameOutputs);
    try {
      CheckGameOutputs();
      ADD_FAILURE() << e.name << " missing but accepted";
    } catch (const std::logic_error& error) {
      // The check throws std::logic_error naming the missing member.
      EXPECT_EQ(std::string(error.what()), std::string("GameOutputs.") + e.name + " is not set");
    }
  }
  // With two missing, the first is named.
  InstallRecorder();
  GameOutputs.Wait = nullptr;
  GameOutputs.DrawFlooded = nullptr;
  try {
    CheckGameOutputs();
    ADD_FAILURE() << "accepted";
  } catch (const std::logic_error& error) {
    // DrawFlooded comes before Wait in the listing above, and it is the one named.
    EXPECT_EQ(std::string(error.what()), "GameOutputs.DrawFlooded is not set");
  }
}

// The silenced table fills every entry, so a program running the rules alone
// passes the start-up check.
TEST_F(GameControlTest, SilencedOutputsLeaveNoEntryEmpty) {
  // Starting from an all-null table shows that silencing fills every entry itself.
  GameOutputs = TGameOutputs{};
  SilenceGameOutputs();
  EXPECT_NO_THROW(CheckGameOutputs());
  // The silenced WaitForEvents returns false.
  EXPECT_FALSE(GameOutputs.WaitForEvents());
  // Puts the recorder back as the table in use.
  InstallRecorder();
}
