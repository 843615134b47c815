// The statistics dialog's four views, its nickname entry and close label, and
// the help window's pages.
#include "GameWindows.h"

namespace {

// Fixture over the game's windows; ShowView drives one modal showing of the statistics dialog from
// start to close.
class DialogsTest : public GameWindows {
 protected:
  // Shows the dialog for the mode as the rules do, runs `inside` while it is
  // open, then closes it with its close label unless `inside` closed it.
  void ShowView(TStatsMode mode, std::function<void()> inside) {
    // Registered before ShowStatsDialog because the checks run while the dialog shows, and the
    // tests expect it closed once ShowView returns.
    WhenShown(*FStatystyka, [inside] {
      inside();
      // Skipped when inside already closed the dialog, for example by saving a name or starting
      // the next level, or ended the program.
      if (FStatystyka->Visible() && !Application.Terminated()) Click(FStatystyka->LCloseStatystyka);
    });
    FStatystyka->ShowStatsDialog(mode);
  }
};

// One expected text: its left and top in dialog pixels, the string, and whether it is drawn bold.
struct TextLine {
  int x, y;
  std::string text;
  bool bold = false;
};

// The background with the lines drawn as the views draw them: yellow, clear
// brush, bold or regular.
std::unique_ptr<TBitmap> ExpectedView(const std::vector<TextLine>& lines) {
  // Starts from the dialog's own background picture, so the comparison covers every pixel of the
  // view and not just the texts.
  auto view = Picture("Statystyka", StatsWidth, StatsHeight);
  TCanvas& canvas = view->Canvas();
  canvas.Font.Color = clYellow;
  canvas.Brush.Style = bsClear;
  for (const TextLine& line : lines) {
    canvas.Font.Bold = line.bold;
    canvas.TextOut(line.x, line.y, line.text);
  }
  return view;
}

// Title, then one row per top-ten entry 20 pixels apart from y 50: the name at x 30 and the score
// right-aligned to end at x 190, so a score 45 pixels wide starts at 145.
std::vector<TextLine> RankingLines() {
  std::vector<TextLine> lines{{98, 25, "Statystyka", true}};
  // Used only to measure score widths with a fresh bitmap's canvas.
  TBitmap measure(10, 10);
  for (int i = 1; i <= 10; ++i) {
    const std::string score = IntToStr(PlayerList[i].Score);
    lines.push_back({30, 30 + 20 * i, EntryName(PlayerList[i])});
    lines.push_back({190 - measure.Canvas().TextWidth(score), 30 + 20 * i, score});
  }
  return lines;
}

// One view to check: the banked score set before showing, which of the name and next-level panels
// must show, the texts and sounds expected, and the banked score left after closing.
struct ViewCase {
  const char* name;
  TStatsMode mode;
  std::int32_t banked;
  bool namePanel, nextPanel;
  std::vector<TextLine> lines;
  std::vector<std::string> sounds;
  std::int32_t bankedAfterClose;
};

std::vector<ViewCase> ViewCases() {
  const std::vector<TextLine> gameOverQualifying = {{85, 30, "Koniec gry", true},
                                                    {50, 60, "Twój wynik jest bardzo wysoki"},
                                                    {50, 80, "i kwalifikuje Cię do wpisania"},
                                                    {50, 100, "na listę dziesięciu najlepszych"},
                                                    {50, 120, " graczy. Gratulacje."},
                                                    {50, 150, "Podaj imię, pod którym chcesz"},
                                                    {50, 170, "być uwieczniony na liście graczy."}};
  const std::vector<TextLine> gameOverNot = {{85, 30, "Koniec gry", true},
                                             {50, 60, "Twój wynik niestety nie"},
                                             {50, 80, "kwalifikuje Cię do wpisania"},
                                             {50, 100, "na listę dziesięciu najlepszych"},
                                             {50, 120, " graczy. Sorry."},
                                             {50, 150, "Możesz spróbować jeszcze raz"},
                                             {50, 170, " - życzę Ci sukcesu."}};
  const std::vector<TextLine> levelDone = {{85, 30, "Gratulacje", true},
                                           {50, 50, "Za Tobą kolejny poziom"},
                                           {50, 70, "Długość rury: 12"},
                                           {50, 90, "Ilość pominiętych: 2"},
                                           {50, 110, "Ilość nadpisanych: 3"},
                                           {50, 130, "Aktualny stan: -15 pkt.", true},
                                           {50, 160, "Kliknij poniżej, by przejść"},
                                           {50, 180, "do następnego poziomu"}};
  const std::vector<TextLine> about = {{85, 30, "O programie", true},
                                       {40, 70, "\"Rurmistrz v\" - ver. 1.0"},
                                       {40, 90, "Autor: Zespół Rurmistrza"},
                                       {40, 110, "e-mail: rurmistrz@example.org"},
                                       {40, 130, "https://rurmistrz.example.org"},
                                       {40, 160, "Autor życzy przyjemnej zabawy"},
                                       {40, 190, "                    Z poważaniem"}};
  // Both game-over views reset the banked score to 0 on closing while the others keep 700; only
  // the qualifying game-over view shows the name panel and plays KoniecGry, and a mode past the
  // known ones draws the about view.
  return {
      {"ranking", smRanking, 700, false, false, RankingLines(), {}, 700},
      {"game over, qualifying", smGameOver, 60, true, false, gameOverQualifying, {"KoniecGry"}, 0},
      // Equal to the tenth score is not enough: such a score would not be entered.
      {"game over, not qualifying", smGameOver, 50, false, false, gameOverNot, {}, 0},
      {"level done", smLevelDone, 700, false, true, levelDone, {}, 700},
      {"about", smAbout, 700, false, false, about, {}, 700},
      {"about for an unknown mode", 7, 700, false, false, about, {}, 700},
  };
}

TEST_F(DialogsTest, EachViewDrawsItsTextsAndShowsItsPanels) {
  Start();
  // Checked before any view runs: the form starts with the next-level panel shown and the name
  // panel hidden.
  EXPECT_TRUE(FStatystyka->PNastepnyPoziom.Visible()) << "as the form is created";
  EXPECT_FALSE(FStatystyka->PPseudoGracza.Visible());
  // Guards RankingLines itself: its second line is the first entry's name, right after the title.
  EXPECT_EQ(RankingLines()[1].text, EntryName(PlayerList[1]));
  for (const ViewCase& v : ViewCases()) {
    SCOPED_TRACE(v.name);
    // Cleared per case so that sounds_ holds only what this view played.
    sounds_.clear();
    Game.BankedScore = v.banked;
    // These four feed the level-done texts: pipe length 12, 2 skipped, 3 overwritten, -15 points.
    Game.PipeLength = 12;
    Game.SkippedCount = 2;
    Game.OverwrittenCount = 3;
    Game.RunningScore = -15;
    bool seen = false;
    ShowView(v.mode, [&] {
      seen = true;
      const auto expected = ExpectedView(v.lines);
      EXPECT_TRUE(SameBlock(FStatystyka->ImStatystyka.Canvas(), 0, 0, expected->Canvas(), 0, 0,
                            StatsWidth, StatsHeight));
      EXPECT_EQ(FStatystyka->PPseudoGracza.Visible(), v.namePanel);
      EXPECT_EQ(FStatystyka->PNastepnyPoziom.Visible(), v.nextPanel);
      if (v.namePanel) {
        EXPECT_TRUE(FStatystyka->EPseudoGracza.Focused());
      }
      EXPECT_EQ(sounds_, v.sounds);
      EXPECT_TRUE(FStatystyka->IsModal());
    });
    EXPECT_TRUE(seen);
    // ShowView has returned, so the close label must have hidden the dialog.
    EXPECT_FALSE(FStatystyka->Visible());
    EXPECT_EQ(Game.BankedScore, v.bankedAfterClose);
    // Closing the level-complete view starts no next level.
    EXPECT_FALSE(Game.GameActive);
  }
  EXPECT_TRUE(errors_.empty());
}

// Another copy of the game saved into the top ten after this one read it: the
// list view and the qualifying test of the game-over view use the file as it
// is now.
TEST_F(DialogsTest, ViewsUseTheTopTenAnotherCopySavedMeanwhile) {
  Start();
  std::string players;
  // Ten records, Obcy1 to Obcy10, with scores 1000 down to 100, written after start-up read the
  // file.
  for (int i = 1; i <= 10; ++i) players += MakeRecord("Obcy" + std::to_string(i), 1100 - 100 * i);
  WriteData("Players.dat", players);
  ShowView(smRanking, [&] {
    // The ranking view reads the file again, so Obcy1 now heads the list.
    EXPECT_EQ(EntryName(PlayerList[1]), "Obcy1");
    const auto expected = ExpectedView(RankingLines());
    EXPECT_TRUE(SameBlock(FStatystyka->ImStatystyka.Canvas(), 0, 0, expected->Canvas(), 0, 0,
                          StatsWidth, StatsHeight));
  });
  Game.BankedScore = 60;  // above the tenth score read at start-up, below the one saved since
  // 60 beats the start-up tenth score of 50 but not the 100 saved since, so no name panel shows.
  ShowView(smGameOver, [&] { EXPECT_FALSE(FStatystyka->PPseudoGracza.Visible()); });
  EXPECT_TRUE(errors_.empty());
}

// The panels' pictures, and what the composed dialog shows where they lie.
TEST_F(DialogsTest, PanelsShowTheirPicturesOverTheView) {
  Start();
  // The name and next-level panels' own images must equal their pictures over each panel's size.
  const auto name = Picture("PanelPseudo", StatsPanelPictureWidth, StatsPanelPictureHeight);
  const auto next = Picture("PanelNastepny", StatsPanelPictureWidth, StatsPanelPictureHeight);
  EXPECT_TRUE(SameBlock(FStatystyka->ImPseudoGracza.Canvas(), 0, 0, name->Canvas(), 0, 0,
                        StatsNamePanel.Width, StatsNamePanel.Height));
  EXPECT_TRUE(SameBlock(FStatystyka->Image1.Canvas(), 0, 0, next->Canvas(), 0, 0,
                        StatsNextPanel.Width, StatsNextPanel.Height));
  Game.RunningScore = 120;
  ShowView(smLevelDone, [&] {
    TBitmap shot;
    FStatystyka->Grab(shot);
    // In the grabbed dialog the next-level panel shows its picture at its place, and the first 220
    // rows show the view image.
    EXPECT_TRUE(SameBlock(shot.Canvas(), StatsNextPanel.Left, StatsNextPanel.Top, next->Canvas(), 0,
                          0, StatsNextPanel.Width, StatsNextPanel.Height));
    EXPECT_TRUE(
        SameBlock(shot.Canvas(), 0, 0, FStatystyka->ImStatystyka.Canvas(), 0, 0, StatsWidth, 220));
  });
}

TEST_F(DialogsTest, DialogOpensBesideTheMainPanelFromTheLabels) {
  Start(1024, 738);
  bool seen = false;
  WhenShown(*FStatystyka, [&] {
    seen = true;
    EXPECT_EQ(StatsMode, smAbout);
    // The dialog opens 350 right of and 140 below the main panel, whose corner is at 82, 54 for a
    // 1024 by 738 window; at the default 768 rows the top is 69, 15 more for 30 more rows.
    EXPECT_EQ(FStatystyka->Left(), 82 + 350);
    EXPECT_EQ(FStatystyka->Top(), 54 + 140);
    // The main window takes no clicks meanwhile.
    Click(FGlowny->LNowaGra);
    EXPECT_FALSE(Game.GameActive);
    Click(FStatystyka->LCloseStatystyka);
  });
  Click(FGlowny->LAbout);
  EXPECT_TRUE(seen);
  EXPECT_FALSE(FStatystyka->Visible());
  Click(FGlowny->LNowaGra);
  EXPECT_TRUE(Game.GameActive);
}

// Dragged by its background, the dialog moves by the pointer's offset since
// the press and never leaves the main window; a new size of the window
// takes it along with the panel.
TEST_F(DialogsTest, DialogFollowsThePointerInsideTheWindowAndThePanelOnAResize) {
  Start();
  // The dialog's opening place at the default window size: the panel's corner plus 350, 140.
  const int left = 82 + 350, top = 69 + 140;
  WhenShown(*FStatystyka, [&] {
    TImage& backdrop = FGlowny->ImTloBig;
    MouseDownAt(FStatystyka->ImStatystyka, 12, 150);
    // Five moves of 7, 5 add up to 35, 25, the offset the dialog must have moved by after the
    // release.
    for (int step = 1; step <= 5; ++step)
      MouseMoveTo(backdrop, left + 12 + 7 * step, top + 150 + 5 * step);
    MouseUpAt(backdrop, left + 12 + 35, top + 150 + 25);
    Pump();
    EXPECT_EQ(FStatystyka->Left(), left + 35);
    EXPECT_EQ(FStatystyka->Top(), top + 25);

    MouseDownAt(FStatystyka->ImStatystyka, 12, 150);
    // Dragging toward the window's last pixel would push the dialog past its edges; it stops with
    // its right and bottom edges at 1024 by 768.
    MouseMoveTo(backdrop, 1023, 767);
    MouseUpAt(backdrop, 1023, 767);
    Pump();
    EXPECT_EQ(FStatystyka->Left(), 1024 - StatsWidth) << "kept inside the window";
    EXPECT_EQ(FStatystyka->Top(), 768 - StatsHeight);

    const int fromPanel = FStatystyka->Left() - FGlowny->PTlo.Left();
    // 100 pixels wider and taller: the panel moves right by half, to 132, and the dialog keeps its
    // offset from the panel.
    FGlowny->SetBounds(0, 0, 1124, 868);  // as a desktop resizes the window
    Pump();
    EXPECT_EQ(FGlowny->PTlo.Left(), 82 + 50);
    EXPECT_EQ(FStatystyka->Left() - FGlowny->PTlo.Left(), fromPanel);
    Click(FStatystyka->LCloseStatystyka);
  });
  Click(FGlowny->LStatystyka);
  EXPECT_FALSE(FStatystyka->Visible());
}

TEST_F(DialogsTest, EnterNeedsANameWhileTheOkLabelTakesAnEmptyOne) {
  Start();
  Game.BankedScore = 60;
  ShowView(smGameOver, [&] {
    // 13 is Enter: with the name field empty it beeps and saves nothing, so the file is still ten
    // 20-byte records.
    PressKey(FStatystyka->EPseudoGracza, 13);
    Pump();
    EXPECT_TRUE(FStatystyka->Visible());
    EXPECT_EQ(sounds_.back(), "<beep>");
    EXPECT_EQ(ReadData("Players.dat").size(), 200u);
    // The OK label takes the empty name: 60 enters ninth with no name, pushing 50 to tenth, and
    // the banked score goes to 0.
    Click(FStatystyka->LPseudoGracza);
    EXPECT_FALSE(FStatystyka->Visible());
  });
  const std::string players = ReadData("Players.dat");
  EXPECT_EQ(RecordName(Record(players, 9)), "");
  EXPECT_EQ(RecordScore(Record(players, 9)), 60);
  EXPECT_EQ(RecordScore(Record(players, 10)), 50);
  EXPECT_EQ(Game.BankedScore, 0);
  EXPECT_TRUE(FGlowny->PWynik.Visible()) << "the score shows 0";
}

TEST_F(DialogsTest, NicknameIsAtMostTwelveCharactersAndOfferedAgain) {
  Start();
  Game.BankedScore = 700;
  ShowView(smGameOver, [&] {
    // Fifteen characters are typed, and the field keeps the first 12.
    TypeText(FStatystyka->EPseudoGracza, "Łucja-Świątek-Ź");
    Pump();
    EXPECT_EQ(FStatystyka->EPseudoGracza.Text(), "Łucja-Świąte");
    PressKey(FStatystyka->EPseudoGracza, 13);
    Pump();
  });
  // Saved one byte per character, twelve bytes, in the second slot.
  EXPECT_EQ(RecordName(Record(ReadData("Players.dat"), 2)), "\xA3ucja-\x8Cwi\xB9te");
  EXPECT_EQ(RecordScore(Record(ReadData("Players.dat"), 2)), 700);

  Game.BankedScore = 650;
  ShowView(smGameOver, [&] {
    // The next game-over view offers the last name again with the field focused, so Enter alone
    // enters it, here third with 650.
    EXPECT_EQ(FStatystyka->EPseudoGracza.Text(), "Łucja-Świąte");
    EXPECT_TRUE(FStatystyka->EPseudoGracza.Focused());
    PressKey(FStatystyka->EPseudoGracza, 13);
    Pump();
  });
  const std::string players = ReadData("Players.dat");
  EXPECT_EQ(RecordScore(Record(players, 3)), 650);
  EXPECT_EQ(RecordName(Record(players, 3)), "\xA3ucja-\x8Cwi\xB9te");
}

// A failed write leaves the dialog open with the score banked; a second Enter
// writes the file without entering the nickname twice.
TEST_F(DialogsTest, FailedWriteKeepsTheDialogOpenAndTheRetryEntersOnce) {
  Start();
  Game.BankedScore = 900;
  // A directory with a child in place of the file makes both reading and writing it fail.
  std::filesystem::remove("Players.dat");
  std::filesystem::create_directories("Players.dat/blocked");
  ShowView(smGameOver, [&] {
    // The view read the changed file again and reported it, once.
    EXPECT_EQ(errors_.size(), 1u);
    TypeText(FStatystyka->EPseudoGracza, "Ola");
    PressKey(FStatystyka->EPseudoGracza, 13);
    Pump();
    // The failed save adds one error and keeps both the dialog and the banked score.
    EXPECT_EQ(errors_.size(), 2u);
    EXPECT_TRUE(FStatystyka->Visible());
    EXPECT_EQ(Game.BankedScore, 900);
    // With the directory gone, the same Enter saves the list.
    std::filesystem::remove_all("Players.dat");
    PressKey(FStatystyka->EPseudoGracza, 13);
    Pump();
    EXPECT_FALSE(FStatystyka->Visible());
  });
  const std::string players = ReadData("Players.dat");
  EXPECT_EQ(RecordName(Record(players, 2)), "Ola");
  EXPECT_EQ(RecordScore(Record(players, 2)), 900);
  // 600 sits right below Ola, so the nickname went in only once despite two Enters.
  EXPECT_EQ(RecordScore(Record(players, 3)), 600);
}

TEST_F(DialogsTest, NextLevelLabelStartsTheNextLevelAndCloses) {
  Start();
  Game.BankedScore = 2140;
  // The next-level label closes the dialog and starts the level at once: the timer runs and the
  // banked score is kept.
  ShowView(smLevelDone, [&] { Click(FStatystyka->LNastepnyPoziom); });
  EXPECT_FALSE(FStatystyka->Visible());
  EXPECT_TRUE(Game.GameActive);
  EXPECT_TRUE(FGlowny->TCzas.Enabled());
  EXPECT_EQ(Game.BankedScore, 2140);
  // The new level's board holds two fixed pieces.
  EXPECT_EQ(CellsWithPieces(pcFixedCross, pcFixedBendTopRight).size(), 2u);
}

// With a top ten whose tenth score is below 0, a level's banked 0 qualifies.
class ClosingTest : public DialogsTest {
 protected:
  void SetUp() override {
    DialogsTest::SetUp();
    // Scores run from -10 to -100, so the 0 banked by a fresh game beats the tenth and qualifies.
    for (int i = 1; i <= 10; ++i) players_ += MakeRecord("Gracz" + std::to_string(i), -10 * i);
    WriteData("Players.dat", players_);
    // LF line ends, which SaveSettings does not write, so the later checks on this file show it
    // was not saved again.
    WriteData("Start.ini", "1\n1\n");
    Start();
    Click(FGlowny->LNowaGra);
  }
  std::string players_;
};

TEST_F(ClosingTest, CloseLabelDuringAQualifyingLevelAsksForANameThenEnds) {
  bool seen = false;
  WhenShown(*FStatystyka, [&] {
    seen = true;
    EXPECT_EQ(StatsMode, smGameOver);
    EXPECT_TRUE(FStatystyka->PPseudoGracza.Visible());
    EXPECT_EQ(sounds_, std::vector<std::string>{"KoniecGry"});
    TypeText(FStatystyka->EPseudoGracza, "Ala");
    PressKey(FStatystyka->EPseudoGracza, 13);
    Pump();
  });
  // Closing mid-level first shows the game-over view; the name entered there is saved before the
  // program ends.
  Click(FGlowny->LClose);
  EXPECT_TRUE(seen);
  EXPECT_TRUE(Application.Terminated());
  EXPECT_FALSE(FStatystyka->Visible());
  const std::string players = ReadData("Players.dat");
  EXPECT_EQ(RecordName(Record(players, 1)), "Ala");
  EXPECT_EQ(RecordScore(Record(players, 1)), 0);
  // Ala takes the first 20-byte record, and the old first nine records follow unchanged.
  EXPECT_EQ(players.substr(20, 180), players_.substr(0, 180));
  EXPECT_EQ(ReadData("Start.ini"), "1\n1\n");
}

TEST_F(ClosingTest, CloseLabelOfTheGameOverViewEndsWithoutSaving) {
  // Leaving the game-over view by its close label saves no name, so both files stay the same byte
  // for byte.
  WhenShown(*FStatystyka, [] { Click(FStatystyka->LCloseStatystyka); });
  Click(FGlowny->LClose);
  EXPECT_TRUE(Application.Terminated());
  EXPECT_FALSE(FStatystyka->Visible());
  EXPECT_EQ(ReadData("Players.dat"), players_);
  EXPECT_EQ(ReadData("Start.ini"), "1\n1\n");
}

// Asked to end while the water runs: the level runs on to its end first.
TEST_F(ClosingTest, WaterRunGoesOnToTheLevelsEndAfterTheProgramIsToldToEnd) {
  // Source at 3, 5 flowing right into three horizontal pipes that reach the outlet at 7, 5.
  BuildBoard({3, 5}, pcSourceRight, {7, 5}, pcOutletRight);
  for (int c = 4; c <= 6; ++c) LayPiece(c, 5, pcHorizontal);
  PressCell(3, 5);
  // Close is clicked once water has locked the first pipe cell.
  When([] { return Board.Cell(4, 5).Locked == 1; }, [] { Click(FGlowny->LClose); });
  bool asked = false;
  When([] { return FStatystyka->Visible(); },
       [&] {
         // Records whether the view is the game-over one and WaterFlowing is still set when it
         // shows.
         asked = StatsMode == smGameOver && Game.WaterFlowing;
         Click(FStatystyka->LCloseStatystyka);
       });
  // Advancing the clock by 1000 lets the flow pass all three pipes, so PipeLength ends at 3.
  AdvanceClock(1000);
  EXPECT_TRUE(asked);
  EXPECT_TRUE(Application.Terminated());
  EXPECT_FALSE(Game.GameActive);
  EXPECT_EQ(Game.PipeLength, 3);
  EXPECT_FALSE(FStatystyka->Visible());
  EXPECT_EQ(ReadData("Players.dat"), players_);
  EXPECT_TRUE(errors_.empty()) << errors_.front();
}

// --- Help window ------------------------------------------------------------------

::testing::AssertionResult ShowsPage(int page) {
  // Page n shows picture names[n - 1] and leaves every entry enabled except its own; for page 2
  // that is enabled, disabled, enabled.
  static const char* names[] = {"OProgramie", "OGrze", "OAutorze"};
  const auto picture = Picture(names[page - 1], HelpWidth, HelpHeight);
  auto result =
      SameBlock(FPomoc->ImPomoc.Canvas(), 0, 0, picture->Canvas(), 0, 0, HelpWidth, HelpHeight);
  if (!result) return result;
  const bool enabled[] = {FPomoc->LOProgramie.Enabled(), FPomoc->LOGrze.Enabled(),
                          FPomoc->LOAutorze.Enabled()};
  for (int i = 0; i < 3; ++i)
    if (enabled[i] != (i + 1 != page))
      return ::testing::AssertionFailure() << "entry " << i + 1 << " enabled: " << enabled[i];
  return ::testing::AssertionSuccess();
}

TEST_F(DialogsTest, HelpOpensAtPageOneAndItsEntriesSwitchPagesInPlace) {
  Start();
  std::vector<int> pagesSeen;
  WhenShown(*FPomoc, [&] {
    EXPECT_TRUE(FPomoc->IsModal());
    EXPECT_TRUE(ShowsPage(1));
    Click(FPomoc->LOGrze);
    EXPECT_TRUE(ShowsPage(2));
    // The current page's entry is disabled, so this click changes nothing.
    Click(FPomoc->LOGrze);  // disabled: nothing
    EXPECT_TRUE(ShowsPage(2));
    Click(FPomoc->LOAutorze);
    EXPECT_TRUE(ShowsPage(3));
    EXPECT_TRUE(FPomoc->Visible());
    Click(FPomoc->LZamknij);
    EXPECT_FALSE(FPomoc->Visible());
  });
  Click(FGlowny->LPomoc);
  EXPECT_FALSE(FPomoc->Visible());
  // The picture and entry states stay at page 3 after closing, while the next opening returns to
  // page 1.
  EXPECT_TRUE(ShowsPage(3)) << "the states survive the closing";

  bool reopened = false;
  WhenShown(*FPomoc, [&] {
    reopened = true;
    EXPECT_TRUE(ShowsPage(1));
    Click(FPomoc->LOAutorze);
    Click(FPomoc->LOProgramie);
    EXPECT_TRUE(ShowsPage(1));
    Click(FPomoc->LZamknij);
  });
  Click(FGlowny->LPomoc);
  EXPECT_TRUE(reopened);
  EXPECT_FALSE(FPomoc->Visible());
  EXPECT_TRUE(errors_.empty());
}

TEST_F(DialogsTest, HelpPageOutsideOneToThreeChangesNothing) {
  Start();
  WhenShown(*FPomoc, [] {
    FPomoc->ShowHelpPage(4);
    EXPECT_TRUE(ShowsPage(2));
    Click(FPomoc->LZamknij);
  });
  // Opens the help window at page 2; inside, asking for page 4 leaves the picture and entries of
  // page 2.
  FPomoc->ShowHelpPage(2);
  EXPECT_TRUE(errors_.empty());
}

}  // namespace
