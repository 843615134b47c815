/*
 * Plans pipes for the soak player, from the source piece on the board to the outlet. Both planners
 * start from StartOfPipe and step through Moves: PlanPipe runs a breadth-first search over (cell,
 * direction) states and rebuilds the path from parent links, while PlanWindingPipe runs a random
 * depth-first search and falls back to PlanPipe. PieceFits and PipeCellDone compare pieces against
 * a planned cell, and the pixel helpers turn a cell into a random press point on the board
 * picture.
 */
#include "SoakPlayer.h"

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <optional>

#include "draw/Rysowanie.h"
#include "tests/support/BoardPoints.h"

namespace {

// The water's position and the direction it is moving as it leaves Head.
struct TState {
  TPosition Head;
  TDirection Direction = 0;
};

// Scans column by column and returns the first source found.
std::optional<TPosition> FindSource() {
  for (int c = 1; c <= BoardColumns; ++c)
    for (int r = 1; r <= BoardRows; ++r)
      if (KindOf(Board.Cell(c, r).Piece) == TPieceKind::Source) return TPosition{c, r};
  return std::nullopt;
}

// Index of a state for the search's bookkeeping.
int Key(const TState& s) {
  // Unique per column, row and direction, e.g. column 2, row 3, direction 1 gives ((2 * (BoardRows
  // + 1)) + 3) * 5 + 1.
  return ((s.Head.Column * (BoardRows + 1)) + s.Head.Row) * 5 + s.Direction;
}

// Where the water can go from `from`: into a free cell (any turn, as the
// player will lay what is needed) or through a fixed piece that leads on.
std::vector<TState> Moves(const TState& from) {
  std::vector<TState> moves;
  const TPosition next = Neighbour(from.Head, from.Direction);
  if (!OnBoard(next)) return moves;
  const TCell& cell = Board.Cell(next.Column, next.Row);
  // Locked cells other than fixed pieces, such as the source or cells already filled, give no
  // move; the outlet is caught by OutletReached instead.
  if (cell.Locked) {
    if (KindOf(cell.Piece) == TPieceKind::Fixed) {
      const TDirection out = ExitDirection(cell.Piece, from.Direction);
      if (out) moves.push_back({next, out});
    }
    return moves;
  }
  for (TDirection out = dirUp; out <= dirLeft; ++out) {
    // Skips the direction two apart from the incoming one.
    if (std::abs(out - from.Direction) != 2) moves.push_back({next, out});
  }
  return moves;
}

std::vector<TPipeCell> Unwind(std::vector<std::optional<TState>>& parent, TState last) {
  std::vector<TPipeCell> pipe;
  // The start state has no parent, so the loop stops there and the source cell itself is not part
  // of the pipe.
  for (TState s = last; parent[Key(s)]; s = *parent[Key(s)]) {
    pipe.push_back({s.Head, parent[Key(s)]->Direction, s.Direction});
  }
  std::reverse(pipe.begin(), pipe.end());
  return pipe;
}

bool CrossesItself(const std::vector<TPipeCell>& pipe) {
  for (std::size_t i = 0; i < pipe.size(); ++i)
    for (std::size_t j = i + 1; j < pipe.size(); ++j)
      if (pipe[i].Cell == pipe[j].Cell) return true;
  return false;
}

// Depth first in random order, each cell at most once: a winding pipe, as
// long as the budget of steps finds one no longer than maxLength.
bool Wander(const TState& s, std::vector<TPipeCell>& pipe, std::vector<bool>& used,
            TSoakRandom& random, int maxLength, int& budget) {
  if (OutletReached(s.Direction, s.Head)) return true;
  // budget is shared by every call of one search, so it caps the total work, not the depth.
  if (--budget < 0 || int(pipe.size()) >= maxLength) return false;
  std::vector<TState> moves = Moves(s);
  // Fisher–Yates shuffle, so each planned pipe winds differently.
  for (std::size_t i = moves.size(); i > 1; --i)
    std::swap(moves[i - 1], moves[random.Below(int(i))]);
  for (const TState& next : moves) {
    const int cell = next.Head.Column * (BoardRows + 1) + next.Head.Row;
    // used is per cell, not per direction, so the winding pipe never crosses itself.
    if (used[cell]) continue;
    used[cell] = true;
    pipe.push_back({next.Head, s.Direction, next.Direction});
    if (Wander(next, pipe, used, random, maxLength, budget)) return true;
    pipe.pop_back();
    used[cell] = false;
  }
  return false;
}

std::optional<TState> StartOfPipe() {
  const std::optional<TPosition> source = FindSource();
  if (!source) return std::nullopt;
  return TState{*source, SourceDirection(Board.Cell(source->Column, source->Row).Piece)};
}

}  // namespace

std::vector<TPipeCell> PlanPipe() {
  const std::optional<TState> start = StartOfPipe();
  if (!start) return {};
  // Sized to hold every Key the search can produce.
  std::vector<std::optional<TState>> parent((BoardColumns + 2) * (BoardRows + 1) * 5);
  std::vector<bool> seen(parent.size());
  std::deque<TState> open{*start};
  seen[Key(*start)] = true;
  while (!open.empty()) {
    const TState s = open.front();
    open.pop_front();
    if (OutletReached(s.Direction, s.Head)) {
      std::vector<TPipeCell> pipe = Unwind(parent, s);
      // States differ by direction, so a shortest path may pass a cell twice; such a pipe is
      // dropped rather than searching on.
      return CrossesItself(pipe) ? std::vector<TPipeCell>{} : pipe;
    }
    for (const TState& next : Moves(s)) {
      if (seen[Key(next)]) continue;
      seen[Key(next)] = true;
      parent[Key(next)] = s;
      open.push_back(next);
    }
  }
  return {};
}

std::vector<TPipeCell> PlanWindingPipe(TSoakRandom& random, int maxLength) {
  const std::optional<TState> start = StartOfPipe();
  if (!start) return {};
  std::vector<TPipeCell> pipe;
  std::vector<bool> used((BoardColumns + 2) * (BoardRows + 1));
  used[start->Head.Column * (BoardRows + 1) + start->Head.Row] = true;
  int budget = 5000;
  if (Wander(*start, pipe, used, random, maxLength, budget)) return pipe;
  // Gives the shortest pipe, or nothing, when the random search fails within its budget.
  return PlanPipe();
}

bool PieceFits(TPieceCode piece, const TPipeCell& cell) {
  return piece != pcNone && ExitDirection(piece, cell.In) == cell.Out;
}

bool PipeCellDone(const TPipeCell& cell) {
  return PieceFits(Board.Cell(cell.Cell.Column, cell.Cell.Row).Piece, cell);
}

int PixelOfColumn(int column, TSoakRandom& random) {
  // Adds a random offset under BoardPitch, clamped so the press stays inside the picture.
  return std::min(BoardWidth - 1, PressX(column, random.Below(BoardPitch)));
}

int PixelOfRow(int row, TSoakRandom& random) {
  return std::min(BoardHeight - 1, PressY(row, random.Below(BoardPitch)));
}
