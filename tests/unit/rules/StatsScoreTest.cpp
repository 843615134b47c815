// The score decisions the statistics dialog's and the main window's handlers
// ask of the rules: the close label's nickname question, the nickname entered
// and the dialog closed without one.
#include <unistd.h>

#include <filesystem>
#include <string>

#include "Recorder.h"
#include "store/Gracze.h"
#include "store/Ustawienia.h"

namespace {

struct StatsScoreTest : RulesTest {
  void SetUp() override {
    RulesTest::SetUp();
    std::string pattern =
        (std::filesystem::temp_directory_path() / "rurmistrz-rules-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    StartDirectory = dir_;
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  std::string dir_;
};

TEST_F(StatsScoreTest, CloseAsksForTheNicknameOnlyWhenAGameInPlayEntersTheTopTen) {
  struct Case {
    bool active;
    std::int32_t banked, qualifying;
    bool asks;
  } cases[] = {
      {true, 101, 100, true},    // strictly above the lowest of the ten
      {true, 100, 100, false},   // level with it: not entered
      {false, 900, 100, false},  // no game in play: the program simply ends
      {true, 0, 0, false},       // an empty top ten still needs a point
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.banked) + " over " + std::to_string(c.qualifying) +
                 (c.active ? ", in play" : ", no game"));
    Game.GameActive = c.active;
    Game.BankedScore = c.banked;
    QualifyingScore = c.qualifying;
    EXPECT_EQ(CloseAsksForNickname(), c.asks);
    EXPECT_EQ(Game.BankedScore, c.banked);
    EXPECT_TRUE(Log.empty());
  }
}

TEST_F(StatsScoreTest, ClosingTheGameOverViewSpendsTheBankedScoreAndNoOtherView) {
  for (const TStatsMode view : {smRanking, smGameOver, smAbout, smLevelDone}) {
    SCOPED_TRACE("view " + std::to_string(view));
    Log.clear();
    Game.BankedScore = 640;
    Game.RunningScore = 700;
    StatsDialogClosed(view);
    const bool spent = view == smGameOver;
    EXPECT_EQ(Game.BankedScore, spent ? 0 : 640);
    EXPECT_EQ(Game.RunningScore, 700);
    EXPECT_EQ(Log, spent ? std::vector<std::string>{"ShowScore 0"} : std::vector<std::string>{});
  }
}

TEST_F(StatsScoreTest, AnEnteredNicknameTakesTheBankedScoreIntoTheTopTen) {
  LoadPlayers();  // the built-in list, written into the empty directory
  Log.clear();
  Game.BankedScore = 1234;
  EnterNickname("Ala");
  EXPECT_EQ(Game.BankedScore, 0);
  EXPECT_EQ(Log, std::vector<std::string>{"ShowScore 0"});
  LoadPlayers();  // what the file holds now
  bool found = false;
  for (int i = 1; i <= PlayerCount; ++i)
    found = found || (EntryName(PlayerList[i]) == "Ala" && PlayerList[i].Score == 1234);
  EXPECT_TRUE(found);
}

// A save that fails keeps the score, so the player may try again.
TEST_F(StatsScoreTest, AFailedEntryKeepsTheBankedScore) {
  LoadPlayers();
  Log.clear();
  StartDirectory = dir_ + "/gone";
  Game.BankedScore = 1234;
  EXPECT_ANY_THROW(EnterNickname("Ala"));
  EXPECT_EQ(Game.BankedScore, 1234);
  EXPECT_TRUE(Log.empty());
}

}  // namespace
