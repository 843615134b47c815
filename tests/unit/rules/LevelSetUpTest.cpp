// Level set-up and the piece queue.
#include <cstdlib>

#include "Recorder.h"
#include "runtime/Runtime.h"

namespace {

// Piece code ranges for set-up pieces: 8 to 11 are sources, 12 to 15 are outlets and 16 to 22 are
// fixed pieces. These are the ranges RandomSource, RandomOutlet and RandomFixedPiece are held to
// below. Laid pieces are 1 to 7.
bool IsSourceCode(int p) {
  return p >= 8 && p <= 11;
}
bool IsOutletCode(int p) {
  return p >= 12 && p <= 15;
}
bool IsFixedCode(int p) {
  return p >= 16 && p <= 22;
}

// Holds what CheckSetUpBoard found: the last source cell and the last outlet cell it met, plus a
// count of each kind of set-up piece. The positions keep their default value when no such piece is
// found.
struct TSetUpSeen {
  TPosition source, outlet;
  int sources = 0, outlets = 0, fixed = 0;
};

// Checks what every set-up leaves on the board and reports what it found.
TSetUpSeen CheckSetUpBoard() {
  TSetUpSeen seen;
  for (int c = 1; c <= BoardColumns; ++c) {
    for (int r = 1; r <= BoardRows; ++r) {
      const TCell& cell = Board.Cell(c, r);
      SCOPED_TRACE("cell " + std::to_string(c) + "," + std::to_string(r));
      // An empty cell must be free and unlocked, which is the state ResetBoard leaves.
      if (cell.Piece == pcNone) {
        EXPECT_EQ(cell.Free, 1);
        EXPECT_EQ(cell.Locked, 0);
        continue;
      }
      EXPECT_EQ(cell.Free, 0);
      EXPECT_EQ(cell.Locked, 1);
      // Set-up pieces must lie in columns 2 to 11 and rows 2 to 10, never on the board's outer
      // ring.
      EXPECT_TRUE(c >= 2 && c <= 11 && r >= 2 && r <= 10);
      if (IsSourceCode(cell.Piece)) {
        ++seen.sources;
        seen.source = {c, r};
      } else if (IsOutletCode(cell.Piece)) {
        ++seen.outlets;
        seen.outlet = {c, r};
      } else {
        EXPECT_TRUE(IsFixedCode(cell.Piece)) << int(cell.Piece);
        ++seen.fixed;
      }
    }
  }
  // Exactly one source and one outlet, whatever the seed.
  EXPECT_EQ(seen.sources, 1);
  EXPECT_EQ(seen.outlets, 1);
  return seen;
}

int FixedPiecesOnBoard() {
  int n = 0;
  // Adds the bool result as 0 or 1 for each cell.
  for (int c = 1; c <= BoardColumns; ++c)
    for (int r = 1; r <= BoardRows; ++r) n += IsFixedCode(Board.Cell(c, r).Piece);
  return n;
}

}  // namespace

struct LevelSetUpTest : RulesTest {};

TEST_F(LevelSetUpTest, SetUpOverManySeeds) {
  // Runs 400 seeds, with the banked score cycling through 0 to 39000. For example, seed 7 banks
  // 7000 and so expects seven fixed pieces.
  for (std::uint32_t seed = 1; seed <= 400; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    RandSeed(seed);
    Game.BankedScore = static_cast<std::int32_t>(seed % 40) * 1000;
    NextLevel();
    const TSetUpSeen seen = CheckSetUpBoard();
    // The source and the outlet must be at least two cells apart, both in column and in row.
    EXPECT_GE(std::abs(seen.source.Column - seen.outlet.Column), 2);
    EXPECT_GE(std::abs(seen.source.Row - seen.outlet.Row), 2);
    // One piece per cell: a fixed piece laid over the source, the outlet or
    // another fixed piece would leave fewer than were asked for.
    EXPECT_EQ(seen.fixed, Game.BankedScore / 1000);
    // The water starts on the source and heads the way that source points.
    EXPECT_EQ(Game.WaterHead, seen.source);
    EXPECT_EQ(Game.FlowDirection, SourceDirection(PieceAt(seen.source)));
    for (TPieceCode p : {Game.Queue.NextLeft, Game.Queue.NextRight, Game.Queue.Current}) {
      EXPECT_TRUE(p >= 1 && p <= 7);
    }
    // Stops at the first failing seed; SCOPED_TRACE has already named it.
    if (HasFailure()) break;
  }
}

TEST_F(LevelSetUpTest, FixedPiecesByBankedScore) {
  // Expected fixed pieces are the banked score divided by 1000 and truncated. Negative scores give
  // none and the count is capped at 88, so 89000 and 90000 both give 88 and -2500 gives 0.
  const struct {
    std::int32_t banked;
    int pieces;
  } cases[] = {{0, 0},  {999, 0},   {1000, 1},   {1999, 1},   {2500, 2},
               {-1, 0}, {-2500, 0}, {88999, 88}, {89000, 88}, {90000, 88}};
  for (const auto& c : cases) {
    SCOPED_TRACE("banked " + std::to_string(c.banked));
    Game.BankedScore = c.banked;
    NextLevel();
    EXPECT_EQ(FixedPiecesOnBoard(), c.pieces);
    // Each case must also keep the general set-up rules: one source, one outlet, nothing on the
    // ring.
    CheckSetUpBoard();
  }
}

// Levels recorded for three seeds at a banked score of 3000 (three fixed
// pieces): the queue and every piece on the board. A change in what the set-up
// draws, or in the order it draws it, changes the level a seed gives.
TEST_F(LevelSetUpTest, EachSeedSetsUpItsRecordedLevel) {
  struct Placed {
    TPosition cell;
    TPieceCode piece;
  };
  const struct {
    std::uint32_t seed;
    TPieceCode nextLeft, nextRight, current;
    std::vector<Placed> board;
  } cases[] = {
      // clang-format off
      {7, pcCross, pcHorizontal, pcCross,
       {{{2, 2}, pcFixedHorizontal}, {{4, 2}, pcFixedBendTopRight}, {{6, 10}, pcSourceRight}, {{7, 4}, pcFixedVertical}, {{9, 6}, pcOutletRight}}},
      {99, pcBendLeftTop, pcVertical, pcBendTopRight,
       {{{2, 6}, pcFixedHorizontal}, {{7, 10}, pcOutletRight}, {{9, 4}, pcFixedBendLeftBottom}, {{10, 2}, pcFixedHorizontal}, {{10, 8}, pcSourceRight}}},
      {31337, pcVertical, pcBendLeftTop, pcBendBottomRight,
       {{{3, 7}, pcFixedBendBottomRight}, {{4, 4}, pcSourceDown}, {{8, 2}, pcFixedBendBottomRight}, {{9, 8}, pcFixedCross}, {{11, 7}, pcOutletLeft}}},
      // clang-format on
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("seed " + std::to_string(c.seed));
    RandSeed(c.seed);
    Game.BankedScore = 3000;
    NextLevel();
    EXPECT_EQ(Game.Queue.NextLeft, c.nextLeft);
    EXPECT_EQ(Game.Queue.NextRight, c.nextRight);
    EXPECT_EQ(Game.Queue.Current, c.current);
    // Value-initialised, so every unlisted cell expects pcNone. Comparing every cell makes an
    // extra piece fail as surely as a missing one.
    TBoard expected{};
    for (const Placed& p : c.board) expected.Cell(p.cell.Column, p.cell.Row).Piece = p.piece;
    for (int col = 1; col <= BoardColumns; ++col) {
      for (int row = 1; row <= BoardRows; ++row)
        EXPECT_EQ(int(Board.Cell(col, row).Piece), int(expected.Cell(col, row).Piece))
            << "cell " << col << "," << row;
    }
  }
}

TEST_F(LevelSetUpTest, SetUpShowsWhatItPlaces) {
  // At 2000, two fixed pieces are placed. The source and outlet are then the only other pieces, so
  // they must account for the two DrawPiece lines.
  Game.BankedScore = 2000;
  NextLevel();
  int pieces = 0, fixed = 0, empties = 0;
  for (const std::string& line : Log) {
    int c, r, p;
    // sscanf returns 3 only for a line of exactly this form. Each drawn piece must match what the
    // board holds at that cell.
    if (std::sscanf(line.c_str(), "DrawPiece %d %d %d", &c, &r, &p) == 3) {
      ++pieces;
      EXPECT_EQ(Board.Cell(c, r).Piece, p) << line;
    } else if (std::sscanf(line.c_str(), "DrawFixedPiece %d %d %d", &c, &r, &p) == 3) {
      ++fixed;
      EXPECT_EQ(Board.Cell(c, r).Piece, p) << line;
    }
    empties += line == "DrawEmptyBoard";
  }
  EXPECT_EQ(pieces, 2);
  EXPECT_EQ(fixed, 2);
  EXPECT_EQ(empties, 1);
}

TEST_F(LevelSetUpTest, ResetBoardClearsEveryCell) {
  // Places a laid piece, a fixed piece and an outlet, two of them in the corners.
  Put(1, 1, pcCross);
  Put(13, 11, pcFixedCross);
  Put(6, 6, pcOutletUp);
  ResetBoard();
  for (int c = 1; c <= BoardColumns; ++c) {
    for (int r = 1; r <= BoardRows; ++r) {
      const TCell& cell = Board.Cell(c, r);
      EXPECT_TRUE(cell.Free == 1 && cell.Locked == 0 && cell.Piece == pcNone) << c << "," << r;
    }
  }
  // A reset draws the empty board once and nothing else.
  EXPECT_EQ(Log, std::vector<std::string>{"DrawEmptyBoard"});
}

TEST_F(LevelSetUpTest, LayingMovesTheQueueOn) {
  Game.GameActive = true;
  // The queue is ordered NextLeft, NextRight, Current. Laying uses Current (7); Current takes
  // NextRight (5), NextRight takes NextLeft (2), and NextLeft gets a fresh draw (2).
  Game.Queue = {2, 5, 7};
  RandSeed(5);  // the next piece this seed draws is 2
  // GameActive must be set, or the click lays nothing.
  ClickCell(4, 4);
  EXPECT_EQ(Board.Cell(4, 4).Piece, 7);
  EXPECT_EQ(Game.Queue.Current, 5);
  EXPECT_EQ(Game.Queue.NextRight, 2);
  EXPECT_EQ(Game.Queue.NextLeft, 2);
  EXPECT_EQ(Log, (std::vector<std::string>{"DrawPiece 4 4 7", "DrawQueue 2 2 5"}));
}

TEST_F(LevelSetUpTest, RandomDrawsStayInTheirRanges) {
  // Each array is sized so a drawn value indexes it directly: pieces up to 7, fixed up to 22,
  // column up to 11, row up to 10.
  int pieces[8] = {}, fixed[23] = {}, columns[14] = {}, rows[12] = {};
  for (int i = 0; i < 3000; ++i) {
    const int p = RandomPiece(), s = RandomSource(), o = RandomOutlet(), f = RandomFixedPiece();
    ASSERT_TRUE(p >= 1 && p <= 7);
    ASSERT_TRUE(s >= 8 && s <= 11);
    ASSERT_TRUE(o >= 12 && o <= 15);
    ASSERT_TRUE(f >= 16 && f <= 22);
    ++pieces[p];
    ++fixed[f];
    const TPosition at = RandomPosition();
    ASSERT_TRUE(at.Column >= 2 && at.Column <= 11 && at.Row >= 2 && at.Row <= 10);
    ++columns[at.Column];
    ++rows[at.Row];
  }
  // Both end values were reached, which shows each range is inclusive at both ends.
  for (int n : {columns[2], columns[11], rows[2], rows[10]}) EXPECT_GT(n, 0);
  for (int p = 1; p <= 7; ++p) EXPECT_GT(pieces[p], 0);
  for (int f = 16; f <= 22; ++f) EXPECT_GT(fixed[f], 0);
}
