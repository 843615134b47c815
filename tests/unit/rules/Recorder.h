// A recorder for the rules' outputs: every call becomes one readable line of
// Log ("DrawPiece 3 4 2", "ShowScore 460", "Wait 100"), and a scripted action
// can run at a chosen call, the way a click is handled while the water pumps.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "rules/Plansza.h"

extern std::vector<std::string> Log;
// The view of the last ShowStatsDialog since InstallRecorder; -1 before one.
extern TStatsMode ShownStatsView;
// How many times the recorded AnimateWater lets pending events run.
extern int PumpsPerAnimation;

// Fills GameOutputs with the recorder; forgets the log and the script.
void InstallRecorder();
// Runs action at the occurrence-th call, counted from now, that logs exactly
// line; once.
void At(const std::string& line, int occurrence, std::function<void()> action);

// A water start left armed is spent without running, as a tick that comes
// after the water has started is.
void SpendPendingWater();

// Pieces on a hand-built board: set-up pieces (8 to 22) locked as set-up
// leaves them, laid pieces (1 to 7) open to replacement.
void Put(int column, int row, TPieceCode piece);
// A source on the board with the water head on it.
void PutSource(int column, int row, TPieceCode source);

// Each test starts from the program's start-up state: an empty board, a fresh
// game state, the recorder, scoring mode 1, an empty top ten, a known seed.
struct RulesTest : ::testing::Test {
  void SetUp() override;
};
