// The game from the keyboard, through the real windows: the board cursor and
// its presses, every key in every state of the game, the pause with its timers
// and the water held between two strips, and the highlight as a layer.
#include <algorithm>
#include <map>
#include <optional>
#include <ostream>

#include "GameWindows.h"

namespace {

using Lines = std::vector<std::string>;

constexpr TPosition kSource{3, 5};
constexpr TPosition kOutlet{7, 5};
const TPosition kPath[] = {{4, 5}, {5, 5}, {6, 5}};

class KeysTest : public GameWindows {
 protected:
  // Fresh windows, a fresh clock and a fresh game, as at a new start.
  void Restart(int workWidth = 1024, int workHeight = 768) {
    GameWindows::TearDown();
    GameWindows::SetUp();
    sounds_.clear();
    Start(workWidth, workHeight);
  }
  static void Key(TKeyCode key, TForm* form = nullptr) {
    PressKey(form ? *form : static_cast<TForm&>(*FGlowny), key);
    Pump();
  }
  // A known level in its countdown: the source, the outlet, and laid pipes
  // between them, put there without a press so the cursor stays where it is.
  static void KnownLevel(bool withPath = true) {
    Click(FGlowny->LNowaGra);
    BuildBoard(kSource, pcSourceRight, kOutlet, pcOutletRight);
    if (!withPath) return;
    for (const TPosition p : kPath) {
      Board.Cell(p.Column, p.Row).Piece = pcHorizontal;
      DrawPiece(p.Column, p.Row, pcHorizontal);
    }
  }
};

int LaidPieces() {
  return int(CellsWithPieces(pcCross, pcBendTopRight).size());
}

// What a key can change, field by field.
struct Seen {
  bool playing = false;  // a level is in play
  bool paused = false;
  std::optional<TPosition> cursor = TPosition{1, 1};  // where the cursor is shown
  int laid = 0;                                       // pieces on the board
  std::string dialog = "closed";  // the statistics dialog's view, when it is shown
  std::optional<std::string> nickname =
      std::nullopt;   // the nickname box's text, when the box is shown
  bool help = false;  // the help is shown
  bool muted = false;
  bool operator==(const Seen&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Seen& s) {
  out << (s.playing ? "playing" : "no level in play") << (s.paused ? ", paused" : "");
  if (s.cursor) out << ", cursor on column " << s.cursor->Column << " row " << s.cursor->Row;
  out << ", " << s.laid << " pieces laid, statistics dialog " << s.dialog;
  if (s.nickname) out << " with the nickname box holding '" << *s.nickname << "'";
  return out << (s.help ? ", help shown" : "") << (s.muted ? ", muted" : "");
}

// The statistics dialog's views and the keys that are no letter, by name.
const std::map<TStatsMode, std::string> kViewNames = {{smRanking, "top ten"},
                                                      {smGameOver, "game over"},
                                                      {smAbout, "about"},
                                                      {smLevelDone, "level done"}};
const std::map<TKeyCode, std::string> kKeyNames = {{vkRight, "Right"},  {vkSpace, "Space"},
                                                   {vkReturn, "Enter"}, {vkPause, "Pause"},
                                                   {vkF1, "F1"},        {vkEscape, "Escape"}};

std::string KeyName(TKeyCode key) {
  return kKeyNames.count(key) ? kKeyNames.at(key) : std::string(1, char(key));
}

Seen Observe() {
  // What the windows show agrees with the rules.
  EXPECT_EQ(FGlowny->PPauza.Visible(), Game.Paused);
  EXPECT_EQ(FGlowny->ShKursor.Visible(), Game.CursorShown);
  Seen seen;
  seen.playing = Game.GameActive;
  seen.paused = Game.Paused;
  seen.cursor = Game.CursorShown ? std::optional(Game.CursorCell) : std::nullopt;
  seen.laid = LaidPieces();
  if (FStatystyka->Visible()) seen.dialog = kViewNames.at(StatsMode);
  if (FStatystyka->Visible() && FStatystyka->PPseudoGracza.Visible())
    seen.nickname = FStatystyka->EPseudoGracza.Text();
  seen.help = FPomoc->Visible();
  seen.muted = SoundOn != sndOn;
  return seen;
}

// From the observation on, every dialog is closed as soon as it shows and a
// pause is ended, so that the level runs out.
void KeepClosing() {
  ScheduleAt(50, [] {
    if (FPomoc->Visible()) FPomoc->Close();
    if (FStatystyka->Visible()) FStatystyka->LCloseStatystykaClick();
    KeepClosing();
  });
}

// The water's pieces on the board image: strips of the horizontal run drawn in
// a cell, counted from its left.
int StripsIn(TPosition cell) {
  const TPoint corner = CellCorner(cell.Column, cell.Row);
  const int x = corner.X, y = corner.Y;
  int strips = 0;
  while (strips < 13 && SameBlock(FGlowny->ImPlansza.Canvas(), x + 2 + 3 * strips, y + 15,
                                  WaterHorizontal->Canvas(), 0, 0, 3, 13))
    ++strips;
  return strips;
}

std::unique_ptr<TBitmap> CopyOf(TImage& image) {
  auto copy = std::make_unique<TBitmap>(image.Width(), image.Height());
  copy->Canvas().CopyRect(Rect(0, 0, image.Width(), image.Height()), image.Canvas(),
                          Rect(0, 0, image.Width(), image.Height()));
  return copy;
}

// The rules' outputs that a press can cause, logged on their way to the windows.
void LogOutputs(Lines& log) {
  TGameOutputs& o = GameOutputs;
  o.DrawPiece = [&log, next = o.DrawPiece](int c, int r, TPieceCode p) {
    log.push_back("DrawPiece " + std::to_string(c) + " " + std::to_string(r) + " " +
                  std::to_string(p));
    next(c, r, p);
  };
  o.ShowScore = [&log, next = o.ShowScore](std::int32_t v) {
    log.push_back("ShowScore " + std::to_string(v));
    next(v);
  };
  o.DrawQueue = [&log, next = o.DrawQueue] {
    log.push_back("DrawQueue " + std::to_string(Game.Queue.Current));
    next();
  };
  o.PlayGameSound = [&log, next = o.PlayGameSound](std::int32_t code) {
    log.push_back("PlayGameSound " + std::to_string(code));
    next(code);
  };
  o.SetWaterTimer = [&log, next = o.SetWaterTimer](bool on) {
    log.push_back("SetWaterTimer " + std::to_string(on));
    next(on);
  };
  o.DrawGaugeEmpty = [&log, next = o.DrawGaugeEmpty] {
    log.push_back("DrawGaugeEmpty");
    next();
  };
}

// A lay, a charged replacement, a refusal at the outlet, another lay and the
// source pressed early: by the mouse, then by the arrows with Space and Enter.
TEST_F(KeysTest, AKeySequenceLaysWhatTheMatchingClicksLay) {
  const TPosition cells[] = {{4, 5}, {4, 5}, kOutlet, {2, 9}, {12, 1}, kSource};
  struct Run {
    Lines log;
    std::vector<std::string> sounds;
    std::unique_ptr<TBitmap> board;
    std::int32_t score = 0;
  } runs[2];
  for (const bool keys : {false, true}) {
    Restart();
    KnownLevel(false);
    Game.BankedScore = Game.RunningScore = 1500;  // replacements are charged
    Game.Queue = {pcVertical, pcCross, pcHorizontal};
    RandSeed(99);
    Run& run = runs[keys];
    Lines log;
    LogOutputs(log);
    bool enter = false;
    for (const TPosition cell : cells) {
      if (!keys) {
        PressCell(cell.Column, cell.Row);
        continue;
      }
      if (!Game.CursorShown) Key(vkDown);
      while (Game.CursorCell.Column != cell.Column)
        Key(Game.CursorCell.Column < cell.Column ? vkRight : vkLeft);
      while (Game.CursorCell.Row != cell.Row) Key(Game.CursorCell.Row < cell.Row ? vkDown : vkUp);
      Key((enter = !enter) ? vkReturn : vkSpace);
    }
    run.log = log;
    run.sounds = sounds_;
    run.board = CopyOf(FGlowny->ImPlansza);
    run.score = Game.RunningScore;
    EXPECT_TRUE(FGlowny->TWoda.Enabled());
    // The water runs out, so that the next start finds no level in play.
    When([] { return FStatystyka->Visible(); }, [] { FStatystyka->LCloseStatystykaClick(); });
    AdvanceClock(10000);
    ASSERT_FALSE(WaterPendingOrRunning());
  }
  EXPECT_EQ(runs[1].log, runs[0].log);
  EXPECT_EQ(runs[1].sounds, runs[0].sounds);
  EXPECT_EQ(runs[1].score, runs[0].score);
  EXPECT_TRUE(SameBlock(runs[1].board->Canvas(), 0, 0, runs[0].board->Canvas(), 0, 0, BoardWidth,
                        BoardHeight));
  // The run did what it meant to.
  EXPECT_EQ(runs[0].score, 1495);
  EXPECT_EQ(runs[0].sounds, std::vector<std::string>{"Zrzarte"});
  EXPECT_EQ(runs[0].log.back(), "SetWaterTimer 1");
  EXPECT_TRUE(errors_.empty());
}

struct KeyState {
  const char* name;
  std::function<void(KeysTest&)> drive;  // sets the game on its way to the state
  std::function<bool()> ready;           // the state is there
  bool toDialog;                         // the key goes to the statistics dialog
};

// A key pressed in a state, and what the windows show right after it.
struct KeyRow {
  TKeyCode key;
  Seen after;
};

// While a level is in play (its countdown, the water pending, the water
// running), with three pieces laid and the cursor on column 1, row 1.
const std::vector<KeyRow> kWhilePlaying = {
    {vkRight, {.playing = true, .cursor = TPosition{2, 1}, .laid = 3}},
    {vkSpace, {.playing = true, .laid = 4}},
    {vkReturn, {.playing = true, .laid = 4}},
    {'P', {.playing = true, .paused = true, .laid = 3}},
    {vkPause, {.playing = true, .paused = true, .laid = 3}},
    {'N', {.playing = true, .laid = 3}},
    {'S', {.playing = true, .laid = 3, .dialog = "top ten"}},
    {vkF1, {.playing = true, .laid = 3, .help = true}},
    {vkEscape, {.playing = true, .laid = 3}},
    {'M', {.playing = true, .laid = 3, .muted = true}},
};

// Every key in every state, as one table per state, with the cursor shown on
// column 1, row 1 before the key.
TEST_F(KeysTest, EveryKeyInEveryState) {
  const KeyState states[] = {
      {"no game", [](KeysTest&) {}, [] { return true; }, false},
      {"countdown", [](KeysTest&) { KnownLevel(); }, [] { return Game.CountdownTick >= 1; }, false},
      {"water pending",
       [](KeysTest&) {
         KnownLevel();
         ClickCell(kSource.Column, kSource.Row);
       },
       [] { return FGlowny->TWoda.Enabled(); }, false},
      {"water running",
       [](KeysTest&) {
         KnownLevel();
         ClickCell(kSource.Column, kSource.Row);
       },
       [] { return Game.WaterFlowing && Game.GameActive && Game.PipeLength >= 1; }, false},
      {"level-complete view",
       [](KeysTest&) {
         KnownLevel();
         ClickCell(kSource.Column, kSource.Row);
       },
       [] { return FStatystyka->Visible() && StatsMode == smLevelDone; }, true},
      {"level ended",
       [](KeysTest&) {
         KnownLevel();
         ClickCell(kSource.Column, kSource.Row);
         When([] { return FStatystyka->Visible(); }, [] { FStatystyka->LCloseStatystykaClick(); });
       },
       [] { return !Game.GameActive && Game.WaterFlowing && FGlowny->LNowaGra.Enabled(); }, false},
      {"top ten open",
       [](KeysTest&) {
         KnownLevel();
         ScheduleAt(100, [] { Click(FGlowny->LStatystyka); });
       },
       [] { return FStatystyka->Visible(); }, true},
      {"nickname box focused",
       [](KeysTest&) {
         KnownLevel(false);  // the water spills at once
         Game.BankedScore = Game.RunningScore = 60;
         ClickCell(kSource.Column, kSource.Row);
       },
       [] { return FStatystyka->Visible() && FStatystyka->EPseudoGracza.Focused(); }, true},
  };
  const std::map<std::string, std::vector<KeyRow>> expected = {
      {"no game",
       {
           {vkRight, {.cursor = TPosition{2, 1}}},
           {vkSpace, {}},
           {vkReturn, {}},
           {'P', {}},
           {vkPause, {}},
           {'N', {.playing = true}},
           {'S', {.dialog = "top ten"}},
           {vkF1, {.help = true}},
           {vkEscape, {}},
           {'M', {.muted = true}},
       }},
      {"countdown", kWhilePlaying},
      {"water pending", kWhilePlaying},
      {"water running", kWhilePlaying},
      {"level-complete view",  // Space and Enter are the dialog's next level
       {
           {vkRight, {.laid = 3, .dialog = "level done"}},
           {vkSpace, {.playing = true}},
           {vkReturn, {.playing = true}},
           {'P', {.laid = 3, .dialog = "level done"}},
           {vkPause, {.laid = 3, .dialog = "level done"}},
           {'N', {.laid = 3, .dialog = "level done"}},
           {'S', {.laid = 3, .dialog = "level done"}},
           {vkF1, {.laid = 3, .dialog = "level done"}},
           {vkEscape, {.laid = 3, .dialog = "level done"}},
           {'M', {.laid = 3, .dialog = "level done"}},
       }},
      {"level ended",
       {
           {vkRight, {.cursor = TPosition{2, 1}, .laid = 3}},
           {vkSpace, {.laid = 3}},
           {vkReturn, {.laid = 3}},
           {'P', {.laid = 3}},
           {vkPause, {.laid = 3}},
           {'N', {.playing = true}},
           {'S', {.laid = 3, .dialog = "top ten"}},
           {vkF1, {.laid = 3, .help = true}},
           {vkEscape, {.laid = 3}},
           {'M', {.laid = 3, .muted = true}},
       }},
      {"top ten open",  // only Escape closes it
       {
           {vkRight, {.playing = true, .laid = 3, .dialog = "top ten"}},
           {vkSpace, {.playing = true, .laid = 3, .dialog = "top ten"}},
           {vkReturn, {.playing = true, .laid = 3, .dialog = "top ten"}},
           {'P', {.playing = true, .laid = 3, .dialog = "top ten"}},
           {vkPause, {.playing = true, .laid = 3, .dialog = "top ten"}},
           {'N', {.playing = true, .laid = 3, .dialog = "top ten"}},
           {'S', {.playing = true, .laid = 3, .dialog = "top ten"}},
           {vkF1, {.playing = true, .laid = 3, .dialog = "top ten"}},
           {vkEscape, {.playing = true, .laid = 3}},
           {'M', {.playing = true, .laid = 3, .dialog = "top ten"}},
       }},
      {"nickname box focused",  // letters and Space are typed; Escape closes
       {
           {vkRight, {.dialog = "game over", .nickname = ""}},
           {vkSpace, {.dialog = "game over", .nickname = " "}},
           {vkReturn, {.dialog = "game over", .nickname = ""}},
           {'P', {.dialog = "game over", .nickname = "p"}},
           {vkPause, {.dialog = "game over", .nickname = ""}},
           {'N', {.dialog = "game over", .nickname = "n"}},
           {'S', {.dialog = "game over", .nickname = "s"}},
           {vkF1, {.dialog = "game over", .nickname = ""}},
           {vkEscape, {}},
           {'M', {.dialog = "game over", .nickname = "m"}},
       }},
  };
  for (const KeyState& state : states) {
    for (const KeyRow& row : expected.at(state.name)) {
      SCOPED_TRACE(std::string(state.name) + ", key " + KeyName(row.key));
      Restart();
      Key(vkDown);
      std::optional<Seen> seen;
      const TKeyCode key = row.key;
      const bool toDialog = state.toDialog;
      When(state.ready, [&seen, key, toDialog] {
        PressKey(toDialog ? static_cast<TForm&>(*FStatystyka) : *FGlowny, key);
        ScheduleAt(0, [&seen] {
          seen = Observe();
          ResumeGame();
          KeepClosing();
        });
      });
      state.drive(*this);
      AdvanceClock(100000);
      ASSERT_TRUE(seen) << "the state never came";
      EXPECT_EQ(*seen, row.after);
      EXPECT_FALSE(WaterPendingOrRunning());
    }
  }
  EXPECT_TRUE(errors_.empty());
}

// The countdown stops with its time left and the gauge as it was; P, Space
// and a click on the panel each resume it, with no tick made up.
TEST_F(KeysTest, PauseInTheCountdownKeepsTheTickAndTheGauge) {
  Start();
  KnownLevel();
  AdvanceClock(10700);  // five ticks, 1300 ms to the sixth
  ASSERT_EQ(Game.CountdownTick, 5);
  const auto resumes = std::vector<std::function<void()>>{
      [] { Key('P'); }, [] { Key(vkSpace); }, [] { ClickAt(FGlowny->ImPauza, 300, 40); }};
  for (const auto& resume : resumes) {
    const int tick = Game.CountdownTick;
    const auto gauge = CopyOf(FGlowny->ImTlo);
    Key(vkPause);
    EXPECT_TRUE(Game.Paused);
    EXPECT_TRUE(FGlowny->TCzas.Suspended());
    // The panel covers the whole board in the composed window.
    TBitmap shot;
    FGlowny->Grab(shot);
    const TPoint board = FGlowny->ImPlansza.ClientToScreen({0, 0});
    const TPoint window = FGlowny->ClientToScreen({0, 0});
    EXPECT_TRUE(SameBlock(shot.Canvas(), board.X - window.X, board.Y - window.Y,
                          FGlowny->ImPauza.Canvas(), 0, 0, BoardWidth, BoardHeight));
    AdvanceClock(60000);
    EXPECT_EQ(Game.CountdownTick, tick);
    EXPECT_TRUE(
        SameBlock(FGlowny->ImTlo.Canvas(), 0, 0, gauge->Canvas(), 0, 0, FullWidth, FullHeight));
    resume();
    Pump();
    EXPECT_FALSE(Game.Paused);
    EXPECT_FALSE(FGlowny->PPauza.Visible());
    AdvanceClock(1299);
    EXPECT_EQ(Game.CountdownTick, tick);
    AdvanceClock(1);
    EXPECT_EQ(Game.CountdownTick, tick + 1);
    AdvanceClock(700);  // again 1300 ms to the next tick
  }

  // The second before the water keeps its time left too.
  ClickCell(kSource.Column, kSource.Row);
  AdvanceClock(400);
  Key('P');
  AdvanceClock(30000);
  EXPECT_FALSE(Game.WaterFlowing);
  Key('P');
  AdvanceClock(599);
  EXPECT_FALSE(Game.WaterFlowing);
  When([] { return FStatystyka->Visible(); }, [] { FStatystyka->LCloseStatystykaClick(); });
  AdvanceClock(1);
  EXPECT_TRUE(Game.WaterFlowing);
  EXPECT_TRUE(errors_.empty());
}

// A pause in the middle of a cell stops the water after a strip; the rest of
// the cell runs at its pace and the cell takes exactly the paused time longer.
TEST_F(KeysTest, PauseMidCellResumesAtPaceAndTheCellTakesThePausedTimeLonger) {
  Start();
  KnownLevel();
  // When the P keys come, in ms from the start of the cell: a long pause in
  // the middle cell, a short one in the last.
  struct CellPause {
    std::int64_t press, release;
    std::int64_t pausedAt = -1, resumedAt = -1, took = -1;
    std::vector<std::pair<std::int64_t, int>> samples;  // (time in the cell, strips)
  };
  std::map<int, CellPause> pauses{{5, {170, 2345, -1, -1, -1, {}}},
                                  {6, {170, 320, -1, -1, -1, {}}}};
  std::map<int, std::int64_t> started;
  int current = 0;
  // Whenever events are pumped in a paused cell, how far its water has come.
  std::function<void()> sample = [&] {
    if (!pauses.count(current) || pauses[current].took >= 0) return;
    pauses[current].samples.push_back(
        {ClockNow() - started[current], StripsIn({current, kSource.Row})});
    ScheduleAt(1, sample);
  };
  GameOutputs.AnimateWater = [&, next = GameOutputs.AnimateWater](int c, int r, TPieceCode p,
                                                                  TDirection d) {
    current = c;
    started[c] = ClockNow();
    if (pauses.count(c)) {
      ScheduleAt(pauses[c].press, [] { PressKey(*FGlowny, 'P'); });
      ScheduleAt(pauses[c].release, [] { PressKey(*FGlowny, 'P'); });
      ScheduleAt(1, sample);
    }
    next(c, r, p, d);
    if (pauses.count(c)) pauses[c].took = ClockNow() - started[c];
    EXPECT_EQ(ClockNow() - started[c], pauses.count(c) ? pauses[c].took : 650);
  };
  GameOutputs.ShowPausePanel = [&, next = GameOutputs.ShowPausePanel](bool shown) {
    (shown ? pauses[current].pausedAt : pauses[current].resumedAt) = ClockNow() - started[current];
    next(shown);
  };
  When([] { return FStatystyka->Visible(); }, [] { FStatystyka->LCloseStatystykaClick(); });
  ClickCell(kSource.Column, kSource.Row);
  AdvanceClock(10000);

  EXPECT_EQ(Game.PipeLength, 3);
  for (const auto& [cell, pause] : pauses) {
    SCOPED_TRACE(cell);
    // The key came with the events pumped after the strip of 200 ms.
    EXPECT_EQ(pause.pausedAt, 200);
    EXPECT_EQ(pause.resumedAt, pause.release);
    const std::int64_t paused = pause.resumedAt - pause.pausedAt;
    EXPECT_EQ(pause.took, 650 + paused);
    ASSERT_FALSE(pause.samples.empty());
    for (const auto& [at, strips] : pause.samples) {
      const std::int64_t running =
          at <= pause.pausedAt ? at : std::max(pause.pausedAt, at - paused);
      EXPECT_EQ(strips, std::min<std::int64_t>(13, 1 + running / 50)) << "at " << at;
    }
  }
  EXPECT_TRUE(errors_.empty());
}

// The highlight is a layer: the board picture under it never changes, while
// the window shows it over empty cells, pieces, fixed pieces and water, in
// both layouts.
TEST_F(KeysTest, TheHighlightNeverChangesTheBoardPicture) {
  for (const int width : {1024, 800}) {
    SCOPED_TRACE(width);
    Restart(width, 700);
    KnownLevel();
    Board.Cell(2, 1) = TCell{0, 1, pcFixedCross};
    DrawFixedPiece(2, 1, pcFixedCross);
    AnimateWater(4, 5, pcHorizontal, dirRight);
    const auto before = CopyOf(FGlowny->ImPlansza);
    Key(vkDown);
    const TPosition visits[] = {{1, 1}, {2, 1}, {3, 5}, {4, 5}};
    for (const TPosition cell : visits) {
      while (Game.CursorCell.Column != cell.Column) Key(vkRight);
      while (Game.CursorCell.Row != cell.Row) Key(vkDown);
      TBitmap shot;
      FGlowny->Grab(shot);
      const TPoint corner = FGlowny->ImPlansza.ClientToScreen(CellCorner(cell.Column, cell.Row));
      const TPoint window = FGlowny->ClientToScreen({0, 0});
      const int x = corner.X - window.X, y = corner.Y - window.Y;
      EXPECT_EQ(shot.Canvas().Pixel(x, y + 20), clBlack) << cell.Column << "," << cell.Row;
      EXPECT_EQ(shot.Canvas().Pixel(x + 2, y + 20), RGBColor(255, 140, 0));
      EXPECT_EQ(shot.Canvas().Pixel(x + 42, y + 5), RGBColor(255, 140, 0));
      EXPECT_TRUE(SameBlock(shot.Canvas(), x + 4, y + 4, FGlowny->ImPlansza.Canvas(),
                            CellCorner(cell.Column, cell.Row).X + 4,
                            CellCorner(cell.Column, cell.Row).Y + 4, 37, 37));
      EXPECT_TRUE(SameBlock(FGlowny->ImPlansza.Canvas(), 0, 0, before->Canvas(), 0, 0, BoardWidth,
                            BoardHeight));
    }
  }
}

// Left and Right turn the help's pages within 1 to 3; Escape is its close entry.
TEST_F(KeysTest, HelpPagesTurnWithTheArrowsAndEscapeClosesThem) {
  Start();
  std::vector<std::string> pages;
  const auto page = [] {
    return std::string(FPomoc->LOProgramie.Enabled() ? "" : "1") +
           (FPomoc->LOGrze.Enabled() ? "" : "2") + (FPomoc->LOAutorze.Enabled() ? "" : "3");
  };
  WhenShown(*FPomoc, [&] {
    for (const TKeyCode key : {vkLeft, vkRight, vkRight, vkRight, vkLeft, vkF1}) {
      Key(key, FPomoc);
      pages.push_back(page());
    }
    const auto picture = Picture("OGrze", HelpWidth, HelpHeight);
    EXPECT_TRUE(
        SameBlock(FPomoc->ImPomoc.Canvas(), 0, 0, picture->Canvas(), 0, 0, HelpWidth, HelpHeight));
    Key(vkEscape, FPomoc);
    EXPECT_FALSE(FPomoc->Visible());
  });
  Key(vkF1);
  EXPECT_EQ(pages, (std::vector<std::string>{"1", "2", "3", "3", "2", "2"}));
  EXPECT_FALSE(FPomoc->Visible());
}

// Escape is the close label with all its effects: the game-over view drops the
// banked score, with the nickname box or without; the about view just closes.
TEST_F(KeysTest, EscapeIsTheCloseLabelOfTheDialog) {
  Start();
  const std::string players = ReadData("Players.dat");
  for (const TStatsMode mode : {smGameOver, smAbout}) {
    for (const std::int32_t banked : {20, 700}) {  // 20: below the top ten, no name box
      SCOPED_TRACE("mode " + std::to_string(mode) + ", banked " + std::to_string(banked));
      Game.BankedScore = banked;
      bool nameBox = false;
      WhenShown(*FStatystyka, [&nameBox] {
        nameBox = FStatystyka->EPseudoGracza.Focused();
        if (nameBox) TypeText(FStatystyka->EPseudoGracza, "Ala");
        Key(vkEscape, FStatystyka);
      });
      FStatystyka->ShowStatsDialog(mode);
      EXPECT_EQ(nameBox, mode == smGameOver && banked == 700);
      EXPECT_FALSE(FStatystyka->Visible());
      EXPECT_EQ(Game.BankedScore, mode == smGameOver ? 0 : banked);
    }
  }
  EXPECT_EQ(ReadData("Players.dat"), players);
}

// Escape in the nickname box of a run the close label is ending: the run ends
// with nothing entered, as by the dialog's close label.
TEST_F(KeysTest, EscapeInTheNicknameBoxOfAnEndingRunEndsIt) {
  Start();
  const std::string players = ReadData("Players.dat");
  Click(FGlowny->LNowaGra);
  Game.BankedScore = 700;
  bool nameBox = false;
  WhenShown(*FStatystyka, [&nameBox] {
    nameBox = FStatystyka->EPseudoGracza.Focused();
    Key(vkEscape, FStatystyka);
  });
  Click(FGlowny->LClose);
  EXPECT_TRUE(nameBox);
  EXPECT_TRUE(Application.Terminated());
  EXPECT_EQ(ReadData("Players.dat"), players);
}

// M silences the game and brings its sounds back. The close request keeps the
// choice in the settings file; M pressed twice writes what no M writes.
TEST_F(KeysTest, MTurnsTheSoundOffAndOnAndTheCloseRequestKeepsIt) {
  WriteData("Start.ini", "1\n1\n");
  Start();
  KnownLevel();
  Key('M');
  ClickCell(kOutlet.Column, kOutlet.Row);  // refused
  EXPECT_TRUE(sounds_.empty());
  Key('M');
  ClickCell(kOutlet.Column, kOutlet.Row);
  EXPECT_EQ(sounds_, Lines{"Zrzarte"});
  Application.DestroyForms();

  const struct {
    int presses;
    std::string before, after;
  } cases[] = {
      {0, "1\n1\n", "1\r\n1\r\n"},  // as the close request writes any file
      {2, "1\n1\n", "1\r\n1\r\n"},     {1, "1\n1\n", "0\r\n1\r\n"},
      {1, "0\r\n1\r\n", "1\r\n1\r\n"}, {1, "7\n0\n", "1\r\n0\r\n"},  // any other value is off too
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before + " M x" + std::to_string(c.presses));
    WriteData("Start.ini", c.before);
    Start();
    for (int i = 0; i < c.presses; ++i) Key('M');
    RequestClose(*FGlowny);
    Pump();
    EXPECT_TRUE(Application.Terminated());
    EXPECT_EQ(ReadData("Start.ini"), c.after);
    Application.DestroyForms();
  }
}

}  // namespace
