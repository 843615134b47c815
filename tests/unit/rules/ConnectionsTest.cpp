// The connection rules over every direction and every piece code.
#include <algorithm>
#include <set>

#include "Recorder.h"

namespace {

const TPosition Middle{7, 6};

// Which codes take water flowing in each direction, as the player learns them.
const std::set<int> AcceptedFlowing[5] = {
    {},
    {1, 3, 4, 6, 12, 16, 18, 19, 21},   // up: open at the bottom
    {1, 2, 4, 5, 13, 16, 17, 19, 20},   // right: open on the left
    {1, 3, 5, 7, 14, 16, 18, 20, 22},   // down: open at the top
    {1, 2, 6, 7, 15, 16, 17, 21, 22}};  // left: open on the right

const TPieceCode OutletFor[5] = {pcNone, pcOutletUp, pcOutletRight, pcOutletDown, pcOutletLeft};

// Where the water leaves each laid piece, by the direction it came in flowing
// (0: the piece does not take it that way). Fixed pieces turn as these.
const TDirection ExitOf[8][5] = {{},
                                 {0, dirUp, dirRight, dirDown, dirLeft},  // cross: straight on
                                 {0, 0, dirRight, 0, dirLeft},            // horizontal
                                 {0, dirUp, 0, dirDown, 0},               // vertical
                                 {0, dirLeft, dirDown, 0, 0},             // bend left-bottom
                                 {0, 0, dirUp, dirLeft, 0},               // bend left-top
                                 {0, dirRight, 0, 0, dirDown},            // bend bottom-right
                                 {0, 0, 0, dirRight, dirUp}};             // bend top-right

TDirection ExpectedExit(int code, TDirection entry) {
  if (code >= 1 && code <= 7) return ExitOf[code][entry];
  if (code >= 16 && code <= 22) return ExitOf[code - 15][entry];
  return 0;
}

TPosition Beside(TPosition p, TDirection d) {
  switch (d) {
    case dirUp:
      return {p.Column, p.Row - 1};
    case dirRight:
      return {p.Column + 1, p.Row};
    case dirDown:
      return {p.Column, p.Row + 1};
    default:
      return {p.Column - 1, p.Row};
  }
}

}  // namespace

struct ConnectionsTest : RulesTest {};

TEST_F(ConnectionsTest, EveryCodeMetFromEveryDirection) {
  for (TDirection d = dirUp; d <= dirLeft; ++d) {
    for (int code = 0; code <= 22; ++code) {
      SCOPED_TRACE("flowing " + std::to_string(d) + " into code " + std::to_string(code));
      Board = TBoard{};
      const TPosition next = Beside(Middle, d);
      Board.Cell(next.Column, next.Row).Piece = static_cast<TPieceCode>(code);
      EXPECT_EQ(Accepts(d, Middle), AcceptedFlowing[d].count(code) == 1);
      EXPECT_EQ(OutletReached(d, Middle), code == OutletFor[d]);
      EXPECT_EQ(ExitDirection(static_cast<TPieceCode>(code), d), ExpectedExit(code, d));
    }
  }
}

TEST_F(ConnectionsTest, CasesThePlayerMeets) {
  struct Case {
    const char* what;
    TPieceCode piece;
    TDirection flowing;
    bool accepted, outlet;
    TDirection leaves;
  };
  const Case cases[] = {
      {"down onto a source open upwards", pcSourceUp, dirDown, false, false, 0},
      {"right onto a source open to the left", pcSourceLeft, dirRight, false, false, 0},
      {"right onto an outlet open at the bottom", pcOutletUp, dirRight, false, false, 0},
      {"up onto an outlet open at the bottom", pcOutletUp, dirUp, true, true, 0},
      {"left into a top-right bend", pcBendTopRight, dirLeft, true, false, dirUp},
      {"up into a bottom-right bend", pcBendBottomRight, dirUp, true, false, dirRight},
      {"right into a fixed left-bottom bend", pcFixedBendLeftBottom, dirRight, true, false,
       dirDown},
      {"down into a fixed cross", pcFixedCross, dirDown, true, false, dirDown},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Board = TBoard{};
    const TPosition next = Beside(Middle, c.flowing);
    Put(next.Column, next.Row, c.piece);
    // The outlet test comes first in the flow, so an outlet never needs to be
    // accepted as a pipe.
    EXPECT_EQ(OutletReached(c.flowing, Middle), c.outlet);
    if (!c.outlet) {
      EXPECT_EQ(Accepts(c.flowing, Middle), c.accepted);
    }
    if (c.accepted && !c.outlet) {
      EXPECT_EQ(ExitDirection(c.piece, c.flowing), c.leaves);
    }
  }
}

TEST_F(ConnectionsTest, TheBoardsEdgeTakesNoWater) {
  // A cross everywhere: only the edge itself can refuse the water.
  for (int c = 1; c <= BoardColumns; ++c)
    for (int r = 1; r <= BoardRows; ++r) Put(c, r, pcCross);
  // The unused slots of the board array must never be read as cells.
  for (int r = 0; r <= BoardRows; ++r) Board.Cells[0][r].Piece = pcCross;
  for (int c = 0; c <= BoardColumns; ++c) Board.Cells[c][0].Piece = pcCross;

  const struct {
    TPosition head;
    TDirection flowing;
  } edges[] = {{{13, 6}, dirRight}, {{1, 6}, dirLeft}, {{7, 1}, dirUp},     {{7, 11}, dirDown},
               {{1, 1}, dirUp},     {{1, 1}, dirLeft}, {{13, 11}, dirDown}, {{13, 11}, dirRight}};
  for (const auto& e : edges) {
    SCOPED_TRACE(std::to_string(e.head.Column) + "," + std::to_string(e.head.Row) + " flowing " +
                 std::to_string(e.flowing));
    EXPECT_FALSE(Accepts(e.flowing, e.head));
    EXPECT_FALSE(OutletReached(e.flowing, e.head));
    EXPECT_EQ(PieceAt(Neighbour(e.head, e.flowing)), pcNone);
  }
  EXPECT_TRUE(Accepts(dirRight, {12, 6}));
  EXPECT_TRUE(Accepts(dirUp, {7, 2}));
}

TEST_F(ConnectionsTest, NeighboursStepOneCell) {
  EXPECT_EQ(Neighbour({5, 5}, dirUp), (TPosition{5, 4}));
  EXPECT_EQ(Neighbour({5, 5}, dirRight), (TPosition{6, 5}));
  EXPECT_EQ(Neighbour({5, 5}, dirDown), (TPosition{5, 6}));
  EXPECT_EQ(Neighbour({5, 5}, dirLeft), (TPosition{4, 5}));
  EXPECT_EQ(Neighbour({13, 11}, dirRight), (TPosition{14, 11}));
  EXPECT_EQ(Neighbour({1, 1}, dirUp), (TPosition{1, 0}));
}

TEST_F(ConnectionsTest, SourcesSendTheWaterTheirOwnWay) {
  EXPECT_EQ(SourceDirection(pcSourceDown), dirDown);
  EXPECT_EQ(SourceDirection(pcSourceLeft), dirLeft);
  EXPECT_EQ(SourceDirection(pcSourceUp), dirUp);
  EXPECT_EQ(SourceDirection(pcSourceRight), dirRight);
}

TEST_F(ConnectionsTest, ACrossTakesTheWaterAgainInItsOtherChannel) {
  Put(7, 6, pcCross);
  Board.Cell(7, 6).Locked = 1;  // the water has already crossed it flowing right
  EXPECT_TRUE(Accepts(dirUp, {7, 7}));
  EXPECT_EQ(ExitDirection(pcCross, dirUp), dirUp);
  EXPECT_TRUE(Accepts(dirLeft, {8, 6}));
}
