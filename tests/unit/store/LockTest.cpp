// The top ten's lock held by another process: the game tries for a while and
// carries on, never waiting without bound; the lock of a linked file is shared
// by every copy linked to it; a lock that fails is named as the lock.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include "runtime/Runtime.h"
#include "store/Gracze.h"
#include "tests/unit/store/StoreFixture.h"

namespace {

// Another process holding an exclusive lock on a file until Release, as a
// second copy of the game, or anything else, might.
class LockHolder {
 public:
  explicit LockHolder(const std::string& path) {
    int ready[2], release[2];
    if (::pipe(ready) != 0 || ::pipe(release) != 0) ADD_FAILURE() << "no pipe";
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(release[1]);  // the read below ends when the parent closes its end
      const int fd = ::open(path.c_str(), O_RDWR | O_CREAT, 0666);
      const bool locked = fd >= 0 && ::flock(fd, LOCK_EX) == 0;
      char c = locked ? 'y' : 'n';
      if (::write(ready[1], &c, 1) != 1 || ::read(release[0], &c, 1) < 0) ::_exit(2);
      ::_exit(locked ? 0 : 1);
    }
    release_ = release[1];
    ::close(release[0]);
    ::close(ready[1]);
    char c = 0;
    if (::read(ready[0], &c, 1) != 1 || c != 'y') ADD_FAILURE() << "the holder took no lock";
    ::close(ready[0]);
  }
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;
  ~LockHolder() { Release(); }
  void Release() {
    if (pid_ <= 0) return;
    ::close(release_);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  int release_ = -1;
};

class LockTest : public StoreTest {
 protected:
  std::string PlayersPath() const { return Path(PlayersFileName); }
  std::string LockPath() const { return PlayersPath() + ".lock"; }
  std::string BusyMessage(const std::string& lock) const {
    return "Cannot lock file \"" + lock + "\". Resource temporarily unavailable";
  }
};

// At the first start the built-in list is used at once and written by the
// first nickname entered; an entry tried while the lock is held is reported,
// changes nothing, and goes in once when tried again.
TEST_F(LockTest, AHeldLockHoldsUpNeitherTheStartNorTheGameAndTheEntryCanBeRetried) {
  LockHolder holder(LockPath());
  LoadPlayers();
  EXPECT_EQ(PlayerCount, 10);
  EXPECT_EQ(EntryName(PlayerList[1]), "Hydraulik");
  EXPECT_EQ(QualifyingScore, 50);
  EXPECT_FALSE(std::filesystem::exists(PlayersPath()));

  for (int attempt = 1; attempt <= 2; ++attempt) {
    EXPECT_EQ(ErrorOf<ELockBusy>([&] { SaveNicknameEntry("Ala", 700); }), BusyMessage(LockPath()));
    EXPECT_EQ(EntryName(PlayerList[2]), "Złota Rączka");
    EXPECT_FALSE(std::filesystem::exists(PlayersPath()));
  }

  holder.Release();
  SaveNicknameEntry("Ala", 700);
  LoadPlayers();
  EXPECT_EQ(EntryName(PlayerList[1]), "Hydraulik");
  EXPECT_EQ(EntryName(PlayerList[2]), "Ala");
  EXPECT_EQ(EntryName(PlayerList[3]), "Złota Rączka");
  EXPECT_EQ(EntryName(PlayerList[10]), "Wodnik");
}

// Two start directories linked to one shared top ten: a copy in one holds the
// lock the copy in the other needs.
TEST_F(LockTest, CopiesLinkedToOneFileShareItsLock) {
  std::filesystem::create_directories(Path("shared"));
  std::filesystem::create_directories(Path("other"));
  WriteAll(Path("shared/Players.dat"), "");
  std::filesystem::create_symlink("shared/Players.dat", PlayersPath());
  std::filesystem::create_symlink("../shared/Players.dat", Path("other/Players.dat"));

  LoadPlayers();
  {
    LockHolder holder(Path("shared/Players.dat.lock"));
    EXPECT_EQ(ErrorOf<ELockBusy>([&] { SaveNicknameEntry("Ala", 700); }),
              BusyMessage(dir_ + "/shared/Players.dat.lock"));
  }
  SaveNicknameEntry("Ala", 700);
  StartDirectory = Path("other");
  LoadPlayers();
  EXPECT_EQ(EntryName(PlayerList[1]), "Ala");
  EXPECT_FALSE(std::filesystem::exists(Path("Players.dat.lock")));
  EXPECT_FALSE(std::filesystem::exists(Path("other/Players.dat.lock")));
}

TEST_F(LockTest, ALockThatCannotBeMadeIsNamedAsTheLock) {
  std::filesystem::create_symlink("elsewhere", LockPath());
  EXPECT_EQ(ErrorOf([&] { LoadPlayers(); }),
            "Cannot create file \"" + LockPath() + "\". Too many levels of symbolic links");
  EXPECT_FALSE(std::filesystem::exists(PlayersPath()));
}

}  // namespace
