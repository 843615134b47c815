// Soak test: the three real windows, wired as in the program, on the offscreen
// platform and the virtual clock, played for many levels by a player who clicks
// at random moments on the board, the labels and the dialogs, builds pipes
// some of the time, and enters nicknames. Every few levels the program is
// closed and started again with other settings and another screen size.
// After every level the board, the score and the top ten are checked; any
// error the program reports fails the test.
//
// RURMISTRZ_SOAK_LEVELS (default 50) sets the number of levels and
// RURMISTRZ_SOAK_SEED the seed (printed at the start) to replay a run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "SoakPlayer.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/Forms.h"
#include "platform/System.h"
#include "rules/Plansza.h"
#include "runtime/Runtime.h"
#include "store/Gracze.h"
#include "store/Ustawienia.h"
#include "tests/support/TestInput.h"
#include "ui/GlownyU.h"
#include "ui/Okna.h"
#include "ui/PomocU.h"
#include "ui/StatystykaU.h"

namespace fs = std::filesystem;

namespace {

// Countdown, water through the whole board, roll-down and dialogs fit well within.
constexpr std::int64_t kLongestLevel = 600000;

int EnvNumber(const char* name, int fallback) {
  const char* text = std::getenv(name);
  return text && *text ? std::atoi(text) : fallback;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// What the rules reported during the level in play.
struct TLevelLog {
  std::int32_t StartBanked = 0;
  std::vector<TPosition> Passed;
  int RedFrames = 0;
  int GameSounds = 0;
  std::vector<TPipeCell> Pipe;
};

// How much of the game a run reached, printed at the end.
struct TReach {
  int Completed = 0;
  int Spilled = 0;
  int Nicknames = 0;
  int MostFixed = 0;
  std::int32_t BestBanked = 0;
  int Dialogs = 0;
};

struct TNicknameEntry {
  std::string Name;
  std::int32_t Score = 0;
};

class Soak : public ::testing::Test {
 protected:
  void SetUp() override {
    levelsWanted_ = EnvNumber("RURMISTRZ_SOAK_LEVELS", 50);
    const int seed = EnvNumber("RURMISTRZ_SOAK_SEED", int(std::random_device{}() & 0x7fffffff));
    std::printf("soak: %d levels, RURMISTRZ_SOAK_SEED=%d\n", levelsWanted_, seed);
    seed_ = std::uint32_t(seed);
    random_.emplace(seed_);
    Application.Initialize();
    UseVirtualClock();
    SetErrorReporter([this](const std::string& message) { Failed("error reported: " + message); });
    SetSoundSink([this](const std::string& name) {
      if (name != "<beep>") ++level_.GameSounds;
    });
    dataDir_ = fs::temp_directory_path() / ("rurmistrz-soak-" + std::to_string(seed));
    fs::remove_all(dataDir_);
    fs::create_directories(dataDir_);
    oldDir_ = fs::current_path();
    fs::current_path(dataDir_);
  }

  void TearDown() override {
    fs::current_path(oldDir_);
    fs::remove_all(dataDir_);
    SetErrorReporter(nullptr);
    SetSoundSink(nullptr);
    SetWorkAreaOverride(std::nullopt);
  }

  // --- Sessions: one start of the program each -----------------------------------

  void RunSession() {
    ++session_;
    sound_ = random_->Below(2);
    mode_ = random_->Below(3);
    settingsBytes_ = std::to_string(sound_) + "\r\n" + std::to_string(mode_) + "\r\n";
    WriteFile(dataDir_ / "Start.ini", settingsBytes_);
    const bool compact = random_->Chance(0.3);
    SetWorkAreaOverride(compact ? Rect(0, 0, 800, 600) : Rect(0, 0, 1024, 768));
    sessionLevels_ = levels_ + random_->Between(3, 12);
    lastProgress_ = ClockNow();
    closing_ = false;
    seeded_ = false;
    Game = TGameState{};
    Board = TBoard{};

    CreateGameForms();
    ObserveRules();
    Schedule(10);
    Application.Run();
    Application.DestroyForms();
    FGlowny = nullptr;
    FStatystyka = nullptr;
    FPomoc = nullptr;

    if (WaterPendingOrRunning()) Failed("the session ended with the water armed");
    if (failed_) return;
    const std::string settings = ReadFile(dataDir_ / "Start.ini");
    if (settings != settingsBytes_) Failed("Start.ini changed to \"" + settings + "\"");
    CheckTopTen("at the end of a session");
  }

  // The rules' outputs as the main window set them, with a look at each call.
  void ObserveRules() {
    auto showScore = GameOutputs.ShowScore;
    GameOutputs.ShowScore = [this, showScore](std::int32_t value) {
      lastShown_ = value;
      showScore(value);
    };
    auto animate = GameOutputs.AnimateWater;
    GameOutputs.AnimateWater = [this, animate](int c, int r, TPieceCode piece, TDirection entry) {
      if (!Board.Cell(c, r).Locked) Failed("water drawn through an unlocked cell");
      level_.Passed.push_back({c, r});
      animate(c, r, piece, entry);
    };
    auto frame = GameOutputs.FrameCellRed;
    GameOutputs.FrameCellRed = [this, frame](int c, int r) {
      ++level_.RedFrames;
      frame(c, r);
    };
    auto countdown = GameOutputs.SetCountdownTimer;
    GameOutputs.SetCountdownTimer = [this, countdown](bool enabled) {
      if (enabled) StartLevelLog();
      countdown(enabled);
    };
    auto stats = GameOutputs.ShowStatsDialog;
    GameOutputs.ShowStatsDialog = [this, stats](TStatsMode view) {
      endView_ = view;
      if (!Application.Terminated() && !Game.Closing) CheckLevelEnd();
      stats(view);
    };
  }

  // NewGame and NextLevel enable the countdown once the board is set up.
  void StartLevelLog() {
    level_ = TLevelLog{};
    level_.StartBanked = Game.BankedScore;
  }

  // --- Checks -----------------------------------------------------------------------

  void Failed(const std::string& what) {
    ADD_FAILURE() << what << " (session " << session_ << ", level " << levels_ + 1
                  << ", ScoringMode " << mode_ << ", SoundOn " << sound_ << "; " << State() << ")";
    failed_ = true;
    Application.Terminate();
  }

  std::string State() const {
    auto flag = [](const char* name, bool value) { return std::string(value ? " " : " !") + name; };
    std::string state = "at " + std::to_string(ClockNow()) + " ms:";
    state += flag("GameActive", Game.GameActive) + flag("WaterFlowing", Game.WaterFlowing) +
             flag("WaterPendingOrRunning", WaterPendingOrRunning()) +
             flag("Closing", Game.Closing) + flag("closing", closing_);
    if (FGlowny) {
      state += flag("TCzas", FGlowny->TCzas.Enabled()) + flag("TWoda", FGlowny->TWoda.Enabled()) +
               flag("LNowaGra", FGlowny->LNowaGra.Enabled());
    }
    if (FStatystyka) state += flag("FStatystyka", FStatystyka->Visible());
    if (FPomoc) state += flag("FPomoc", FPomoc->Visible());
    return state + " StatsMode " + std::to_string(StatsMode) + " CountdownTick " +
           std::to_string(Game.CountdownTick);
  }

  void Expect(bool condition, const std::string& what) {
    if (!condition && !failed_) Failed(what);
  }

  void CheckBoard() {
    int sources = 0, outlets = 0, fixed = 0;
    for (int c = 1; c <= BoardColumns; ++c) {
      for (int r = 1; r <= BoardRows; ++r) {
        const TCell& cell = Board.Cell(c, r);
        sources += KindOf(cell.Piece) == TPieceKind::Source;
        outlets += KindOf(cell.Piece) == TPieceKind::Outlet;
        fixed += KindOf(cell.Piece) == TPieceKind::Fixed;
        if (KindOf(cell.Piece) == TPieceKind::Fixed)
          Expect(cell.Locked && !cell.Free, "a fixed piece is not locked");
      }
    }
    reach_.MostFixed = std::max(reach_.MostFixed, fixed);
    Expect(sources == 1, std::to_string(sources) + " sources on the board");
    Expect(outlets == 1, std::to_string(outlets) + " outlets on the board");
    for (const TPosition& p : level_.Passed) {
      Expect(Board.Cell(p.Column, p.Row).Locked == 1, "a cell the water passed is not locked");
    }
    Expect(Game.PipeLength == int(level_.Passed.size()), "PipeLength is not the cells passed");
  }

  int DryLaidPieces() {
    int n = 0;
    for (int c = 1; c <= BoardColumns; ++c)
      for (int r = 1; r <= BoardRows; ++r)
        n += Board.Cell(c, r).Piece != pcNone && !Board.Cell(c, r).Locked;
    return n;
  }

  void CheckScores() {
    const bool done = endView_ == smLevelDone;
    const bool skippedCharged = mode_ == 0 || mode_ == 1;
    const int skipped = done && skippedCharged ? DryLaidPieces() : 0;
    Expect(Game.SkippedCount == skipped, "SkippedCount " + std::to_string(Game.SkippedCount) +
                                             ", dry pieces " + std::to_string(skipped));
    Expect(level_.RedFrames == Game.SkippedCount, "red frames are not the skipped pieces");
    if (mode_ != 1 || level_.StartBanked <= 0) {
      Expect(Game.OverwrittenCount == 0, "a replacement was charged");
    }
    const std::int32_t expected = done ? level_.StartBanked + 20 * Game.PipeLength -
                                             5 * Game.OverwrittenCount - 10 * Game.SkippedCount
                                       : level_.StartBanked;
    Expect(Game.BankedScore == expected,
           "banked " + std::to_string(Game.BankedScore) + ", expected " + std::to_string(expected));
    if (done) Expect(Game.RunningScore == Game.BankedScore, "running score is not the banked");
    Expect(lastShown_ == Game.BankedScore, "the score shown is not the banked score");
    if (sound_ != 1) Expect(level_.GameSounds == 0, "a sound played with sound off");
    if (sound_ == 1 && done) Expect(level_.GameSounds > 0, "no sound at a completed level");
  }

  void CheckTopTen(const std::string& when) {
    Expect(PlayerCount == 10, "PlayerCount " + std::to_string(PlayerCount) + " " + when);
    Expect(PlayerList.size() == 12, "PlayerList has " + std::to_string(PlayerList.size()));
    if (failed_) return;
    for (int k = 1; k < 10; ++k) {
      Expect(PlayerList[k].Score >= PlayerList[k + 1].Score, "top ten out of order " + when);
    }
    const std::string file = ReadFile(dataDir_ / "Players.dat");
    Expect(file.size() == 200, "Players.dat has " + std::to_string(file.size()) + " bytes " + when);
    if (file.size() != 200) return;
    for (int k = 1; k <= 10; ++k) {
      Expect(file.compare((k - 1) * 20, 20, reinterpret_cast<const char*>(&PlayerList[k]), 20) == 0,
             "Players.dat differs from the list " + when);
    }
  }

  void CheckLevelEnd() {
    CheckNicknameEntered();
    CheckBoard();
    CheckScores();
    CheckTopTen("after a level");
    ++levels_;
    ++(endView_ == smLevelDone ? reach_.Completed : reach_.Spilled);
    reach_.BestBanked = std::max(reach_.BestBanked, Game.BankedScore);
    lastProgress_ = ClockNow();
  }

  void CheckNicknameEntered() {
    if (!pendingEntry_ || FStatystyka->Visible()) return;
    bool found = false;
    for (int k = 1; k <= 10; ++k) {
      found |= PlayerList[k].Score == pendingEntry_->Score &&
               EntryName(PlayerList[k]) == pendingEntry_->Name;
    }
    ++reach_.Nicknames;
    Expect(found, "nickname \"" + pendingEntry_->Name + "\" with " +
                      std::to_string(pendingEntry_->Score) + " is not in the top ten");
    CheckTopTen("after a nickname entry");
    pendingEntry_.reset();
  }

  // --- The player --------------------------------------------------------------------

  void Schedule(std::int64_t delay) {
    const int session = session_;
    ScheduleAt(delay, [this, session] {
      if (session != session_ || Application.Terminated()) return;
      Act();
      if (!Application.Terminated()) Schedule(NextDelay());
    });
  }

  // Mostly quick clicks, now and then a long pause, so that countdowns run out
  // and dialogs stay open while the water runs.
  std::int64_t NextDelay() {
    if (closing_) return random_->Between(30, 300);
    if (random_->Chance(0.03)) return random_->Between(5000, 40000);
    return random_->Between(30, 1500);
  }

  void Act() {
    if (!seeded_) {
      // After the start-up's own seeding from the clock: the same run every time.
      RandSeed(seed_ + std::uint32_t(session_));
      seeded_ = true;
    }
    CheckNicknameEntered();
    if (ClockNow() - lastProgress_ > kLongestLevel) {
      Failed("no level ended for " + std::to_string(kLongestLevel / 1000) + " s");
      return;
    }
    if (levels_ >= sessionLevels_ || levels_ >= levelsWanted_) closing_ = true;
    // The level's end may open its dialog over the help window, which then takes
    // no input until the dialog closes: try either.
    const bool help = FPomoc->Visible(), stats = FStatystyka->Visible();
    if (help && stats) return random_->Chance(0.5) ? ActOnHelp() : ActOnStats();
    if (help) return ActOnHelp();
    if (stats) return ActOnStats();
    if (closing_) return Close();
    ActOnMain();
  }

  void ActOnHelp() {
    TLabel* labels[] = {&FPomoc->LOProgramie, &FPomoc->LOGrze, &FPomoc->LOAutorze};
    if (closing_ || random_->Chance(0.4)) return Click(FPomoc->LZamknij);
    Click(*labels[random_->Below(3)]);
  }

  void ActOnStats() {
    TFStatystyka& s = *FStatystyka;
    if (s.PPseudoGracza.Visible() && (closing_ || random_->Chance(0.8))) return EnterNickname();
    if (s.PNastepnyPoziom.Visible() && !closing_ && random_->Chance(smartGame_ ? 0.95 : 0.7)) {
      return Click(s.LNastepnyPoziom);
    }
    if (closing_ || random_->Chance(0.5)) return Click(s.LCloseStatystyka);
    const int x = random_->Below(s.ImStatystyka.Width()),
              y = random_->Below(s.ImStatystyka.Height());
    if (random_->Chance(0.5)) return ClickAt(s.ImStatystyka, x, y);
    MouseDownAt(s.ImStatystyka, x, y);
    MouseMoveTo(s.ImStatystyka, x + random_->Between(-20, 20), y + random_->Between(-20, 20));
    MouseUpAt(s.ImStatystyka, x, y);
  }

  std::u32string RandomNickname() {
    static const std::u32string letters =
        U"aąbcćdeęfghijklłmnńoóprsśtuwyzźżAĄBCĆDEĘFGHIJKLŁMNŃOÓPRSŚTUWYZŹŻ0123456789 _-";
    std::u32string name;
    const int length = random_->Between(0, 14);
    for (int i = 0; i < length; ++i) name += letters[random_->Below(int(letters.size()))];
    return name;
  }

  // The letters used are all below U+0800.
  static std::string Utf8Of(const std::u32string& text) {
    std::string utf8;
    for (char32_t c : text) {
      if (c < 0x80) {
        utf8 += char(c);
      } else {
        utf8 += char(0xC0 | (c >> 6));
        utf8 += char(0x80 | (c & 0x3F));
      }
    }
    return utf8;
  }

  // Types a nickname (the box keeps its first MaxLength characters) and enters
  // it by Enter, which refuses an empty one, or by the label, which does not.
  void EnterNickname() {
    TEdit& box = FStatystyka->EPseudoGracza;
    if (!box.Focused()) box.SetFocus();
    box.SetText("");
    const std::u32string name = RandomNickname();
    TypeText(box, Utf8Of(name));
    const bool byLabel = random_->Chance(0.3);
    if (byLabel) {
      Click(FStatystyka->LPseudoGracza);
    } else {
      PressKey(box, 13);
    }
    if (byLabel || !name.empty()) {
      pendingEntry_ = TNicknameEntry{Utf8Of(name.substr(0, box.MaxLength())), Game.BankedScore};
    }
  }

  // A close while TWoda is armed would leave the rules waiting for a tick that
  // the next start of the windows never gives; the real program just ends.
  // Near the countdown's end a game-over page opened by the close label could
  // see the water armed before the nickname is in, so wait for the next level.
  void Close() {
    if (WaterPendingOrRunning() && !Game.WaterFlowing) return;
    if (Game.GameActive && !Game.WaterFlowing && Game.CountdownTick >= 30) return;
    if (random_->Chance(0.5)) return RequestClose(*FGlowny);
    Click(FGlowny->LClose);
  }

  // Between levels mostly a new game; in a game played with a plan mostly the
  // plan, otherwise clicks anywhere, the new-game label among them.
  void ActOnMain() {
    TFGlowny& g = *FGlowny;
    const int roll = random_->Below(100);
    if (!Game.GameActive && roll < 40) return NewGameClick();
    if (roll < 7) ++reach_.Dialogs;
    if (roll < 3) return Click(g.LStatystyka);
    if (roll < 5) return Click(g.LAbout);
    if (roll < 7) return Click(g.LPomoc);
    if (smartGame_) return roll < 95 ? PlaySmart() : RandomCellClick();
    if (roll < 10) return NewGameClick();
    if (roll < 12) return ClickAt(g.ImTlo, random_->Below(g.ImTlo.Width()), random_->Below(200));
    RandomCellClick();
  }

  void NewGameClick() {
    if (FGlowny->LNowaGra.Enabled()) smartGame_ = random_->Chance(0.6);
    Click(FGlowny->LNowaGra);
  }

  void RandomCellClick() {
    ClickCell(random_->Between(1, BoardColumns), random_->Between(1, BoardRows));
  }

  void ClickCell(int column, int row) {
    ClickAt(FGlowny->ImPlansza, PixelOfColumn(column, *random_), PixelOfRow(row, *random_),
            random_->Chance(0.2) ? mbRight : mbLeft);
  }

  void Click(TControl& label) {
    ClickAt(label, random_->Below(label.Width()), random_->Below(label.Height()));
  }

  // Lays the current piece where the planned pipe needs it, or out of the way;
  // with the pipe complete, opens the source.
  void PlaySmart() {
    if (level_.Pipe.empty() && !Game.WaterFlowing) {
      level_.Pipe = PlanWindingPipe(*random_, random_->Between(8, 40));
    }
    if (level_.Pipe.empty()) return RandomCellClick();
    const TPieceCode current = Game.Queue.Current;
    bool complete = true;
    for (const TPipeCell& cell : level_.Pipe) {
      if (PipeCellDone(cell)) continue;
      complete = false;
      if (!Board.Cell(cell.Cell.Column, cell.Cell.Row).Locked && PieceFits(current, cell)) {
        return ClickCell(cell.Cell.Column, cell.Cell.Row);
      }
    }
    if (complete) {
      if (!Game.WaterFlowing && random_->Chance(0.5))
        ClickCell(Game.WaterHead.Column, Game.WaterHead.Row);
      return;
    }
    DumpCurrentPiece();
  }

  void DumpCurrentPiece() {
    for (int attempt = 0; attempt < 20; ++attempt) {
      const int c = random_->Between(1, BoardColumns), r = random_->Between(1, BoardRows);
      const bool onPipe =
          std::any_of(level_.Pipe.begin(), level_.Pipe.end(), [&](const TPipeCell& p) {
            return p.Cell == TPosition{c, r};
          });
      if (!onPipe && !Board.Cell(c, r).Locked) return ClickCell(c, r);
    }
  }

  std::optional<TSoakRandom> random_;
  int levelsWanted_ = 50;
  int levels_ = 0;
  TStatsMode endView_ = smRanking;  // the view the last level ended in
  int session_ = 0;
  int sessionLevels_ = 0;
  std::int64_t lastProgress_ = 0;
  std::optional<std::int32_t> lastShown_;
  bool closing_ = false;
  bool seeded_ = false;
  bool smartGame_ = false;
  std::uint32_t seed_ = 0;
  bool failed_ = false;
  int sound_ = 1;
  int mode_ = 1;
  std::string settingsBytes_;
  fs::path dataDir_;
  fs::path oldDir_;
  TLevelLog level_;
  TReach reach_;
  std::optional<TNicknameEntry> pendingEntry_;
};

TEST_F(Soak, LevelsWithRandomClicksKeepTheGameWhole) {
  while (levels_ < levelsWanted_ && !failed_) RunSession();
  std::printf(
      "soak: %d levels in %d sessions, %lld s of game time: %d completed, %d spilled, "
      "best banked score %d, up to %d fixed pieces, %d nicknames entered, %d dialogs opened\n",
      levels_, session_, static_cast<long long>(ClockNow() / 1000), reach_.Completed,
      reach_.Spilled, reach_.BestBanked, reach_.MostFixed, reach_.Nicknames, reach_.Dialogs);
  EXPECT_GE(levels_, levelsWanted_);
}

}  // namespace
