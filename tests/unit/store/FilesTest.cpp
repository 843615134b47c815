#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "runtime/Runtime.h"
#include "store/Gracze.h"
#include "tests/unit/store/StoreFixture.h"

namespace {

using FilesTest = StoreTest;

// A process id that no longer runs: a child that has ended and been reaped.
pid_t EndedProcess() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

// Saves killed halfway leave "<file>.<pid>-<n>.tmp"; the start-up removes those
// of processes gone, and nothing that merely looks like them.
TEST_F(FilesTest, StaleTemporariesOfKilledSavesAreRemovedAtStartUpAndNothingElse) {
  const std::string dead = std::to_string(EndedProcess());
  const std::string alive = "1";
  const std::string own = std::to_string(::getpid());
  const struct {
    std::string name;
    bool removed;
  } cases[] = {
      {"Players.dat." + dead + "-0.tmp", true},   {"Players.dat." + dead + "-99.tmp", true},
      {"Start.ini." + dead + "-3.tmp", true},     {"Players.dat." + alive + "-0.tmp", false},
      {"Players.dat." + own + "-0.tmp", false},   {"Players.dat." + dead + "-100.tmp", false},
      {"Players.dat.0" + dead + "-0.tmp", false}, {"Players.dat." + dead + "-00.tmp", false},
      {"Players.dat." + dead + "-0.tmp~", false}, {"Players.dat." + dead + ".tmp", false},
      {"Players.dat.x" + dead + "-0.tmp", false}, {"Other.dat." + dead + "-0.tmp", false},
      {"players.dat." + dead + "-0.tmp", false},
  };
  for (const auto& c : cases) WriteAll(Path(c.name), "x");
  const std::string directory = "Players.dat." + dead + "-1.tmp";
  const std::string link = "Players.dat." + dead + "-2.tmp";
  std::filesystem::create_directory(Path(directory));
  std::filesystem::create_symlink("Other.dat." + dead + "-0.tmp", Path(link));

  LoadSettings();
  LoadPlayers();

  for (const auto& c : cases) {
    EXPECT_EQ(std::filesystem::exists(Path(c.name)), !c.removed) << c.name;
  }
  EXPECT_TRUE(std::filesystem::is_directory(Path(directory)));
  EXPECT_TRUE(std::filesystem::is_symlink(Path(link)));
}

TEST_F(FilesTest, ASaveKeepsThePermissionBitsOfTheFileItReplaces) {
  for (const mode_t mode : {0600, 0640, 0444, 0604}) {
    SCOPED_TRACE(mode);
    for (const std::string& name : {std::string(PlayersFileName), std::string(SettingsFileName)}) {
      WriteAll(Path(name), "");
      ASSERT_EQ(::chmod(Path(name).c_str(), mode), 0);
    }
    try {
      LoadPlayers();
    } catch (const EInOutError&) {
    }
    SavePlayers();
    SoundOn = 0;
    SaveSettings();
    for (const std::string& name : {std::string(PlayersFileName), std::string(SettingsFileName)}) {
      struct stat status {};
      ASSERT_EQ(::stat(Path(name).c_str(), &status), 0);
      EXPECT_EQ(status.st_mode & 07777, mode) << name;
      EXPECT_GT(status.st_size, 0) << name;
    }
  }
}

TEST_F(FilesTest, ANewFileGetsTheUsualMode) {
  const mode_t old = ::umask(022);
  SaveSettings();
  ::umask(old);
  struct stat status {};
  ASSERT_EQ(::stat(Path(SettingsFileName).c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0644u);
}

}  // namespace
