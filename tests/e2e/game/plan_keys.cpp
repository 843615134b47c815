// Plans a first level played from the keyboard alone: given the seed the game
// is started with, it sets up the same level with the game's own rules, finds
// a way for the water from the source to the outlet, and prints the xdotool
// key names that lay it (unwanted pieces go to a spare cell until the queue
// offers a fitting one) and then press the source. Prints the number of cells
// on the way on a second line.
#include <cstdio>
#include <cstdlib>
#include <map>
#include <queue>
#include <string>
#include <vector>

#include "rules/Plansza.h"
#include "runtime/Runtime.h"

namespace {

TPosition Find(TPieceCode from, TPieceCode to) {
  for (int c = 1; c <= BoardColumns; ++c)
    for (int r = 1; r <= BoardRows; ++r)
      if (Board.Cell(c, r).Piece >= from && Board.Cell(c, r).Piece <= to) return {c, r};
  return {};
}

TDirection Opposite(TDirection d) {
  return d <= 2 ? d + 2 : d - 2;
}

struct ByCell {
  bool operator()(TPosition a, TPosition b) const {
    return a.Column != b.Column ? a.Column < b.Column : a.Row < b.Row;
  }
};

// Cells from `from` to `to` on the board, around the source and the outlet.
std::vector<TPosition> Way(TPosition from, TPosition to, TPosition source, TPosition outlet) {
  std::map<TPosition, TPosition, ByCell> cameFrom{{from, from}};
  std::queue<TPosition> open;
  open.push(from);
  while (!open.empty()) {
    const TPosition at = open.front();
    open.pop();
    if (at == to) break;
    for (TDirection d = dirUp; d <= dirLeft; ++d) {
      const TPosition next = Neighbour(at, d);
      if (!OnBoard(next) || next == source || next == outlet || cameFrom.count(next)) continue;
      cameFrom[next] = at;
      open.push(next);
    }
  }
  if (!cameFrom.count(to)) return {};
  std::vector<TPosition> way{to};
  while (!(way.back() == from)) way.push_back(cameFrom[way.back()]);
  return {way.rbegin(), way.rend()};
}

TDirection Step(TPosition a, TPosition b) {
  for (TDirection d = dirUp; d <= dirLeft; ++d)
    if (Neighbour(a, d) == b) return d;
  return 0;
}

// Does the piece, laid at `cell`, take water flowing in `entry` from `head` and
// send it on in `exit`?
bool Fits(TPieceCode piece, TPosition head, TPosition cell, TDirection entry, TDirection exit) {
  TCell& target = Board.Cell(cell.Column, cell.Row);
  const TPieceCode before = target.Piece;
  target.Piece = piece;
  const bool fits = Accepts(entry, head) && ExitDirection(piece, entry) == exit;
  target.Piece = before;
  return fits;
}

struct Keys {
  std::string line;
  TPosition cursor{1, 1};
  void Add(const char* key) { line += std::string(line.empty() ? "" : " ") + key; }
  void MoveTo(TPosition cell) {
    for (; cursor.Column < cell.Column; ++cursor.Column) Add("Right");
    for (; cursor.Column > cell.Column; --cursor.Column) Add("Left");
    for (; cursor.Row < cell.Row; ++cursor.Row) Add("Down");
    for (; cursor.Row > cell.Row; --cursor.Row) Add("Up");
  }
  void Press(TPosition cell) {
    MoveTo(cell);
    Add("space");
    ClickCell(cell.Column, cell.Row);
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: plan_keys SEED\n");
    return 2;
  }
  SilenceGameOutputs();
  RandSeed(static_cast<std::uint32_t>(std::strtoul(argv[1], nullptr, 10)));
  NewGame();
  const TPosition source = Find(pcSourceDown, pcSourceRight);
  const TPosition outlet = Find(pcOutletUp, pcOutletLeft);
  const TDirection out = SourceDirection(Board.Cell(source.Column, source.Row).Piece);
  TPosition last{};
  TDirection into = 0;
  for (TDirection d = dirUp; d <= dirLeft; ++d) {
    const TPosition before = Neighbour(outlet, Opposite(d));
    if (OnBoard(before) && OutletReached(d, before)) last = before, into = d;
  }
  const std::vector<TPosition> way = Way(Neighbour(source, out), last, source, outlet);
  if (way.empty() || into == 0) {
    std::fprintf(stderr, "no way from the source to the outlet\n");
    return 1;
  }
  // A spare cell off the way takes the pieces that do not fit.
  TPosition spare{};
  for (int c = BoardColumns; c >= 1 && spare.Column == 0; --c)
    for (int r = BoardRows; r >= 1 && spare.Column == 0; --r) {
      const TPosition p{c, r};
      bool onWay = p == source || p == outlet;
      for (const TPosition w : way) onWay = onWay || w == p;
      if (!onWay) spare = p;
    }
  Keys keys;
  keys.Add("Down");  // shows the cursor on (1, 1)
  TPosition head = source;
  TDirection entry = out;
  for (std::size_t i = 0; i < way.size(); ++i) {
    const TDirection exit = i + 1 < way.size() ? Step(way[i], way[i + 1]) : into;
    for (int tries = 0; !Fits(Game.Queue.Current, head, way[i], entry, exit); ++tries) {
      if (tries > 200) return 1;
      keys.Press(spare);
    }
    keys.Press(way[i]);
    head = way[i];
    entry = exit;
  }
  keys.Press(source);  // the water starts a second later
  std::printf("%s\n%zu\n", keys.line.c_str(), way.size());
  return 0;
}
