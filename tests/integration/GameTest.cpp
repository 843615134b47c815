// Whole games through the real windows: pieces laid by presses on the board,
// the water creeping through them, the level's dialog, the next level and a
// spill with its nickname entry.
#include "GameWindows.h"

namespace {

class GameTest : public GameWindows {};

constexpr TPosition kSource{3, 5};
constexpr TPosition kOutlet{7, 5};

// Frame of a piece code in the piece sheet.
int PieceFrame(TPieceCode piece) {
  return piece - 1;
}

struct PressCase {
  int x, y;
  TMouseButton button;
  TPosition cell;
};

// Pixels 0 to 45 fall in column (row) 1, each following 44 in the next; every
// mouse button lays the piece.
TEST_F(GameTest, BoardPressesLayTheCurrentPieceOnTheCellUnderThem) {
  Start();
  Click(FGlowny->LNowaGra);
  BuildBoard({13, 1}, pcSourceDown, {12, 11}, pcOutletDown);
  const PressCase presses[] = {
      {0, 0, mbLeft, {1, 1}},      {1, 100, mbLeft, {1, 3}},  {46, 0, mbLeft, {2, 1}},
      {45, 45, mbRight, {1, 1}},   {90, 46, mbRight, {3, 2}}, {533, 485, mbMiddle, {13, 11}},
      {300, 200, mbRight, {7, 5}},
  };
  const TPieceCode pieces[] = {pcCross, pcVertical, pcBendLeftTop};
  for (std::size_t i = 0; i < std::size(presses); ++i) {
    const PressCase& p = presses[i];
    const TPieceCode piece = pieces[i % std::size(pieces)];
    SCOPED_TRACE(std::to_string(p.x) + ", " + std::to_string(p.y));
    Game.Queue.Current = piece;
    ClickAt(FGlowny->ImPlansza, p.x, p.y, p.button);
    Pump();
    EXPECT_EQ(Board.Cell(p.cell.Column, p.cell.Row).Piece, piece);
    EXPECT_TRUE(CellShowsFrame(p.cell.Column, p.cell.Row, *PieceSheet, piece - 1));
  }
  EXPECT_EQ(CellsWithPieces(pcCross, pcBendTopRight).size(), 6u);
  EXPECT_TRUE(sounds_.empty());

  // A locked cell refuses the piece with a sound.
  PressCell(12, 11);
  EXPECT_EQ(Board.Cell(12, 11).Piece, pcOutletDown);
  EXPECT_EQ(sounds_, std::vector<std::string>{"Zrzarte"});
}

class WholeGame : public GameWindows {
 protected:
  // A new game from the label: the first level with its source and outlet.
  void StartNewGame();
  // The countdown runs on; pieces laid, one replaced, one left dry.
  void LayTheFirstLevel();
  // The source clicked early, a piece laid ahead of the running water, the
  // completed level and its view.
  void RunTheFirstLevel();
  // The next level: one fixed piece for the 1050 banked, the score kept.
  void CheckTheNextLevel();
  // A spill, the game-over view and a nickname with Polish letters.
  void SpillAndEnterANickname();
  // The nickname's record among the top ten on disk.
  void CheckTheTopTen();

  std::unique_ptr<TBitmap> digits_;  // the score's digits, read at the start
};

void WholeGame::StartNewGame() {
  Start();
  digits_ = Picture("Cyfry", 250, 37);
  Click(FGlowny->LNowaGra);
  EXPECT_TRUE(Game.GameActive);
  EXPECT_FALSE(FGlowny->LNowaGra.Enabled());
  EXPECT_TRUE(FGlowny->TCzas.Enabled());
  EXPECT_TRUE(FGlowny->PWynik.Visible());
  EXPECT_TRUE(SameBlock(FGlowny->ImWynik.Canvas(), 0, 0, digits_->Canvas(), 0, 0, 25, 37));
  EXPECT_EQ(CellsWithPieces(pcSourceDown, pcSourceRight).size(), 1u);
  EXPECT_EQ(CellsWithPieces(pcOutletUp, pcOutletLeft).size(), 1u);
  EXPECT_TRUE(CellsWithPieces(pcFixedCross, pcFixedBendTopRight).empty());
}

void WholeGame::LayTheFirstLevel() {
  // The countdown runs on: a few gauge steps.
  AdvanceClock(10000);
  EXPECT_EQ(Game.CountdownTick, 5);

  BuildBoard(kSource, pcSourceRight, kOutlet, pcOutletRight);
  // Points won before, so that this level banks more than 1000.
  Game.RunningScore = 1000;
  LayPiece(4, 5, pcVertical);
  LayPiece(4, 5, pcHorizontal);  // replaced; no charge while nothing is banked
  LayPiece(5, 5, pcHorizontal);
  LayPiece(10, 10, pcBendLeftTop);  // left dry
  EXPECT_EQ(Game.OverwrittenCount, 0);
  EXPECT_TRUE(CellShowsFrame(5, 5, *PieceSheet, PieceFrame(pcHorizontal)));
}

void WholeGame::RunTheFirstLevel() {
  // The source clicked early: the countdown stops and the water starts a second later.
  PressCell(kSource.Column, kSource.Row);
  EXPECT_FALSE(FGlowny->TCzas.Enabled());
  EXPECT_TRUE(FGlowny->TWoda.Enabled());

  // While the water is in cell 5, the last piece goes in ahead of it.
  bool laidAhead = false;
  When([] { return Board.Cell(5, 5).Locked == 1; },
       [&] {
         EXPECT_TRUE(Game.WaterFlowing);
         EXPECT_FALSE(CellShowsFrame(4, 5, *PieceSheet, PieceFrame(pcHorizontal)))
             << "the passed cell shows water";
         EXPECT_TRUE(CellShowsFrame(kSource.Column, kSource.Row, *FloodedSheet, 3));
         LayPiece(6, 5, pcHorizontal);
         laidAhead = Board.Cell(6, 5).Piece == pcHorizontal;
       });
  bool levelViewSeen = false;
  WhenShown(*FStatystyka, [&] {
    levelViewSeen = true;
    EXPECT_EQ(StatsMode, smLevelDone);
    EXPECT_TRUE(FStatystyka->PNastepnyPoziom.Visible());
    EXPECT_FALSE(FStatystyka->PPseudoGracza.Visible());
    EXPECT_EQ(Game.PipeLength, 3);
    EXPECT_EQ(Game.SkippedCount, 1);
    EXPECT_EQ(Game.BankedScore, 1050);
    EXPECT_EQ(Game.RunningScore, 1050);
    EXPECT_TRUE(CellShowsFrame(kOutlet.Column, kOutlet.Row, *FloodedSheet, 5));
    EXPECT_EQ(FGlowny->ImPlansza.Canvas().Pixel(CellCorner(10, 10).X, CellCorner(10, 10).Y + 20),
              clRed)
        << "the dry piece is framed red";
    EXPECT_EQ(FStatystyka->Left(), FGlowny->PTlo.Left() + 350);
    EXPECT_EQ(FStatystyka->Top(), FGlowny->PTlo.Top() + 140);
    Click(FStatystyka->LNastepnyPoziom);
  });
  RandSeed(7);
  AdvanceClock(1000);
  EXPECT_TRUE(laidAhead);
  EXPECT_TRUE(levelViewSeen);
  EXPECT_TRUE(errors_.empty()) << errors_.front();
  ASSERT_EQ(sounds_, std::vector<std::string>{"Komplet"});
}

void WholeGame::CheckTheNextLevel() {
  // The next level: one fixed piece for the 1050 banked, the score kept, the
  // new-game label enabled from now on.
  EXPECT_FALSE(FStatystyka->Visible());
  EXPECT_TRUE(Game.GameActive);
  EXPECT_TRUE(FGlowny->LNowaGra.Enabled());
  EXPECT_TRUE(FGlowny->TCzas.Enabled());
  const std::vector<TPosition> fixed = CellsWithPieces(pcFixedCross, pcFixedBendTopRight);
  ASSERT_EQ(fixed.size(), 1u);
  EXPECT_TRUE(CellShowsFrame(fixed[0].Column, fixed[0].Row, *FixedSheet,
                             Board.Cell(fixed[0].Column, fixed[0].Row).Piece - pcFixedCross));
  EXPECT_EQ(FGlowny->PWynik.Width(), 100);
  for (int i = 0; i < 4; ++i) {
    const int digit = "1050"[i] - '0';
    EXPECT_TRUE(
        SameBlock(FGlowny->ImWynik.Canvas(), 25 * i, 0, digits_->Canvas(), 25 * digit, 0, 25, 37));
  }
}

void WholeGame::SpillAndEnterANickname() {
  // A spill: the water leaves the source into an empty cell.
  const TPosition next = Neighbour(Game.WaterHead, Game.FlowDirection);
  ASSERT_FALSE(OutletReached(Game.FlowDirection, Game.WaterHead));
  ASSERT_FALSE(Accepts(Game.FlowDirection, Game.WaterHead));
  ASSERT_TRUE(!OnBoard(next) || Board.Cell(next.Column, next.Row).Piece == pcNone);
  PressCell(Game.WaterHead.Column, Game.WaterHead.Row);
  std::string viewSounds;
  WhenShown(*FStatystyka, [&] {
    EXPECT_EQ(StatsMode, smGameOver);
    EXPECT_FALSE(Game.GameActive);
    EXPECT_TRUE(FStatystyka->PPseudoGracza.Visible());
    EXPECT_FALSE(FStatystyka->PNastepnyPoziom.Visible());
    EXPECT_TRUE(FStatystyka->EPseudoGracza.Focused());
    TypeText(FStatystyka->EPseudoGracza, "Żółw Jaś");
    PressKey(FStatystyka->EPseudoGracza, 13);
  });
  AdvanceClock(1000);
  EXPECT_TRUE(errors_.empty()) << errors_.front();
  EXPECT_EQ(sounds_, (std::vector<std::string>{"Komplet", "KoniecGry", "KoniecGry"}));
  EXPECT_FALSE(FStatystyka->Visible());
  EXPECT_EQ(FStatystyka->EPseudoGracza.Text(), "Żółw Jaś");
  EXPECT_EQ(Game.BankedScore, 0);
  EXPECT_TRUE(SameBlock(FGlowny->ImWynik.Canvas(), 0, 0, digits_->Canvas(), 0, 0, 25, 37));
  EXPECT_TRUE(FGlowny->LNowaGra.Enabled());
}

void WholeGame::CheckTheTopTen() {
  const std::string players = ReadData("Players.dat");
  ASSERT_EQ(players.size(), 200u);
  EXPECT_EQ(RecordScore(Record(players, 1)), 1500);
  EXPECT_EQ(RecordName(Record(players, 2)), "\xAF\xF3\xB3w Ja\x9C");
  EXPECT_EQ(RecordScore(Record(players, 2)), 1050);
  EXPECT_EQ(RecordScore(Record(players, 3)), 600);
  EXPECT_EQ(RecordScore(Record(players, 10)), 50);
}

// New game, pieces laid, an early start at the source, a piece laid ahead of
// the running water, the completed level and its view, the next level with its
// fixed piece, a spill, the game-over view and a nickname with Polish letters.
TEST_F(WholeGame, FromNewGameToTheTopTen) {
  ASSERT_NO_FATAL_FAILURE(StartNewGame());
  ASSERT_NO_FATAL_FAILURE(LayTheFirstLevel());
  ASSERT_NO_FATAL_FAILURE(RunTheFirstLevel());
  ASSERT_NO_FATAL_FAILURE(CheckTheNextLevel());
  ASSERT_NO_FATAL_FAILURE(SpillAndEnterANickname());
  CheckTheTopTen();
}

// The countdown's 35th tick arms the water; with another scoring mode nothing
// is charged and nothing is framed.
TEST_F(GameTest, WaterStartsByItselfWhenTheCountdownRunsOut) {
  WriteData("Start.ini", "1\r\n2\r\n");
  Start();
  Click(FGlowny->LNowaGra);
  BuildBoard(kSource, pcSourceRight, kOutlet, pcOutletRight);
  for (int c = 4; c <= 6; ++c) LayPiece(c, 5, pcHorizontal);
  LayPiece(1, 1, pcCross);
  AdvanceClock(68000);
  EXPECT_EQ(Game.CountdownTick, 34);
  EXPECT_FALSE(Game.WaterFlowing);
  AdvanceClock(2000);
  EXPECT_FALSE(FGlowny->TCzas.Enabled());
  EXPECT_TRUE(FGlowny->TWoda.Enabled());
  EXPECT_FALSE(Game.WaterFlowing);
  WhenShown(*FStatystyka, [] { Click(FStatystyka->LCloseStatystyka); });
  AdvanceClock(1000);
  EXPECT_TRUE(Game.WaterFlowing);
  EXPECT_FALSE(Game.GameActive);
  EXPECT_EQ(Game.PipeLength, 3);
  EXPECT_EQ(Game.SkippedCount, 0);
  EXPECT_EQ(Game.BankedScore, 60);
  EXPECT_NE(FGlowny->ImPlansza.Canvas().Pixel(1, 1), clRed);
  // The level-complete view closed by its close label: no next level.
  EXPECT_FALSE(FGlowny->TCzas.Enabled());
  EXPECT_TRUE(FGlowny->LNowaGra.Enabled());
  EXPECT_TRUE(errors_.empty());
}

}  // namespace
