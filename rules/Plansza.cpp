// The board, the connection rules, level set-up, the piece queue and the table
// of outputs. Game control, placement and the water flow are in PlanszaGra.cpp.
#include "rules/Plansza.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "runtime/Runtime.h"

// The one board every rule reads and writes; TBoard's cells are 1-based, so index 0 of each axis
// is never touched.
TBoard Board;
TGameState Game;
TGameOutputs GameOutputs;

// --- Board, pieces and directions -------------------------------------------------

namespace {

// The sides that take water in: a source's pipe only lets it out.
unsigned OpenSides(TPieceCode piece) {
  // A source opens no side to incoming water, so the flow can never run back into it; a fixed
  // piece opens the same sides as its laid twin through PipeSides.
  return KindOf(piece) == TPieceKind::Source ? 0 : PipeSides(piece);
}

bool IsValidDirection(TDirection direction) {
  return direction >= dirUp && direction <= dirLeft;
}

TDirection Opposite(TDirection direction) {
  // Turns a direction around: up 1 gives (2 % 4) + 1 = 3, down; left 4 gives (5 % 4) + 1 = 2,
  // right.
  return (direction + 1) % 4 + 1;
}

}  // namespace

bool OnBoard(TPosition position) {
  return position.Column >= 1 && position.Column <= BoardColumns && position.Row >= 1 &&
         position.Row <= BoardRows;
}

TPieceCode PieceAt(TPosition position) {
  // Off the board this returns pcNone, which opens no side, so water flowing off an edge is
  // refused and spills.
  if (!OnBoard(position)) return pcNone;
  return Board.Cell(position.Column, position.Row).Piece;
}

TPosition Neighbour(TPosition position, TDirection direction) {
  switch (direction) {
    case dirUp:
      return {position.Column, position.Row - 1};
    case dirRight:
      return {position.Column + 1, position.Row};
    case dirDown:
      return {position.Column, position.Row + 1};
    case dirLeft:
      return {position.Column - 1, position.Row};
    default:
      // An invalid direction, such as the 0 ExitDirection gives for a blocked pipe, leaves the
      // position where it was.
      return position;
  }
}

bool Accepts(TDirection direction, TPosition head) {
  if (!IsValidDirection(direction)) return false;
  // The next cell must open on the side facing the head. For example, flowing right (2) needs the
  // neighbour's left bit, SideBit(4); pcHorizontal has it and pcVertical does not.
  return (OpenSides(PieceAt(Neighbour(head, direction))) & SideBit(Opposite(direction))) != 0;
}

bool OutletReached(TDirection direction, TPosition head) {
  const TPieceCode piece = PieceAt(Neighbour(head, direction));
  // An outlet counts only when the flow runs in its own direction. pcOutletRight's pipe is on its
  // left, so water must arrive flowing right.
  switch (direction) {
    case dirUp:
      return piece == pcOutletUp;
    case dirRight:
      return piece == pcOutletRight;
    case dirDown:
      return piece == pcOutletDown;
    case dirLeft:
      return piece == pcOutletLeft;
    default:
      return false;
  }
}

TDirection ExitDirection(TPieceCode piece, TDirection entry) {
  // A result of 0 means the water cannot go on: the entry is invalid, or the piece is closed on
  // the side the water comes in by.
  if (!IsValidDirection(entry)) return 0;
  const unsigned sides = OpenSides(piece);
  const unsigned entrySide = SideBit(Opposite(entry));
  if ((sides & entrySide) == 0) return 0;
  // A cross, laid or fixed, lets water straight through, so a second pass crosses it the other
  // way.
  if (piece == pcCross || piece == pcFixedCross) return entry;
  // Every other piece has two open sides: the water leaves by the one it did
  // not come in by.
  for (TDirection side = dirUp; side <= dirLeft; ++side) {
    // For example, pcBendLeftBottom entered while flowing right comes in on its left side and
    // sends the water down (3).
    if (SideBit(side) != entrySide && (sides & SideBit(side)) != 0) return side;
  }
  // Reached only by a piece with one open side, such as an outlet.
  return 0;
}

TDirection SourceDirection(TPieceCode piece) {
  switch (piece) {
    case pcSourceDown:
      return dirDown;
    case pcSourceLeft:
      return dirLeft;
    case pcSourceUp:
      return dirUp;
    case pcSourceRight:
      return dirRight;
    default:
      return 0;
  }
}

// --- Set-up and queue -------------------------------------------------------------

TPieceCode RandomPiece() {
  // For a non-negative draw, the remainder 0..6 plus 1 gives the laid codes
  // pcCross..pcBendTopRight; the next three helpers shift the range the same way to sources 8..11,
  // outlets 12..15 and fixed pieces 16..22.
  return static_cast<TPieceCode>(Random(100) % 7 + 1);
}
TPieceCode RandomSource() {
  return static_cast<TPieceCode>(Random(100) % 4 + 8);
}
TPieceCode RandomOutlet() {
  return static_cast<TPieceCode>(Random(100) % 4 + 12);
}
TPieceCode RandomFixedPiece() {
  return static_cast<TPieceCode>(Random(100) % 7 + 16);
}

TPosition RandomPosition() {
  TPosition position;
  // Columns 2..11 and rows 2..10 make up the 90-cell set-up area, which keeps set-up pieces off
  // the board's outer ring.
  position.Column = Random(10) + 2;
  position.Row = Random(9) + 2;
  return position;
}

void ResetBoard() {
  for (int column = 1; column <= BoardColumns; ++column) {
    // Each cell goes back to Free, unlocked and empty.
    for (int row = 1; row <= BoardRows; ++row) Board.Cell(column, row) = TCell{};
  }
  GameOutputs.DrawEmptyBoard();
}

namespace {

void PutSetUpPiece(TPosition position, TPieceCode piece) {
  TCell& cell = Board.Cell(position.Column, position.Row);
  // Free set to cfNo keeps later set-up pieces off this cell; Locked set to cfYes makes ClickCell
  // refuse to lay a piece here.
  cell.Free = cfNo;
  cell.Locked = cfYes;
  cell.Piece = piece;
}

bool FarFrom(TPosition a, TPosition b) {
  // Both the columns and the rows must differ by at least 2. For example, (3,3) and (5,4) are too
  // close because their rows differ by 1.
  return std::abs(a.Column - b.Column) > 1 && std::abs(a.Row - b.Row) > 1;
}

}  // namespace

void PlaceSourceAndOutlet() {
  const TPieceCode source = RandomSource();
  const TPosition at = RandomPosition();
  PutSetUpPiece(at, source);
  GameOutputs.DrawPiece(at.Column, at.Row, source);
  // The water head starts on the source, and its first flow direction is the one the source's pipe
  // faces.
  Game.WaterHead = at;
  Game.FlowDirection = SourceDirection(source);

  TPosition outletAt = RandomPosition();
  while (!FarFrom(at, outletAt)) outletAt = RandomPosition();
  const TPieceCode outlet = RandomOutlet();
  PutSetUpPiece(outletAt, outlet);
  GameOutputs.DrawPiece(outletAt.Column, outletAt.Row, outlet);
}

void PlaceFixedPieces() {
  // The set-up area holds 90 cells; the source and the outlet leave 88.
  const int count = std::clamp(Game.BankedScore / 1000, 0, MaxFixedPieces);
  for (int i = 0; i < count; ++i) PlaceFixedPiece();
}

void PlaceFixedPiece() {
  const TPieceCode piece = RandomFixedPiece();
  TPosition at = RandomPosition();
  while (Board.Cell(at.Column, at.Row).Free == cfNo) at = RandomPosition();
  PutSetUpPiece(at, piece);
  GameOutputs.DrawFixedPiece(at.Column, at.Row, piece);
}

void NewQueue() {
  Game.Queue.NextLeft = RandomPiece();
  Game.Queue.NextRight = RandomPiece();
  Game.Queue.Current = RandomPiece();
  GameOutputs.DrawQueue();
}

void AdvanceQueue() {
  // The pieces move one slot along: the right-hand one becomes current, the left-hand one moves
  // right, and a new piece enters at the left. A drawn piece is therefore laid after two advances.
  Game.Queue.Current = Game.Queue.NextRight;
  Game.Queue.NextRight = Game.Queue.NextLeft;
  Game.Queue.NextLeft = RandomPiece();
  GameOutputs.DrawQueue();
}

// --- What the rules ask of the rest ------------------------------------------------

namespace {

template <typename F>
void RequireSet(const F& entry, const char* name) {
  // An empty std::function tests false.
  if (!entry) throw std::logic_error(std::string("GameOutputs.") + name + " is not set");
}

}  // namespace

// Checks the entries in the struct's declaration order and stops at the first one that is empty.
void CheckGameOutputs() {
  const TGameOutputs& o = GameOutputs;
  RequireSet(o.DrawEmptyBoard, "DrawEmptyBoard");
  RequireSet(o.DrawPiece, "DrawPiece");
  RequireSet(o.DrawFixedPiece, "DrawFixedPiece");
  RequireSet(o.DrawFlooded, "DrawFlooded");
  RequireSet(o.FrameCellRed, "FrameCellRed");
  RequireSet(o.AnimateWater, "AnimateWater");
  RequireSet(o.ShowScore, "ShowScore");
  RequireSet(o.DrawGaugeEmpty, "DrawGaugeEmpty");
  RequireSet(o.DrawGaugeStep, "DrawGaugeStep");
  RequireSet(o.DrawQueue, "DrawQueue");
  RequireSet(o.PlayGameSound, "PlayGameSound");
  RequireSet(o.ShowStatsDialog, "ShowStatsDialog");
  RequireSet(o.SetCountdownTimer, "SetCountdownTimer");
  RequireSet(o.SetWaterTimer, "SetWaterTimer");
  RequireSet(o.SetNewGameLabel, "SetNewGameLabel");
  RequireSet(o.ProcessMessages, "ProcessMessages");
  RequireSet(o.Wait, "Wait");
  RequireSet(o.ShowCursor, "ShowCursor");
  RequireSet(o.HideCursor, "HideCursor");
  RequireSet(o.ShowPausePanel, "ShowPausePanel");
  RequireSet(o.HoldTimers, "HoldTimers");
  RequireSet(o.WaitForEvents, "WaitForEvents");
}

void SilenceGameOutputs() {
  TGameOutputs& o = GameOutputs;
  // Each chained assignment gives one do-nothing lambda to every entry that shares its signature.
  o.DrawEmptyBoard = o.DrawGaugeEmpty = o.DrawQueue = o.ProcessMessages = o.HideCursor = [] {};
  o.DrawPiece = o.DrawFixedPiece = o.DrawFlooded = [](int, int, TPieceCode) {};
  o.FrameCellRed = o.ShowCursor = [](int, int) {};
  o.AnimateWater = [](int, int, TPieceCode, TDirection) {};
  o.ShowScore = o.DrawGaugeStep = o.Wait = o.ShowStatsDialog = [](std::int32_t) {};
  o.PlayGameSound = [](TGameSound) {};
  o.SetCountdownTimer = o.SetWaterTimer = o.SetNewGameLabel = o.ShowPausePanel =
      o.HoldTimers = [](bool) {};
  // Returning false makes HoldWhilePaused return at once.
  o.WaitForEvents = [] { return false; };
}
