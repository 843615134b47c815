// What may stand in a data file's place besides a plain file: links, which are
// followed to the file they name, and FIFOs, devices and links that lead
// nowhere, which are reported and never replaced. Both data files, on real
// files in a real directory.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <map>

#include "runtime/Runtime.h"
#include "store/Gracze.h"
#include "tests/unit/store/StoreFixture.h"

namespace {

// A data file's load and save as the game runs them.
struct DataFile {
  const char* name;
  std::function<void()> load, save;
};
const DataFile kDataFiles[] = {
    {SettingsFileName, LoadSettings, SaveSettings},
    {PlayersFileName, LoadPlayers, [] { SaveNicknameEntry("Ala", 5000); }},
};

class LinksTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    std::filesystem::create_directory(Path("shared"));
  }
  // What stands at a path: its kind and, for a link, its target.
  static std::string Entry(const std::string& path) {
    const auto status = std::filesystem::symlink_status(path);
    if (std::filesystem::is_symlink(status))
      return "link to " + std::filesystem::read_symlink(path).string();
    if (std::filesystem::is_fifo(status)) return "FIFO";
    if (std::filesystem::is_regular_file(status)) return "file";
    return "other";
  }
};

// A link to a file elsewhere, relative, absolute or through a second link: the
// game reads the file it names, its saves land there and the link stays.
TEST_F(LinksTest, ALinkIsFollowedAndStaysALink) {
  const struct {
    const char* label;
    std::function<std::string(const std::string&)> link;  // target for a file name
  } kinds[] = {
      {"relative", [](const std::string& name) { return "shared/" + name; }},
      {"absolute", [this](const std::string& name) { return Path("shared/" + name); }},
      {"a link to a link",
       [this](const std::string& name) {
         std::filesystem::create_symlink("../shared/" + name, Path("shared/hop-" + name));
         return "shared/hop-" + name;
       }},
  };
  const std::string settings = "0\r\n2\r\n";
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.label);
    WriteAll(Path("shared/Start.ini"), settings);
    WriteAll(Path("shared/Players.dat"), "");
    std::map<std::string, std::string> targets;
    for (const DataFile& file : kDataFiles) {
      targets[file.name] = kind.link(file.name);
      std::filesystem::create_symlink(targets[file.name], Path(file.name));
    }

    EXPECT_EQ(ErrorOf(LoadSettings), "");
    EXPECT_EQ(SoundOn, 0);
    EXPECT_EQ(ScoringMode, 2);
    EXPECT_EQ(ErrorOf(LoadPlayers), "");
    SoundOn = 1;
    SaveSettings();
    SaveNicknameEntry("Ala", 5000);

    EXPECT_EQ(ReadAll(Path("shared/Start.ini")), "1\r\n2\r\n");
    const std::string players = ReadAll(Path("shared/Players.dat"));
    ASSERT_EQ(players.size(), 200u);
    EXPECT_EQ(players.substr(0, 4),
              "\x03"
              "Ala");
    for (const DataFile& file : kDataFiles)
      EXPECT_EQ(Entry(Path(file.name)), "link to " + targets[file.name]) << file.name;
    // The lock lies beside the shared file, where every linked copy finds it.
    EXPECT_TRUE(std::filesystem::exists(Path("shared/Players.dat.lock")));
    EXPECT_FALSE(std::filesystem::exists(Path("Players.dat.lock")));
    for (const std::string& dir : {dir_, Path("shared")}) {
      for (const auto& entry : std::filesystem::directory_iterator(dir))
        EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
    }
    std::filesystem::remove_all(Path("shared"));
    std::filesystem::create_directory(Path("shared"));
    for (const DataFile& file : kDataFiles) std::filesystem::remove(Path(file.name));
  }
}

// A FIFO, a device or a link that leads nowhere is no data file: each load and
// each save says so, and what stands there is never replaced or made.
TEST_F(LinksTest, WhatIsNoDataFileIsReportedAndNeverReplaced) {
  const struct {
    const char* label;
    std::function<void(const std::string&)> make;
    std::string reason;
    std::string entry;
  } kinds[] = {
      {"a FIFO", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); },
       "Not a regular file", "FIFO"},
      {"a link to a device",
       [](const std::string& path) { std::filesystem::create_symlink("/dev/zero", path); },
       "Not a regular file", "link to /dev/zero"},
      {"a link that leads nowhere",
       [](const std::string& path) { std::filesystem::create_symlink("shared/gone", path); },
       "No such file or directory", "link to shared/gone"},
      {"a link into a missing directory",
       [](const std::string& path) { std::filesystem::create_symlink("/nonexistent/x", path); },
       "No such file or directory", "link to /nonexistent/x"},
  };
  for (const auto& kind : kinds) {
    for (const DataFile& file : kDataFiles) {
      SCOPED_TRACE(std::string(kind.label) + " as " + file.name);
      const std::string path = Path(file.name);
      kind.make(path);
      const std::string quoted = " \"" + path + "\". " + kind.reason;
      EXPECT_EQ(ErrorOf(file.load), "Cannot open file" + quoted);
      EXPECT_EQ(ErrorOf(file.save), "Cannot open file" + quoted);
      EXPECT_EQ(ErrorOf([&path] { ReplaceFile(path, "x"); }), "Cannot create file" + quoted);
      EXPECT_EQ(Entry(path), kind.entry);
      EXPECT_TRUE(std::filesystem::is_empty(Path("shared")));
      std::filesystem::remove(path);
      std::filesystem::remove(Path(PlayersFileName));
      std::filesystem::remove(Path(std::string(PlayersFileName) + ".lock"));
    }
  }
}

// A file with a second name is written into, so both names see the save.
TEST_F(LinksTest, AHardLinkIsNotSplit) {
  for (const DataFile& file : kDataFiles) {
    SCOPED_TRACE(file.name);
    WriteAll(Path("shared/") + file.name,
             file.name == std::string(SettingsFileName) ? "0\n0\n" : std::string(200, '\0'));
    std::filesystem::create_hard_link(Path("shared/") + file.name, Path(file.name));
    EXPECT_EQ(ErrorOf(file.load), "");
    file.save();
    EXPECT_EQ(ReadAll(Path(file.name)), ReadAll(Path("shared/") + file.name));
    EXPECT_EQ(std::filesystem::hard_link_count(Path(file.name)), 2u);
  }
  EXPECT_EQ(ReadAll(Path(SettingsFileName)), "0\r\n0\r\n");
  EXPECT_EQ(ReadAll(Path(PlayersFileName)).substr(0, 4),
            "\x03"
            "Ala");
}

// Root can keep both; the note in Plik.h says what others cannot.
TEST_F(LinksTest, ASaveKeepsTheFilesOwnerAndGroup) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
  const uid_t owner = 65534;
  const gid_t group = 65534;
  for (const DataFile& file : kDataFiles) {
    SCOPED_TRACE(file.name);
    WriteAll(Path(file.name), file.name == std::string(SettingsFileName) ? "0\n0\n" : "");
    ASSERT_EQ(::chown(Path(file.name).c_str(), owner, group), 0);
    ASSERT_EQ(::chmod(Path(file.name).c_str(), 0640), 0);
    ErrorOf(file.load);
    file.save();
    struct stat status {};
    ASSERT_EQ(::stat(Path(file.name).c_str(), &status), 0);
    EXPECT_GT(status.st_size, 0);
    EXPECT_EQ(status.st_uid, owner);
    EXPECT_EQ(status.st_gid, group);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
  }
}

// A start directory deeper than the system's path limit: the files are
// reached one directory at a time, and the messages still name them in full.
TEST_F(LinksTest, AStartDirectoryLongerThanThePathLimitWorks) {
  const std::string component(200, 'd');
  std::string deep = dir_;
  int at = ::open(dir_.c_str(), O_PATH | O_DIRECTORY);
  ASSERT_GE(at, 0);
  while (deep.size() <= PATH_MAX) {
    ASSERT_EQ(::mkdirat(at, component.c_str(), 0755), 0);
    const int next = ::openat(at, component.c_str(), O_PATH | O_DIRECTORY);
    ::close(at);
    ASSERT_GE(next, 0);
    at = next;
    deep += "/" + component;
  }
  StartDirectory = deep;
  EXPECT_EQ(ErrorOf(LoadSettings), "");
  EXPECT_EQ(ErrorOf(LoadPlayers), "");
  SoundOn = 0;
  SaveSettings();
  SaveNicknameEntry("Ala", 5000);
  const auto read = [at](const char* name) {
    TFileDescriptor file(::openat(at, name, O_RDONLY));
    std::string bytes(4096, '\0');
    const ssize_t n = file.Valid() ? ::read(file.Get(), bytes.data(), bytes.size()) : -1;
    bytes.resize(n < 0 ? 0 : static_cast<std::size_t>(n));
    return bytes;
  };
  EXPECT_EQ(read(SettingsFileName), "0\r\n1\r\n");
  EXPECT_EQ(read(PlayersFileName).substr(0, 4),
            "\x03"
            "Ala");
  // A fault there is reported as anywhere else.
  ASSERT_EQ(::unlinkat(at, PlayersFileName, 0), 0);
  ASSERT_EQ(::mkdirat(at, PlayersFileName, 0755), 0);
  EXPECT_EQ(
      ErrorOf(LoadPlayers),
      "Cannot open file \"" + QuotedText(DataFilePath(PlayersFileName)) + "\". Is a directory");
  ::close(at);
  ASSERT_EQ(std::system(("rm -rf '" + dir_ + "/" + component + "'").c_str()), 0);
}

}  // namespace
