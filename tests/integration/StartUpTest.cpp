// The main window's start-up and the three ways the program ends: the close
// request from the system, the close label, and the destroy event.
#include <sys/stat.h>

#include "GameWindows.h"
#include "store/Plik.h"

namespace {

class StartUpTest : public GameWindows {};

TEST_F(StartUpTest, FirstStartWritesBothFilesAndWaitsForANewGame) {
  Start();
  EXPECT_TRUE(errors_.empty());
  EXPECT_EQ(ReadData("Start.ini"), "1\r\n1\r\n");
  const std::string players = ReadData("Players.dat");
  ASSERT_EQ(players.size(), 200u);
  const std::int32_t scores[] = {1500, 600, 400, 400, 250, 150, 100, 100, 50, 50};
  for (int rank = 1; rank <= 10; ++rank)
    EXPECT_EQ(RecordScore(Record(players, rank)), scores[rank - 1]);
  EXPECT_EQ(QualifyingScore, 50);
  EXPECT_EQ(StartDirectory, GetCurrentDir());
  EXPECT_EQ(SoundOn, 1);
  EXPECT_EQ(ScoringMode, 1);
  EXPECT_EQ(WaterStepDelay, 50);
  EXPECT_EQ(CellPitch, 44);

  // No game yet: timers off, score hidden, empty board and queue panel.
  EXPECT_FALSE(FGlowny->TCzas.Enabled());
  EXPECT_EQ(FGlowny->TCzas.Interval(), 2000);
  EXPECT_FALSE(FGlowny->TWoda.Enabled());
  EXPECT_EQ(FGlowny->TWoda.Interval(), 1000);
  EXPECT_FALSE(FGlowny->PWynik.Visible());
  EXPECT_TRUE(FGlowny->LNowaGra.Enabled());
  EXPECT_FALSE(Game.GameActive);
  EXPECT_TRUE(SameBlock(FGlowny->ImPlansza.Canvas(), 0, 0,
                        Picture("Plansza", BoardWidth, BoardHeight)->Canvas(), 0, 0, BoardWidth,
                        BoardHeight));
  EXPECT_TRUE(SameBlock(FGlowny->ImKolejne.Canvas(), 0, 0, Picture("Kolejne", 110, 115)->Canvas(),
                        0, 0, 110, 115));
  EXPECT_FALSE(FStatystyka->Visible());
  EXPECT_FALSE(FPomoc->Visible());
  EXPECT_EQ(FGlowny->LClose.Hint(), "Zamknij");
  EXPECT_EQ(FGlowny->LMinimize.Hint(), "Minimalizuj");
  EXPECT_EQ(FGlowny->LPomoc.Hint(), "Pomoc");

  // Nothing ticks by itself.
  AdvanceClock(100000);
  EXPECT_FALSE(Game.GameActive);
  EXPECT_TRUE(sounds_.empty());
}

TEST_F(StartUpTest, PressesOnTheBoardBeforeTheFirstGameChangeNothing) {
  Start();
  PressCell(1, 1);
  PressCell(7, 6, mbRight);
  EXPECT_TRUE(CellsWithPieces(1, 22).empty());
  EXPECT_TRUE(SameBlock(FGlowny->ImPlansza.Canvas(), 0, 0,
                        Picture("Plansza", BoardWidth, BoardHeight)->Canvas(), 0, 0, BoardWidth,
                        BoardHeight));
  EXPECT_TRUE(sounds_.empty());
}

TEST_F(StartUpTest, ExistingFilesAreReadNotRewritten) {
  const std::string players = [] {
    std::string file;
    for (int i = 1; i <= 10; ++i) file += MakeRecord("Gracz" + std::to_string(i), 1000 - 10 * i);
    return file;
  }();
  WriteData("Players.dat", players);
  WriteData("Start.ini", "0\n2\n");
  Start();
  EXPECT_TRUE(errors_.empty());
  EXPECT_EQ(SoundOn, 0);
  EXPECT_EQ(ScoringMode, 2);
  EXPECT_EQ(QualifyingScore, 900);
  EXPECT_EQ(ReadData("Players.dat"), players);
  EXPECT_EQ(ReadData("Start.ini"), "0\n2\n");
}

// A damaged settings file is reported and the top ten still loads; a damaged
// top-ten file is reported and the window still opens.
TEST_F(StartUpTest, DamagedFilesAreReportedAndTheStartUpGoesOn) {
  WriteData("Start.ini", "abc\r\n1\r\n");
  Start();
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_EQ(errors_[0], "'abc' is not a valid integer value");
  EXPECT_EQ(ReadData("Players.dat").size(), 200u);
  EXPECT_EQ(QualifyingScore, 50);
  Application.DestroyForms();

  errors_.clear();
  std::filesystem::remove("Players.dat");
  WriteData("Start.ini", "1\r\n1\r\n");
  WriteData("Players.dat", std::string(205, '\0'));
  Start();
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_EQ(errors_[0], "Read beyond end of file");
  EXPECT_TRUE(FGlowny->Visible());
  EXPECT_EQ(ReadData("Players.dat").size(), 205u);
}

TEST_F(StartUpTest, CloseRequestWritesTheSettingsAndEndsTheProgram) {
  WriteData("Start.ini", "7\n-3\n");
  Start();
  RequestClose(*FGlowny);
  Pump();
  EXPECT_TRUE(Application.Terminated());
  EXPECT_EQ(ReadData("Start.ini"), "7\r\n-3\r\n");
}

// Whatever keeps the settings from being saved, the close request reports it
// once and ends the program; the top ten is left as it was.
TEST_F(StartUpTest, AFailedSettingsSaveIsReportedOnceAndTheCloseGoesOn) {
  const struct {
    const char* label;
    std::function<void()> spoil;
    std::string error;  // %s: the file's path
  } cases[] = {
      {"a directory",
       [] {
         std::filesystem::remove("Start.ini");
         std::filesystem::create_directories("Start.ini/keep");
       },
       "Cannot open file \"%s\". Is a directory"},
      {"a FIFO",
       [] {
         std::filesystem::remove("Start.ini");
         ASSERT_EQ(::mkfifo("Start.ini", 0644), 0);
       },
       "Cannot open file \"%s\". Not a regular file"},
      {"a full disk",
       [this] {
         WriteData("Start.ini", "1\n1\n");
         FailingSaveStep = ssWrite;
       },
       "Cannot write file \"%s\". No space left on device"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    errors_.clear();
    Start();
    const std::string players = ReadData("Players.dat");
    c.spoil();
    RequestClose(*FGlowny);
    Pump();
    FailingSaveStep = ssNone;
    std::string error = c.error;
    error.replace(error.find("%s"), 2, DataFilePath("Start.ini"));
    EXPECT_EQ(errors_, std::vector<std::string>{error});
    EXPECT_TRUE(Application.Terminated());
    EXPECT_EQ(ReadData("Players.dat"), players);
    Application.DestroyForms();
    std::filesystem::remove_all("Start.ini");
  }
}

// The close label with no level in play ends the program at once, without the
// close event: the settings file is left as it was.
TEST_F(StartUpTest, CloseLabelWithNoLevelInPlayEndsAtOnce) {
  WriteData("Start.ini", "1\n1\n");
  Start();
  Click(FGlowny->LClose);
  EXPECT_TRUE(Application.Terminated());
  EXPECT_FALSE(FStatystyka->Visible());
  EXPECT_EQ(ReadData("Start.ini"), "1\n1\n");
}

// During a level with a banked score of 0 and the built-in list (tenth score
// 50) the score does not qualify: the program ends at once too.
TEST_F(StartUpTest, CloseLabelDuringALevelBelowTheTopTenEndsAtOnce) {
  Start();
  Click(FGlowny->LNowaGra);
  ASSERT_TRUE(Game.GameActive);
  Click(FGlowny->LClose);
  EXPECT_TRUE(Application.Terminated());
  EXPECT_FALSE(FStatystyka->Visible());
}

TEST_F(StartUpTest, DestroyingTheWindowsReleasesTheWorkingPictures) {
  Start();
  ASSERT_NE(PieceSheet, nullptr);
  Application.DestroyForms();
  EXPECT_EQ(PieceSheet, nullptr);
  EXPECT_EQ(DigitSheet, nullptr);
}

}  // namespace
