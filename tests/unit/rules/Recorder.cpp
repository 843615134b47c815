/*
 * Turns every game output into one text line in Log, and runs scripted actions when a given line
 * has been logged a given number of times. InstallRecorder points each GameOutputs hook at Record.
 * Record appends the line, then fires any Script entries queued by At. RulesTest::SetUp installs
 * the recorder, spends any armed water, and resets the board, game state, scoring and seed so that
 * each test starts alike. Put and PutSource build boards by hand, treating codes from pcSourceDown
 * up as locked set-up pieces.
 */
#include "Recorder.h"

#include "runtime/Runtime.h"
#include "store/Gracze.h"
#include "store/Ustawienia.h"

std::vector<std::string> Log;
// -1 means no statistics dialog has been shown yet.
TStatsMode ShownStatsView = -1;
int PumpsPerAnimation = 0;

namespace {

struct TScriptedAction {
  std::string Line;
  int Remaining = 0;
  std::function<void()> Action;
};

// Pending actions; each is erased when it fires.
std::vector<TScriptedAction> Script;

// Join("DrawPiece", {3, 4, 2}) gives "DrawPiece 3 4 2"; a bool argument prints as 0 or 1.
std::string Join(const std::string& name, std::initializer_list<long long> values) {
  std::string line = name;
  for (long long value : values) {
    line += ' ';
    line += std::to_string(value);
  }
  return line;
}

// Logs first, then runs what is due, so a scripted action's own calls follow
// the line that triggered it.
void Record(const std::string& line) {
  Log.push_back(line);
  // Due actions are collected and run only after the loop. An action may call outputs itself and
  // so re-enter Record and change Script while it is being walked.
  std::vector<std::function<void()>> due;
  for (auto it = Script.begin(); it != Script.end();) {
    // Remaining counts down only on exactly matching lines, so an occurrence of 3 fires on the
    // third match. An occurrence of 0 or less never reaches zero and never fires.
    if (it->Line == line && --it->Remaining == 0) {
      due.push_back(std::move(it->Action));
      it = Script.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& action : due) action();
}

}  // namespace

void At(const std::string& line, int occurrence, std::function<void()> action) {
  Script.push_back({line, occurrence, std::move(action)});
}

void InstallRecorder() {
  Log.clear();
  ShownStatsView = -1;
  Script.clear();
  PumpsPerAnimation = 0;
  TGameOutputs& o = GameOutputs;
  o.DrawEmptyBoard = [] { Record("DrawEmptyBoard"); };
  o.DrawPiece = [](int c, int r, TPieceCode p) { Record(Join("DrawPiece", {c, r, p})); };
  o.DrawFixedPiece = [](int c, int r, TPieceCode p) { Record(Join("DrawFixedPiece", {c, r, p})); };
  o.DrawFlooded = [](int c, int r, TPieceCode p) { Record(Join("DrawFlooded", {c, r, p})); };
  o.FrameCellRed = [](int c, int r) { Record(Join("FrameCellRed", {c, r})); };
  o.AnimateWater = [](int c, int r, TPieceCode p, TDirection d) {
    Record(Join("AnimateWater", {c, r, p, d}));
    // Each pump logs ProcessMessages, so an action scripted on that line runs in the middle of the
    // animation.
    for (int i = 0; i < PumpsPerAnimation; ++i) GameOutputs.ProcessMessages();
  };
  o.ShowScore = [](std::int32_t v) { Record(Join("ShowScore", {v})); };
  o.DrawGaugeEmpty = [] { Record("DrawGaugeEmpty"); };
  o.DrawGaugeStep = [](std::int32_t t) { Record(Join("DrawGaugeStep", {t})); };
  o.DrawQueue = [] {
    const TPieceQueue& q = Game.Queue;
    Record(Join("DrawQueue", {q.NextLeft, q.NextRight, q.Current}));
  };
  o.PlayGameSound = [](std::int32_t code) { Record(Join("PlayGameSound", {code})); };
  o.ShowStatsDialog = [](TStatsMode view) {
    ShownStatsView = view;
    Record(Join("ShowStatsDialog", {view}));
  };
  o.SetCountdownTimer = [](bool on) { Record(Join("SetCountdownTimer", {on})); };
  o.SetWaterTimer = [](bool on) { Record(Join("SetWaterTimer", {on})); };
  o.SetNewGameLabel = [](bool on) { Record(Join("SetNewGameLabel", {on})); };
  o.ProcessMessages = [] { Record("ProcessMessages"); };
  o.Wait = [](std::int32_t ms) { Record(Join("Wait", {ms})); };
  o.ShowCursor = [](int c, int r) { Record(Join("ShowCursor", {c, r})); };
  o.HideCursor = [] { Record("HideCursor"); };
  o.ShowPausePanel = [](bool shown) { Record(Join("ShowPausePanel", {shown})); };
  o.HoldTimers = [](bool held) { Record(Join("HoldTimers", {held})); };
  // Always reports that events arrived, so a wait loop keeps waiting until something else ends the
  // pause. Tests replace this hook to make it return false.
  o.WaitForEvents = [] {
    Record("WaitForEvents");
    return true;
  };
}

void Put(int column, int row, TPieceCode piece) {
  // Laid pieces are left free and unlocked; set-up pieces are locked and not free, as
  // CheckSetUpBoard expects.
  const bool setUp = piece >= pcSourceDown;
  Board.Cell(column, row) = TCell{static_cast<std::uint8_t>(setUp ? 0 : 1),
                                  static_cast<std::uint8_t>(setUp ? 1 : 0), piece};
}

void PutSource(int column, int row, TPieceCode source) {
  Put(column, row, source);
  Game.WaterHead = {column, row};
  Game.FlowDirection = SourceDirection(source);
}

void SpendPendingWater() {
  // Does nothing when no water start is pending or running.
  if (!WaterPendingOrRunning()) return;
  Game.WaterFlowing = true;
  StartWater();
}

void RulesTest::SetUp() {
  InstallRecorder();
  // Water armed by an earlier test is spent first; Log.clear then drops whatever it recorded.
  SpendPendingWater();
  Log.clear();
  Board = TBoard{};
  Game = TGameState{};
  ScoringMode = 1;
  QualifyingScore = 0;
  RandSeed(20240611);
}
