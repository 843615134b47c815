// Game control and the countdown, laying pieces, and the water flow with the
// level's outcome.
#include <algorithm>
#include <cstdint>

#include "rules/Plansza.h"
#include "store/Gracze.h"
#include "store/Ustawienia.h"

namespace {

// While TWoda is armed, or RunWater is on the stack (its animation lets other
// handlers run inside it), the level's board and water head must stay put.
bool WaterArmed = false;
// Only TWaterRunningMark sets or clears this flag.
bool WaterRunning = false;

// Sets WaterRunning for as long as RunWater is running; the destructor clears it on every way out,
// including an exception thrown by an output. It cannot be copied, so the flag has a single owner.
struct TWaterRunningMark {
  TWaterRunningMark() { WaterRunning = true; }
  ~TWaterRunningMark() { WaterRunning = false; }
  TWaterRunningMark(const TWaterRunningMark&) = delete;
  TWaterRunningMark& operator=(const TWaterRunningMark&) = delete;
};

// Each cell the water passes adds this; RollScoreDown counts down in steps of the same size.
constexpr std::int32_t PointsPerCell = 20;
constexpr std::int32_t SkippedPenalty = 10;
constexpr std::int32_t ReplacementPenalty = 5;

// The per-level counters start from zero; the scores are set separately by NewGame and NextLevel.
void ResetLevelCounters() {
  Game.PipeLength = 0;
  Game.SkippedCount = 0;
  Game.OverwrittenCount = 0;
}

// Stops the countdown and starts TWoda's single tick. WaterArmed stays set until StartWater clears
// it, and NewGame is refused until then. This is reached at the countdown's end or from a click on
// the source.
void ArmWater() {
  GameOutputs.SetCountdownTimer(false);
  GameOutputs.DrawGaugeEmpty();
  GameOutputs.SetWaterTimer(true);
  WaterArmed = true;
}

}  // namespace

// --- Game control and countdown ------------------------------------------------------

bool WaterPendingOrRunning() {
  return WaterArmed || WaterRunning;
}

void NewGame() {
  if (WaterPendingOrRunning()) return;
  // Ends any pause first, so the panel and the held timers are released before the board is
  // rebuilt.
  ResumeGame();
  NewQueue();
  Game.GameActive = true;
  Game.WaterFlowing = false;
  ResetBoard();
  // The banked score is zeroed before PlaceFixedPieces, so the first level has no fixed pieces.
  Game.BankedScore = 0;
  GameOutputs.ShowScore(0);
  Game.RunningScore = Game.BankedScore;
  ResetLevelCounters();
  GameOutputs.DrawGaugeEmpty();
  PlaceSourceAndOutlet();
  PlaceFixedPieces();
  Game.CountdownTick = 0;
  GameOutputs.SetCountdownTimer(true);
  // The new-game label stays off while the game is in play; CompleteLevel and SpillWater turn it
  // back on.
  GameOutputs.SetNewGameLabel(false);
}

// The banked score carries over, so the number of fixed pieces grows with it; for example, 2300
// banked gives 2.
void NextLevel() {
  NewQueue();
  Game.GameActive = true;
  ResetBoard();
  Game.WaterFlowing = false;
  GameOutputs.DrawGaugeEmpty();
  PlaceSourceAndOutlet();
  PlaceFixedPieces();
  Game.CountdownTick = 0;
  GameOutputs.SetCountdownTimer(true);
  GameOutputs.ShowScore(Game.BankedScore);
  Game.RunningScore = Game.BankedScore;
  ResetLevelCounters();
}

void CountdownStep() {
  ++Game.CountdownTick;
  // Ticks 1 to 34 each fill one step of the gauge (34 x 2000 ms = 68 s); tick 35, at 70 s, arms
  // the water, which starts 1 s later.
  if (Game.CountdownTick <= GaugeTicks) {
    GameOutputs.DrawGaugeStep(Game.CountdownTick);
    return;
  }
  ArmWater();
}

void StartWater() {
  // The timer and the flag are cleared before the check, so a spent tick still disarms.
  GameOutputs.SetWaterTimer(false);
  WaterArmed = false;
  // A level's water runs once; a tick that comes after it has started is spent.
  if (Game.WaterFlowing) return;
  RunWater();
}

// --- Placement ----------------------------------------------------------------------

TPosition PressToCell(int x, int y) {
  // For example, x = 46 gives 44 / 44 + 1 = column 2, and x = 45 gives column 1. Division
  // truncates toward zero, so x = 0 also gives column 1.
  return {(x - BoardPressOffset) / BoardPitch + 1, (y - BoardPressOffset) / BoardPitch + 1};
}

void BoardPress(int x, int y) {
  const TPosition cell = PressToCell(x, y);
  // An off-board press leaves the cursor's cell unchanged but still hides the cursor.
  if (OnBoard(cell)) Game.CursorCell = cell;
  if (Game.CursorShown) {
    Game.CursorShown = false;
    GameOutputs.HideCursor();
  }
  PressCell(cell);
}

void PressCell(TPosition cell) {
  if (Game.GameActive && !Game.Paused && OnBoard(cell)) ClickCell(cell.Column, cell.Row);
}

void ClickCell(std::int32_t column, std::int32_t row) {
  if (!OnBoard({column, row})) return;
  TCell& cell = Board.Cell(column, row);
  // Set-up pieces and cells the water has passed are locked. A click on the source starts the
  // water early; any other locked cell plays the refusal sound.
  if (cell.Locked == cfYes) {
    if (KindOf(cell.Piece) != TPieceKind::Source) {
      GameOutputs.PlayGameSound(gsZrzarte);
    } else if (!Game.WaterFlowing) {
      ArmWater();
    }
    return;
  }
  // Overwriting a piece costs 5 points, but only in this scoring mode and never while nothing is
  // banked, such as on a game's first level.
  if (ScoringMode == scAllPenalties && cell.Piece != pcNone && Game.BankedScore > 0) {
    Game.RunningScore -= ReplacementPenalty;
    ++Game.OverwrittenCount;
    GameOutputs.ShowScore(Game.RunningScore);
  }
  cell.Piece = Game.Queue.Current;
  GameOutputs.DrawPiece(column, row, Game.Queue.Current);
  AdvanceQueue();
}

// --- Water flow and level outcome -------------------------------------------------

namespace {

// The cell is locked and counted before it is drawn, so a click during its
// animation is refused; the next cell is read only after the animation, so a
// piece laid there meanwhile is the one the water meets.
void PassNextCell() {
  const TDirection entry = Game.FlowDirection;
  // The head moves before the cell is read, so the cell read is the one the water enters.
  Game.WaterHead = Neighbour(Game.WaterHead, entry);
  const TPosition at = Game.WaterHead;
  TCell& cell = Board.Cell(at.Column, at.Row);
  const TPieceCode piece = cell.Piece;
  cell.Locked = cfYes;
  ++Game.PipeLength;
  GameOutputs.AnimateWater(at.Column, at.Row, piece, entry);
  // The piece passed Accepts just before and is locked, so the exit follows from the same piece
  // that was drawn.
  Game.FlowDirection = ExitDirection(piece, entry);
  Game.RunningScore += PointsPerCell;
  GameOutputs.ShowScore(Game.RunningScore);
}

void CompleteLevel() {
  Game.GameActive = false;
  GameOutputs.PlayGameSound(gsKomplet);
  // In these modes, each laid piece the water skipped costs points, and the running score counts
  // down to the banked one. For example, 600 with 3 skipped banks 570: one 20-point step to 580,
  // then 570 is shown.
  if (ScoringMode == scSkippedOnly || ScoringMode == scAllPenalties) {
    CountSkipped();
    RollScoreDown();
    Game.RunningScore = Game.BankedScore;
  } else {
    Game.BankedScore = Game.RunningScore;
  }
  GameOutputs.ShowStatsDialog(smLevelDone);
  GameOutputs.SetNewGameLabel(true);
}

void SpillWater() {
  Game.GameActive = false;
  // The banked score still holds the level's start, so the level's points roll away. For example,
  // 1240 running over 1000 banked takes 12 steps.
  RollScoreDown();
  GameOver();
  GameOutputs.SetNewGameLabel(true);
}

}  // namespace

void RunWater() {
  // The water's animation lets other handlers run, so a second call made during a run returns at
  // once.
  if (WaterRunning) return;
  const TWaterRunningMark running;
  Game.WaterFlowing = true;
  GameOutputs.DrawFlooded(Game.WaterHead.Column, Game.WaterHead.Row, PieceAt(Game.WaterHead));
  for (;;) {
    // The outlet test must come before Accepts. The outlet also opens toward the flow, so it would
    // pass Accepts and be entered, and its exit of 0 would then count as a spill.
    if (OutletReached(Game.FlowDirection, Game.WaterHead)) {
      const TPosition outlet = Neighbour(Game.WaterHead, Game.FlowDirection);
      GameOutputs.DrawFlooded(outlet.Column, outlet.Row, PieceAt(outlet));
      CompleteLevel();
      return;
    }
    if (!Accepts(Game.FlowDirection, Game.WaterHead)) {
      SpillWater();
      return;
    }
    PassNextCell();
  }
}

void CountSkipped() {
  std::int32_t skipped = 0;
  for (int column = 1; column <= BoardColumns; ++column) {
    for (int row = 1; row <= BoardRows; ++row) {
      const TCell& cell = Board.Cell(column, row);
      // Set-up pieces and passed cells are locked, so only laid pieces the water never reached are
      // counted.
      if (cell.Piece == pcNone || cell.Locked != cfNo) continue;
      ++skipped;
      GameOutputs.FrameCellRed(column, row);
      ++Game.SkippedCount;
    }
  }
  Game.BankedScore = Game.RunningScore - SkippedPenalty * skipped;
}

void RollScoreDown() {
  // The difference is taken in 64 bits so the subtraction cannot overflow. A negative difference
  // gives no steps, and any remainder under 20 is covered by showing the banked score at the end.
  const std::int64_t difference = static_cast<std::int64_t>(Game.RunningScore) - Game.BankedScore;
  const std::int64_t steps = std::max<std::int64_t>(difference / PointsPerCell, 0);
  for (std::int64_t i = 0; i < steps; ++i) {
    Game.RunningScore -= PointsPerCell;
    GameOutputs.ShowScore(Game.RunningScore);
    GameOutputs.ProcessMessages();
    GameOutputs.Wait(100);
  }
  GameOutputs.ShowScore(Game.BankedScore);
  GameOutputs.ProcessMessages();
  GameOutputs.Wait(500);
}

void GameOver() {
  RefreshPlayers();  // the top ten as it is now, should another copy have saved into it
  GameOutputs.PlayGameSound(Qualifies(Game.BankedScore) ? gsKoniecGry : gsZrzarte);
  GameOutputs.ShowStatsDialog(smGameOver);
}

// --- The score at the statistics dialog ------------------------------------------------

bool CloseAsksForNickname() {
  return Game.GameActive && Qualifies(Game.BankedScore);
}

namespace {

void SpendBankedScore() {
  Game.BankedScore = 0;
  GameOutputs.ShowScore(0);
}

}  // namespace

void EnterNickname(const std::string& name) {
  // The entry is saved before the score is spent, since spending zeroes BankedScore.
  SaveNicknameEntry(name, Game.BankedScore);
  SpendBankedScore();
}

void StatsDialogClosed(TStatsMode view) {
  if (view == smGameOver) SpendBankedScore();
}

// --- Keys: the board cursor and the pause ---------------------------------------------

void MoveCursor(TDirection direction) {
  if (Game.Paused) return;
  if (Game.CursorShown) {
    const TPosition next = Neighbour(Game.CursorCell, direction);
    // Neighbour leaves the cell in place for an invalid direction, and an off-board step is
    // ignored, so the cursor stops at the edge.
    if (OnBoard(next)) Game.CursorCell = next;
  }
  Game.CursorShown = true;
  GameOutputs.ShowCursor(Game.CursorCell.Column, Game.CursorCell.Row);
}

void PressCursorCell() {
  if (Game.CursorShown) PressCell(Game.CursorCell);
}

void TogglePause() {
  if (Game.Paused)
    ResumeGame();
  else
    PauseGame();
}

void PauseGame() {
  // Only a level in play can be paused.
  if (Game.Paused || !Game.GameActive) return;
  Game.Paused = true;
  GameOutputs.HoldTimers(true);
  GameOutputs.ShowPausePanel(true);
}

void ResumeGame() {
  if (!Game.Paused) return;
  Game.Paused = false;
  // The panel is hidden before the timers are released, the reverse of PauseGame's order.
  GameOutputs.ShowPausePanel(false);
  GameOutputs.HoldTimers(false);
}

void HoldWhilePaused() {
  // WaitForEvents handles the key that ends the pause; it returns false when the program is
  // ending, which ends the loop.
  while (Game.Paused && GameOutputs.WaitForEvents()) {
  }
}
