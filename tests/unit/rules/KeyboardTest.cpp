// The keyboard's rules: the board cursor and the pause.
#include <algorithm>
#include <cstring>

#include "Recorder.h"
#include "runtime/Runtime.h"
#include "tests/support/BoardPoints.h"

namespace {

using Lines = std::vector<std::string>;

Lines Without(const Lines& log, const std::string& name) {
  Lines kept;
  for (const std::string& line : log)
    if (line.rfind(name, 0) != 0) kept.push_back(line);
  return kept;
}

// A level in its countdown, with a known queue and a few laid pieces.
void StartLevel() {
  RandSeed(7);
  NewGame();
  Put(2, 2, pcHorizontal);
  Game.BankedScore = 1500;  // replacements are charged
  Game.RunningScore = 1500;
  Log.clear();
}

// Cursor moves from where the first arrow shows it; the edges stop it.
struct KeyboardTest : RulesTest {};

TEST_F(KeyboardTest, ArrowsShowTheCursorAndMoveItUpToTheEdges) {
  const struct {
    TDirection direction;
    int times;
    TPosition expected;
  } moves[] = {
      {dirRight, 1, {1, 1}},  // the first arrow only shows it
      {dirUp, 1, {1, 1}},       {dirLeft, 3, {1, 1}}, {dirRight, 4, {5, 1}}, {dirDown, 20, {5, 11}},
      {dirRight, 20, {13, 11}}, {dirUp, 2, {13, 9}},  {dirLeft, 1, {12, 9}},
  };
  for (const auto& m : moves) {
    for (int i = 0; i < m.times; ++i) MoveCursor(m.direction);
    EXPECT_EQ(Game.CursorCell, m.expected) << m.direction << " x" << m.times;
    EXPECT_EQ(Log.back(), "ShowCursor " + std::to_string(m.expected.Column) + " " +
                              std::to_string(m.expected.Row));
  }
  // Nothing but the highlight: no game is in play.
  EXPECT_EQ(Without(Log, "ShowCursor"), Lines{});
}

// A press hides the cursor; the next arrow shows it on the pressed cell. A
// press with no cursor shown reports nothing new.
TEST_F(KeyboardTest, AMousePressHidesTheCursorUntilTheNextArrow) {
  BoardPress(100, 150);  // cell (3, 4), no game
  EXPECT_EQ(Log, Lines{});
  MoveCursor(dirDown);
  EXPECT_EQ(Log, Lines{"ShowCursor 3 4"});
  BoardPress(500, 10);  // cell (12, 1)
  EXPECT_EQ(Log, (Lines{"ShowCursor 3 4", "HideCursor"}));
  EXPECT_FALSE(Game.CursorShown);
  PressCursorCell();  // hidden: nothing to press
  EXPECT_EQ(Log.size(), 2u);
  MoveCursor(dirLeft);
  EXPECT_EQ(Log.back(), "ShowCursor 12 1");
}

// The same cells pressed with the mouse and with Space give the same game: the
// same log (but for the highlight), board, queue and score, with a lay, a
// charged replacement, a refusal and the source armed early.
TEST_F(KeyboardTest, SpaceOnTheCursorIsTheMousePressOnItsCell) {
  const auto find = [](TPieceCode from, TPieceCode to) {
    for (int c = 1; c <= BoardColumns; ++c)
      for (int r = 1; r <= BoardRows; ++r)
        if (Board.Cell(c, r).Piece >= from && Board.Cell(c, r).Piece <= to) return TPosition{c, r};
    return TPosition{};
  };
  std::vector<TPosition> cells;
  Lines byMouse;
  TBoard boardByMouse;
  TGameState gameByMouse;
  for (const bool keys : {false, true}) {
    SpendPendingWater();
    Game = TGameState{};
    StartLevel();
    if (cells.empty())
      cells = {{2, 2},
               {2, 2},
               find(pcOutletUp, pcOutletLeft),
               find(pcSourceDown, pcSourceRight),
               {2, 3}};
    for (const TPosition cell : cells) {
      if (!keys) {
        BoardPress(PressX(cell.Column, 10), PressY(cell.Row, 10));
        continue;
      }
      // From wherever it stands, arrows to the cell, then Space.
      while (Game.CursorCell.Column != cell.Column || !Game.CursorShown)
        MoveCursor(Game.CursorCell.Column < cell.Column ? dirRight : dirLeft);
      while (Game.CursorCell.Row != cell.Row)
        MoveCursor(Game.CursorCell.Row < cell.Row ? dirDown : dirUp);
      PressCursorCell();
    }
    if (!keys) {
      byMouse = Log;
      boardByMouse = Board;
      gameByMouse = Game;
      continue;
    }
    EXPECT_EQ(Without(Log, "ShowCursor"), byMouse);
    EXPECT_EQ(std::memcmp(&Board, &boardByMouse, sizeof(TBoard)), 0);
    EXPECT_EQ(Game.RunningScore, gameByMouse.RunningScore);
    EXPECT_EQ(Game.OverwrittenCount, 2);
    EXPECT_EQ(Game.Queue.Current, gameByMouse.Queue.Current);
  }
  // The run did what it meant to: a charge, a refusal, the water armed.
  EXPECT_NE(std::find(byMouse.begin(), byMouse.end(), "ShowScore 1490"), byMouse.end());
  EXPECT_NE(std::find(byMouse.begin(), byMouse.end(), "PlayGameSound 1"), byMouse.end());
  EXPECT_NE(std::find(byMouse.begin(), byMouse.end(), "SetWaterTimer 1"), byMouse.end());
}

TEST_F(KeyboardTest, PauseHoldsALevelInPlayAndNothingElse) {
  TogglePause();  // no game
  EXPECT_EQ(Log, Lines{});
  StartLevel();
  TogglePause();
  EXPECT_EQ(Log, (Lines{"HoldTimers 1", "ShowPausePanel 1"}));
  EXPECT_TRUE(Game.Paused);

  // While paused the board takes no press, from the mouse or from the keys,
  // and the cursor does not move.
  Log.clear();
  BoardPress(100, 100);
  MoveCursor(dirDown);
  PressCursorCell();
  PauseGame();
  EXPECT_EQ(Log, Lines{});

  TogglePause();
  EXPECT_EQ(Log, (Lines{"ShowPausePanel 0", "HoldTimers 0"}));
  ResumeGame();
  EXPECT_EQ(Log.size(), 2u);

  // A level that has ended cannot be paused.
  Log.clear();
  Game.GameActive = false;
  PauseGame();
  EXPECT_EQ(Log, Lines{});
}

// The water's drawing waits in HoldWhilePaused until the pause ends, or until
// the program ends under it.
TEST_F(KeyboardTest, TheWaterIsHeldUntilThePauseEnds) {
  HoldWhilePaused();  // not paused: returns at once
  EXPECT_EQ(Log, Lines{});

  StartLevel();
  PauseGame();
  Log.clear();
  At("WaitForEvents", 3, [] { TogglePause(); });
  HoldWhilePaused();
  EXPECT_EQ(Log, (Lines{"WaitForEvents", "WaitForEvents", "WaitForEvents", "ShowPausePanel 0",
                        "HoldTimers 0"}));

  PauseGame();
  Log.clear();
  int waits = 0;
  GameOutputs.WaitForEvents = [&waits] { return ++waits < 2; };
  HoldWhilePaused();
  EXPECT_EQ(waits, 2);
  EXPECT_TRUE(Game.Paused);
}

// A new game asked for during a paused countdown (from the second level on,
// its label is live) first ends the pause.
TEST_F(KeyboardTest, ANewGameEndsThePause) {
  StartLevel();
  PauseGame();
  Log.clear();
  NewGame();
  ASSERT_GE(Log.size(), 2u);
  EXPECT_EQ(Log[0], "ShowPausePanel 0");
  EXPECT_EQ(Log[1], "HoldTimers 0");
  EXPECT_FALSE(Game.Paused);
  EXPECT_TRUE(Game.GameActive);
}

}  // namespace
