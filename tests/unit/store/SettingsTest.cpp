#include <unistd.h>

#include <climits>

#include "runtime/Runtime.h"
#include "store/Ustawienia.h"
#include "tests/unit/store/StoreFixture.h"

namespace {

class SettingsTest : public StoreTest {
 protected:
  std::string SettingsPath() const { return Path(SettingsFileName); }

  // LoadSettings as the start-up calls it: both settings 1 beforehand. Returns
  // the error's class and text, or "" when it raised nothing.
  std::string LoadAsAtStartUp() {
    // Both start at 1, so a value that a failed read leaves untouched shows up as 1 in the
    // expected results.
    SoundOn = 1;
    ScoringMode = 1;
    try {
      // Only these three error classes become text; any other exception escapes to the test.
      LoadSettings();
    } catch (const EConvertError& e) {
      return std::string("EConvertError: ") + e.what();
    } catch (const EListError& e) {
      return std::string("EListError: ") + e.what();
    } catch (const EInOutError& e) {
      return std::string("EInOutError: ") + e.what();
    }
    return "";
  }
};

TEST_F(SettingsTest, AMissingFileIsCreatedWithTheValuesTheRunUses) {
  EXPECT_EQ(LoadAsAtStartUp(), "");
  EXPECT_EQ(SoundOn, 1);
  EXPECT_EQ(ScoringMode, 1);
  // A missing file is created from the values in memory, 1 and 1, and no error is raised.
  EXPECT_EQ(ReadAll(SettingsPath()), "1\r\n1\r\n");
  EXPECT_EQ(Listing(), std::vector<std::string>{SettingsFileName});
}

TEST_F(SettingsTest, SavedAsTwoDecimalLinesEndingInCrLf) {
  struct {
    std::int32_t sound, mode;
    std::string file;
  } const cases[] = {
      {1, 1, "1\r\n1\r\n"},
      {0, 2, "0\r\n2\r\n"},
      {-7, 0, "-7\r\n0\r\n"},
      {INT32_MIN, INT32_MAX, "-2147483648\r\n2147483647\r\n"},
  };
  // The INT32_MIN and INT32_MAX case checks that the full signed range survives the round trip
  // through text.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    SoundOn = c.sound;
    ScoringMode = c.mode;
    SaveSettings();
    EXPECT_EQ(ReadAll(SettingsPath()), c.file);

    EXPECT_EQ(LoadAsAtStartUp(), "");
    EXPECT_EQ(SoundOn, c.sound);
    EXPECT_EQ(ScoringMode, c.mode);
  }
  EXPECT_EQ(Listing(), std::vector<std::string>{SettingsFileName});
}

struct ReadCase {
  const char* label;
  std::string file;
  std::int32_t sound, mode;
  std::string error;
};

TEST_F(SettingsTest, ReadingTakesAnyLineBreakAndTriesBothLines) {
  // A bad line leaves its global at 1, while the other line is still read: "abc" then 2 gives
  // sound 1, mode 2. With several faults, only the first is reported. A missing line raises
  // EListError with its index: (1) for a lone line, (0) for an empty file. Hexadecimal and values
  // too large for 32 bits are rejected.
  const ReadCase cases[] = {
      {"CR LF", "0\r\n2\r\n", 0, 2, ""},
      {"LF", "0\n2\n", 0, 2, ""},
      {"CR", "0\r2\r", 0, 2, ""},
      {"no break after the last line", "2\r\n0", 2, 0, ""},
      {"a third line is ignored", "0\r\n2\r\n5\r\n", 0, 2, ""},
      {"a third line that is no number", "0\r\n2\r\nabc", 0, 2, ""},
      {"blanks and signs", " 2 \r\n+0\r\n", 2, 0, ""},
      {"negative", "-1\r\n-3\r\n", -1, -3, ""},
      {"one line", "0\r\n", 0, 1, "EListError: List index out of bounds (1)"},
      {"no lines", "", 1, 1, "EListError: List index out of bounds (0)"},
      {"an empty line 1", "\r\n2\r\n", 1, 2, "EConvertError: '' is not a valid integer value"},
      {"an empty line 2 is not skipped", "0\r\n\r\n2\r\n", 0, 1,
       "EConvertError: '' is not a valid integer value"},
      {"letters on line 1, line 2 still read", "abc\r\n2\r\n", 1, 2,
       "EConvertError: 'abc' is not a valid integer value"},
      {"letters on line 2", "0\r\nxyz\r\n", 0, 1,
       "EConvertError: 'xyz' is not a valid integer value"},
      {"both bad: the first error", "abc\r\nxyz\r\n", 1, 1,
       "EConvertError: 'abc' is not a valid integer value"},
      {"line 1 bad, line 2 missing", "abc", 1, 1,
       "EConvertError: 'abc' is not a valid integer value"},
      {"hexadecimal", "0x10\r\n0\r\n", 1, 0, "EConvertError: '0x10' is not a valid integer value"},
      {"too large", "99999999999\r\n0\r\n", 1, 0,
       "EConvertError: '99999999999' is not a valid integer value"},
      {"a NUL byte is shown, not the end of the text",
       std::string("1\0"
                   "2\r\n0\r\n",
                   7),
       1, 0, "EConvertError: '1\\x002' is not a valid integer value"},
      {"a Polish letter as itself", "1\r\n\xB9\r\n", 1, 1,
       "EConvertError: 'ą' is not a valid integer value"},
      {"the first 4 KB of a long line are cut short", std::string(5000, '7'), 1, 1,
       "EConvertError: '" + std::string(60, '7') + "…' is not a valid integer value"},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.label);
    WriteAll(SettingsPath(), c.file);
    EXPECT_EQ(LoadAsAtStartUp(), c.error);
    EXPECT_EQ(SoundOn, c.sound);
    EXPECT_EQ(ScoringMode, c.mode);
    // Loading never rewrites the file, whatever it held.
    EXPECT_EQ(ReadAll(SettingsPath()), c.file);
  }
}

TEST_F(SettingsTest, AThirdLineIsLostAtTheNextSave) {
  WriteAll(SettingsPath(), "0\n2\nthird\n");
  LoadSettings();
  SaveSettings();
  // Only two lines are kept: the save writes them back with CR LF and drops the third.
  EXPECT_EQ(ReadAll(SettingsPath()), "0\r\n2\r\n");
}

TEST_F(SettingsTest, AHugeFileIsReadOnlyAtItsBeginning) {
  WriteAll(SettingsPath(), "0\r\n2\r\n");
  // Grows the file to 1 GiB with zeros after the two lines. The load must then add less than 64
  // MiB of peak memory.
  ASSERT_EQ(::truncate(SettingsPath().c_str(), off_t{1} << 30), 0);
  const long memoryBefore = PeakMemoryKiB();
  EXPECT_EQ(LoadAsAtStartUp(), "");
  EXPECT_LT(PeakMemoryKiB() - memoryBefore, 64 * 1024);
  EXPECT_EQ(SoundOn, 0);
  EXPECT_EQ(ScoringMode, 2);
}

TEST_F(SettingsTest, ADirectoryInPlaceOfTheFileIsReportedAndLeftAlone) {
  std::filesystem::create_directory(SettingsPath());
  WriteAll(SettingsPath() + "/inside", "x");

  EXPECT_EQ(LoadAsAtStartUp(),
            "EInOutError: Cannot open file \"" + SettingsPath() + "\". Is a directory");
  // The failed load leaves both settings at their start-up value of 1.
  EXPECT_EQ(SoundOn, 1);
  EXPECT_EQ(ScoringMode, 1);

  EXPECT_EQ(ErrorOf([&] { SaveSettings(); }),
            "Cannot open file \"" + SettingsPath() + "\". Is a directory");
  // The save fails too, and the directory's content and the listing stay unchanged.
  EXPECT_EQ(ReadAll(SettingsPath() + "/inside"), "x");
  EXPECT_EQ(Listing(), std::vector<std::string>{SettingsFileName});
}

TEST_F(SettingsTest, AFailedSaveLeavesTheOldFileWholeAndNoTemporaryFile) {
  const struct {
    TSaveStep step;
    const char* what;
    const char* reason;
  } steps[] = {
      {ssWrite, "Cannot write file", "No space left on device"},
      {ssSync, "Cannot write file", "Input/output error"},
      {ssClose, "Cannot write file", "Input/output error"},
      {ssRename, "Cannot create file", "Input/output error"},
  };
  WriteAll(SettingsPath(), "0\r\n2\r\n");
  // 12345 differs from the file's value, so every save in the loop really writes.
  SoundOn = 12345;
  for (const auto& s : steps) {
    SCOPED_TRACE(s.step);
    FailingSaveStep = s.step;
    EXPECT_EQ(ErrorOf([&] { SaveSettings(); }),
              std::string(s.what) + " \"" + SettingsPath() + "\". " + s.reason);
    // After any failed step the old bytes stay whole and no temporary file remains.
    EXPECT_EQ(ReadAll(SettingsPath()), "0\r\n2\r\n");
    EXPECT_EQ(Listing(), std::vector<std::string>{SettingsFileName});
  }
}

// The close writes the settings back; a file that already holds them is left
// alone, so a read-only directory or a full disk does not keep the window open.
TEST_F(SettingsTest, TheFileIsWrittenOnlyWhenItsBytesDiffer) {
  const struct {
    const char* label;
    std::string file;
    bool written;
  } cases[] = {
      {"the same bytes", "1\r\n1\r\n", false},
      {"line feeds only", "1\n1\n", true},
      {"a third line", "1\r\n1\r\n1\r\n", true},
      {"the same bytes and more", std::string("1\r\n1\r\n") + std::string(5000, '\0'), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    WriteAll(SettingsPath(), c.file);
    EXPECT_EQ(LoadAsAtStartUp(), "");
    const TFileStamp before = StampOf(SettingsPath());
    // ssRename makes every save that writes fail, so a save passes only when it writes nothing.
    FailingSaveStep = ssRename;  // any write fails, as in a read-only directory
    if (c.written) {
      EXPECT_THROW(SaveSettings(), EInOutError);
      FailingSaveStep = ssNone;
      SaveSettings();
      EXPECT_EQ(ReadAll(SettingsPath()), "1\r\n1\r\n");
    } else {
      EXPECT_NO_THROW(SaveSettings());
      // An unchanged stamp shows the file was not replaced.
      EXPECT_EQ(StampOf(SettingsPath()), before);
    }
    FailingSaveStep = ssNone;
  }
}

// A loop of links cannot be opened even by root: the file is there, unread.
TEST_F(SettingsTest, AFileThatCannotBeReadIsNeverReplaced) {
  std::filesystem::create_symlink(SettingsFileName, SettingsPath());
  const std::string error =
      "Cannot open file \"" + SettingsPath() + "\". Too many levels of symbolic links";
  // The load fails, the save refuses to replace the link, and the link remains.
  EXPECT_EQ(LoadAsAtStartUp(), "EInOutError: " + error);
  EXPECT_EQ(ErrorOf([&] { SaveSettings(); }), error);
  EXPECT_EQ(std::filesystem::read_symlink(SettingsPath()), SettingsFileName);
  EXPECT_EQ(Listing(), std::vector<std::string>{SettingsFileName});
}

TEST_F(SettingsTest, ARemovedStartDirectoryIsAnErrorNotAMissingFile) {
  ASSERT_EQ(::rmdir(dir_.c_str()), 0);
  // With the directory gone, the load's attempt to create the file fails. This is reported as an
  // error rather than treated as a missing file, and both settings stay at 1.
  EXPECT_EQ(LoadAsAtStartUp(), "EInOutError: Cannot create file \"" + SettingsPath() +
                                   "\". No such file or directory");
  EXPECT_EQ(SoundOn, 1);
  EXPECT_EQ(ScoringMode, 1);
}

TEST_F(SettingsTest, DataFilesLiveInTheStartDirectory) {
  StartDirectory = "/home/gracz";
  // DataFilePath joins StartDirectory and the name with one slash.
  EXPECT_EQ(DataFilePath("Start.ini"), "/home/gracz/Start.ini");
  StartDirectory = "/";
  // A root start directory does not double the slash.
  EXPECT_EQ(DataFilePath("Players.dat"), "/Players.dat");
}

}  // namespace
