// Several processes enter nicknames into one directory at random moments, as
// copies of the game started side by side would: at the end the file holds
// exactly the ten best of all entries, none lost, none twice.
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <random>
#include <thread>

#include "runtime/Runtime.h"
#include "store/Gracze.h"
#include "store/Plik.h"
#include "tests/unit/store/StoreFixture.h"

namespace {

constexpr int kWriters = 8;
constexpr int kSavesEach = 50;
constexpr std::int32_t kPrime = 1000003;
constexpr int kBusyAttempts = 100;

// Distinct for every writer and save, spread so that the ten best change
// hands between writers throughout the run.
std::int32_t ScoreOf(int writer, int save) {
  return 1 + static_cast<std::int32_t>((std::int64_t{save} * kWriters + writer) * 7919 % kPrime);
}

std::string NameOf(int writer, int save) {
  std::string name = "w";
  name += std::to_string(writer);
  name += '-';
  name += std::to_string(save);
  return name;
}

// One copy of the game: loads the list at start-up, then saves its entries.
[[noreturn]] void RunWriter(int writer) {
  int failures = 0;
  try {
    LoadPlayers();
  } catch (const Exception&) {
    ++failures;
  }
  std::mt19937 random(static_cast<std::uint32_t>(writer * 7 + 1));
  std::uniform_int_distribution<int> pause(0, 2000);
  for (int save = 0; save < kSavesEach; ++save) {
    std::this_thread::sleep_for(std::chrono::microseconds(pause(random)));
    // A lock held past its patience by the other writers is tried again, as
    // the player would from the nickname box; only another error fails.
    for (int attempt = 1;; ++attempt) {
      try {
        SaveNicknameEntry(NameOf(writer, save), ScoreOf(writer, save));
        break;
      } catch (const ELockBusy&) {
        if (attempt == kBusyAttempts) {
          ++failures;
          break;
        }
      } catch (const Exception&) {
        ++failures;
        break;
      }
    }
  }
  ::_exit(failures == 0 ? 0 : 1);
}

using PlayersStressTest = StoreTest;

TEST_F(PlayersStressTest, ConcurrentSavesKeepExactlyTheTenBestOfAllEntries) {
  std::vector<pid_t> writers;
  for (int writer = 0; writer < kWriters; ++writer) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) RunWriter(writer);
    writers.push_back(pid);
  }
  for (const pid_t pid : writers) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a writer failed to save";
  }

  // Every entry against the built-in list: the ten best, in order.
  std::multimap<std::int32_t, std::string, std::greater<>> all = {
      {1500, "Hydraulik"}, {600, "Złota Rączka"}, {400, "Mistrz Kranu"}, {400, "Pan Zawór"},
      {250, "Kolanko"},    {150, "Śrubokręt"},    {100, "Mokra Robota"}, {100, "Uszczelka"},
      {50, "Wodnik"},      {50, "Rurka"}};
  for (int writer = 0; writer < kWriters; ++writer) {
    for (int save = 0; save < kSavesEach; ++save)
      all.emplace(ScoreOf(writer, save), NameOf(writer, save));
  }
  std::vector<std::pair<std::string, std::int32_t>> expected;
  for (auto it = all.begin(); expected.size() < 10; ++it)
    expected.emplace_back(it->second, it->first);

  ASSERT_EQ(std::filesystem::file_size(Path(PlayersFileName)), 200u);
  LoadPlayers();
  std::vector<std::pair<std::string, std::int32_t>> saved;
  for (int k = 1; k <= 10; ++k) saved.emplace_back(EntryName(PlayerList[k]), PlayerList[k].Score);
  EXPECT_EQ(saved, expected);
  EXPECT_EQ(Listing(), (std::vector<std::string>{std::string(PlayersFileName),
                                                 std::string(PlayersFileName) + ".lock"}));
}

}  // namespace
