// The game rules: the board, the pieces and how they connect, level set-up and
// the piece queue, the countdown, laying pieces, the water flow and the scoring.
// The rules decide everything and report what must be seen or heard only
// through GameOutputs; they know no pixels, no windows, no clock.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

// --- Board, pieces and directions -------------------------------------------------

using TDirection = std::int32_t;
constexpr TDirection dirUp = 1, dirRight = 2, dirDown = 3, dirLeft = 4;

struct TPosition {
  std::int32_t Column = 0;
  std::int32_t Row = 0;
  bool operator==(const TPosition&) const = default;
};

using TPieceCode = std::uint8_t;
constexpr TPieceCode pcNone = 0, pcCross = 1, pcHorizontal = 2, pcVertical = 3,
                     pcBendLeftBottom = 4, pcBendLeftTop = 5, pcBendBottomRight = 6,
                     pcBendTopRight = 7, pcSourceDown = 8, pcSourceLeft = 9, pcSourceUp = 10,
                     pcSourceRight = 11, pcOutletUp = 12, pcOutletRight = 13, pcOutletDown = 14,
                     pcOutletLeft = 15, pcFixedCross = 16, pcFixedHorizontal = 17,
                     pcFixedVertical = 18, pcFixedBendLeftBottom = 19, pcFixedBendLeftTop = 20,
                     pcFixedBendBottomRight = 21, pcFixedBendTopRight = 22;

// What each piece code is, for the rules, the drawing, the art generator and
// the tests alike.
enum class TPieceKind : std::uint8_t { Empty, Laid, Source, Outlet, Fixed };

constexpr TPieceKind KindOf(TPieceCode piece) {
  if (piece >= pcCross && piece <= pcBendTopRight) return TPieceKind::Laid;
  if (piece >= pcSourceDown && piece <= pcSourceRight) return TPieceKind::Source;
  if (piece >= pcOutletUp && piece <= pcOutletLeft) return TPieceKind::Outlet;
  if (piece >= pcFixedCross && piece <= pcFixedBendTopRight) return TPieceKind::Fixed;
  return TPieceKind::Empty;
}

// A fixed piece's laid twin of the same shape (pcFixedCross: pcCross, ...);
// any other piece is its own.
constexpr TPieceCode LaidTwin(TPieceCode piece) {
  return KindOf(piece) == TPieceKind::Fixed ? TPieceCode(piece - (pcFixedCross - pcCross)) : piece;
}

// Sides of a cell as bits, one per direction: the side at the top is the one
// water leaves by when it flows up.
using TSides = std::uint8_t;
constexpr TSides SideBit(TDirection side) {
  return TSides(1u << side);
}
constexpr TSides sdTop = SideBit(dirUp), sdRight = SideBit(dirRight), sdBottom = SideBit(dirDown),
                 sdLeft = SideBit(dirLeft);

// The sides a piece's pipe reaches, indexed by LaidTwin(piece): a source's
// one side is where its water leaves, an outlet's where water comes in.
inline constexpr TSides kPipeSides[pcOutletLeft + 1] = {
    0,
    sdLeft | sdRight | sdTop | sdBottom,  // pcCross
    sdLeft | sdRight,                     // pcHorizontal
    sdTop | sdBottom,                     // pcVertical
    sdLeft | sdBottom,                    // pcBendLeftBottom
    sdLeft | sdTop,                       // pcBendLeftTop
    sdBottom | sdRight,                   // pcBendBottomRight
    sdTop | sdRight,                      // pcBendTopRight
    sdBottom,                             // pcSourceDown
    sdLeft,                               // pcSourceLeft
    sdTop,                                // pcSourceUp
    sdRight,                              // pcSourceRight
    sdBottom,                             // pcOutletUp
    sdLeft,                               // pcOutletRight
    sdTop,                                // pcOutletDown
    sdRight,                              // pcOutletLeft
};
constexpr TSides PipeSides(TPieceCode piece) {
  const TPieceCode twin = LaidTwin(piece);
  return twin <= pcOutletLeft ? kPipeSides[twin] : 0;
}

// A cell's flags are bytes holding one of these.
using TCellFlag = std::uint8_t;
constexpr TCellFlag cfNo = 0, cfYes = 1;

struct TCell {
  TCellFlag Free = cfYes;   // no set-up piece lies here
  TCellFlag Locked = cfNo;  // the player may not lay a piece here
  TPieceCode Piece = pcNone;
};

constexpr int BoardColumns = 13;
constexpr int BoardRows = 11;

// 1-based: Cell(c, r) with c 1..13 and r 1..11. Index 0 is unused.
struct TBoard {
  TCell Cells[BoardColumns + 1][BoardRows + 1];
  TCell& Cell(int column, int row) { return Cells[column][row]; }
  const TCell& Cell(int column, int row) const { return Cells[column][row]; }
};

extern TBoard Board;

bool OnBoard(TPosition position);        // columns 1 to 13, rows 1 to 11
TPieceCode PieceAt(TPosition position);  // pcNone off the board
TPosition Neighbour(TPosition position, TDirection direction);
bool Accepts(TDirection direction, TPosition head);
bool OutletReached(TDirection direction, TPosition head);
TDirection ExitDirection(TPieceCode piece, TDirection entry);
TDirection SourceDirection(TPieceCode piece);

// --- Set-up and queue -------------------------------------------------------------

struct TPieceQueue {
  TPieceCode NextLeft = pcNone;
  TPieceCode NextRight = pcNone;
  TPieceCode Current = pcNone;
};

TPieceCode RandomPiece();
TPieceCode RandomSource();
TPieceCode RandomOutlet();
TPieceCode RandomFixedPiece();
TPosition RandomPosition();

void ResetBoard();
void PlaceSourceAndOutlet();
void PlaceFixedPieces();  // at most MaxFixedPieces
void PlaceFixedPiece();
void NewQueue();
void AdvanceQueue();
constexpr int MaxFixedPieces = 88;

// --- Game state and control --------------------------------------------------------

// The game's sounds, as PlayGameSound names them by their resources.
using TGameSound = std::int32_t;
constexpr TGameSound gsZrzarte = 1,  // a refused click; a game over outside the top ten
    gsKomplet = 2,                   // a completed level
    gsKoniecGry = 3;                 // a game over that enters the top ten

using TStatsMode = std::int32_t;
constexpr TStatsMode smRanking = 0, smGameOver = 1, smAbout = 2, smLevelDone = 3;

// The countdown: TCzas ticks every CountdownTickMs; each of the first
// GaugeTicks ticks fills GaugeStepHeight more rows of the gauge, the next one
// arms TWoda, whose one tick WaterStartMs later starts the water.
constexpr std::int32_t CountdownTickMs = 2000;
constexpr std::int32_t GaugeTicks = 34;
constexpr std::int32_t GaugeStepHeight = 8;
constexpr std::int32_t WaterStartMs = 1000;

struct TGameState {
  std::int32_t BankedScore = 0;
  std::int32_t RunningScore = 0;
  std::int32_t PipeLength = 0;
  std::int32_t SkippedCount = 0;
  std::int32_t OverwrittenCount = 0;
  std::int32_t CountdownTick = 0;  // the countdown's ticks so far in this level
  bool GameActive = false;
  bool WaterFlowing = false;
  bool Closing = false;
  TPosition WaterHead;
  TDirection FlowDirection = 0;
  TPieceQueue Queue;
  // The keyboard's share: a paused level, and the board cursor (the highlighted
  // cell, or where the first arrow key shows it).
  bool Paused = false;
  TPosition CursorCell{1, 1};
  bool CursorShown = false;
};

extern TGameState Game;

void NewGame();
void NextLevel();
void CountdownStep();
void StartWater();

// True while TWoda is armed or the water runs: a new game is refused then.
bool WaterPendingOrRunning();

// --- Placement ----------------------------------------------------------------------

// The board image's cells as a press finds them: BoardPitch pixels apart, the
// first one BoardPressOffset pixels in from the image's corner.
constexpr std::int32_t BoardPitch = 44;
constexpr std::int32_t BoardPressOffset = 2;
// The cell under a press at pixel (x, y) of the board image.
TPosition PressToCell(int x, int y);
// The main window's board press: hides the board cursor, remembers the cell
// for it, and presses the cell.
void BoardPress(int x, int y);
// ClickCell when a level is in play, not paused, and the cell is on the board.
void PressCell(TPosition cell);
void ClickCell(std::int32_t column, std::int32_t row);

// --- Water flow and level outcome -------------------------------------------------

void RunWater();
void CountSkipped();
void RollScoreDown();
void GameOver();

// --- The score at the statistics dialog --------------------------------------------

// The main window's close label: true when a game is in play whose banked
// score enters the top ten, so the nickname is asked for before the end.
bool CloseAsksForNickname();
// The nickname typed in the game-over view enters the top ten with the banked
// score, which is then spent: the score shows 0.
void EnterNickname(const std::string& name);
// The dialog closed by its close label: a game-over view spends the banked
// score (the score shows 0); the other views leave it.
void StatsDialogClosed(TStatsMode view);

// --- Keys: the board cursor and the pause ---------------------------------------------

// The first arrow key shows the cursor on its cell; later ones move it one cell,
// stopping at the board's edges. Nothing while paused.
void MoveCursor(TDirection direction);
// Space or Enter: the shown cursor's cell is pressed as the mouse presses it.
void PressCursorCell();
// P or Pause: pauses a level in play (the countdown, the second before the
// water, the water run) or resumes a paused one.
void TogglePause();
// Both timers stop with the time left kept, the pause panel covers the board,
// and the water stops at its next strip (HoldWhilePaused).
void PauseGame();
// Everything goes on from where it stopped. Nothing when not paused.
void ResumeGame();
// Called by the water's drawing between two strips: while the level is paused
// it waits for events, and returns once the pause ends (or the program does).
void HoldWhilePaused();

// --- What the rules ask of the rest ------------------------------------------------

// Filled once by the main window at start-up, by a recorder in tests. Every
// entry must be set (CheckGameOutputs).
struct TGameOutputs {
  std::function<void()> DrawEmptyBoard;
  std::function<void(int column, int row, TPieceCode piece)> DrawPiece;
  std::function<void(int column, int row, TPieceCode piece)> DrawFixedPiece;
  std::function<void(int column, int row, TPieceCode piece)> DrawFlooded;
  std::function<void(int column, int row)> FrameCellRed;
  std::function<void(int column, int row, TPieceCode piece, TDirection entry)> AnimateWater;
  std::function<void(std::int32_t value)> ShowScore;
  std::function<void()> DrawGaugeEmpty;
  std::function<void(std::int32_t tick)> DrawGaugeStep;
  std::function<void()> DrawQueue;
  std::function<void(TGameSound code)> PlayGameSound;
  std::function<void(TStatsMode view)> ShowStatsDialog;  // modal, in that view
  std::function<void(bool enabled)> SetCountdownTimer;   // TCzas
  std::function<void(bool enabled)> SetWaterTimer;       // TWoda
  std::function<void(bool enabled)> SetNewGameLabel;     // LNowaGra
  std::function<void()> ProcessMessages;                 // let pending events run
  std::function<void(std::int32_t ms)> Wait;
  std::function<void(int column, int row)> ShowCursor;  // the highlight on that cell
  std::function<void()> HideCursor;
  std::function<void(bool shown)> ShowPausePanel;  // covering the board
  std::function<void(bool held)> HoldTimers;       // TCzas and TWoda keep their time left
  // Waits for events and handles them; false once the program is ending.
  std::function<bool()> WaitForEvents;
};

extern TGameOutputs GameOutputs;
// Raises std::logic_error naming the first empty entry.
void CheckGameOutputs();
// Fills every entry with one that does nothing (WaitForEvents: false, as at the
// program's end), for programs that run the rules alone, with nothing to show.
void SilenceGameOutputs();
