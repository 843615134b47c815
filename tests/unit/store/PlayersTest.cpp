/*
 * Unit tests for the top-ten player list, kept as a fixed file of ten 20-byte records (200 bytes).
 * They drive LoadPlayers, InsertPlayer, SavePlayers, SaveNicknameEntry, RefreshPlayers and
 * ReportPlayersFailure inside the StoreTest directory, then compare both the in-memory PlayerList
 * and the exact bytes on disk. Expected files are built by hand with Record and Named, and
 * expected lists as TopTen vectors of UTF-8 names and scores. PlayerList, QualifyingScore and the
 * FailingSaveStep hook are globals that outlive a case, so most cases remove or rewrite the file
 * and call LoadPlayers before acting.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <utility>

#include "runtime/Runtime.h"
#include "store/Gracze.h"
#include "tests/unit/store/StoreFixture.h"

namespace {

using TopTen = std::vector<std::pair<std::string, std::int32_t>>;  // UTF-8 name, score

// One record laid out by hand: length byte, 14 name bytes, alignment byte,
// score in little-endian order.
std::string Record(std::uint8_t length, std::string field, std::int32_t score, char alignment = 0) {
  // Pads or cuts the name field to exactly 14 bytes, so every record is 1 + 14 + 1 + 4 = 20 bytes.
  // The length byte is written as given, so a test can make it disagree with the field.
  field.resize(14, '\0');
  // The cast to unsigned keeps a negative score's two's-complement bits, so -7 becomes the bytes
  // F9 FF FF FF.
  auto bits = static_cast<std::uint32_t>(score);
  std::string record(1, static_cast<char>(length));
  record += field;
  record += alignment;
  // Lowest byte first, so 1500 gives DC 05 00 00, as the first-start test expects at offset 16.
  for (int i = 0; i < 4; ++i) record += static_cast<char>((bits >> (8 * i)) & 0xFF);
  return record;
}
std::string Named(const std::string& cp1250, std::int32_t score) {
  // The length byte is the byte count of the already encoded name; every caller passes at most 14
  // bytes, so it always fits the field.
  return Record(static_cast<std::uint8_t>(cp1250.size()), cp1250, score);
}

std::string BuiltInFile() {
  // The exact 200 bytes expected from a first start: kBuiltIn's ten names in Windows-1250, each
  // with its length byte, a zero alignment byte and its score.
  return Named("Hydraulik", 1500) +
         Named(
             "Z\xB3ota R\xB9"
             "czka",
             600) +
         Named("Mistrz Kranu", 400) + Named("Pan Zaw\xF3r", 400) + Named("Kolanko", 250) +
         Named(
             "\x8C"
             "rubokr\xEA"
             "t",
             150) +
         Named("Mokra Robota", 100) + Named("Uszczelka", 100) + Named("Wodnik", 50) +
         Named("Rurka", 50);
}
// The UTF-8 view of the same ten entries, as EntryName gives them back. They run in descending
// score, and equal scores keep this order.
const TopTen kBuiltIn = {{"Hydraulik", 1500},   {"Złota Rączka", 600}, {"Mistrz Kranu", 400},
                         {"Pan Zawór", 400},    {"Kolanko", 250},      {"Śrubokręt", 150},
                         {"Mokra Robota", 100}, {"Uszczelka", 100},    {"Wodnik", 50},
                         {"Rurka", 50}};

std::string NumberedName(int i) {
  return "Gracz " + std::to_string(i);
}
std::string NumberedRecords(int count) {
  std::string bytes;
  // Scores fall by 100 per record: i = 1 gives 1000 and i = 10 gives 100. Any count of records is
  // therefore already sorted, and the eleventh would score 0.
  for (int i = 1; i <= count; ++i) bytes += Named(NumberedName(i), 1100 - 100 * i);
  return bytes;
}
TopTen NumberedThenEmpty(int count) {
  TopTen list;
  for (int i = 1; i <= 10; ++i) {
    // Slots past count are expected as an empty name with score 0. For example,
    // NumberedThenEmpty(3) is Gracz 1..3 with 1000, 900 and 800, then seven ("", 0).
    if (i <= count)
      list.emplace_back(NumberedName(i), 1100 - 100 * i);
    else
      list.emplace_back("", 0);
  }
  return list;
}

TopTen CurrentTopTen() {
  TopTen list;
  // Reads slots 1 to 10 only. Using at() turns a too-short list into a thrown exception, so it
  // never reads past the end.
  for (int k = 1; k <= 10; ++k)
    list.emplace_back(EntryName(PlayerList.at(k)), PlayerList.at(k).Score);
  return list;
}

bool AllZero(const TPlayerEntry& entry) {
  // Checks every byte of the struct, padding included, so stray bytes anywhere in the spare slot
  // count as dirty.
  const auto* bytes = reinterpret_cast<const unsigned char*>(&entry);
  return std::all_of(bytes, bytes + sizeof entry, [](unsigned char b) { return b == 0; });
}

void ExpectTenAndSpare() {
  // Ten ranked entries, read from slots 1 to 10, in a list of twelve slots; tests expect slot 11
  // to stay all zero.
  EXPECT_EQ(PlayerCount, 10);
  // ASSERT rather than EXPECT, because callers go on to index slot 11.
  ASSERT_EQ(PlayerList.size(), 12u);
}

std::string LockFileName() {
  return std::string(PlayersFileName) + ".lock";
}

class PlayersTest : public StoreTest {
 protected:
  // Full path of the players file inside the fixture's directory.
  std::string PlayersPath() const { return Path(PlayersFileName); }
};

TEST_F(PlayersTest, FirstStartWritesTheBuiltInListAtOnce) {
  // With no file present, LoadPlayers itself writes the built-in list at once, without waiting for
  // a save.
  LoadPlayers();

  const std::string file = ReadAll(PlayersPath());
  EXPECT_EQ(file, BuiltInFile());
  ASSERT_EQ(file.size(), 200u);
  // Record 1's score starts at offset 16, after the length byte, 14 name bytes and the alignment
  // byte. Record 10's starts at 16 + 20 * 9 = 196.
  EXPECT_EQ(file.substr(16, 4), std::string("\xDC\x05\x00\x00", 4));           // 1500
  EXPECT_EQ(file.substr(16 + 20 * 9, 4), std::string("\x32\x00\x00\x00", 4));  // 50
  EXPECT_EQ(CurrentTopTen(), kBuiltIn);
  ExpectTenAndSpare();
  EXPECT_TRUE(AllZero(PlayerList[11]));
  // The expected bar is 50, the tenth score; an equal score does not qualify.
  EXPECT_EQ(QualifyingScore, 50);
}

// One insertion scenario: the entries inserted in order into a freshly loaded built-in list, the
// ten expected afterwards, and the expected qualifying score.
struct InsertionCase {
  const char* label;
  TopTen insertions;
  TopTen expected;
  std::int32_t expectedQualifying;
};

// The built-in list with these entries standing from the rank given, cut to its length.
TopTen BuiltInListWith(std::size_t rank, const TopTen& entries, std::size_t length = 10) {
  TopTen list = kBuiltIn;
  // rank is 1-based, and resize drops whatever is pushed past length. For example,
  // BuiltInListWith(9, {{"Pierwszy", 60}}) gives ..., Uszczelka 100, Pierwszy 60, Wodnik 50, and
  // Rurka is lost.
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(rank - 1), entries.begin(), entries.end());
  list.resize(length);
  return list;
}

TEST_F(PlayersTest, InsertionIntoTheBuiltInList) {
  // The 60 cases straddle the bar. One 60 pushes out one 50 and leaves the other 50 tenth, so the
  // bar stays 50. A second 60 pushes that 50 out too, so the tenth score, and the bar, become 60.
  const InsertionCase cases[] = {
      {"above all takes rank 1, the last 50 drops off",
       {{"Nowy", 1600}},
       BuiltInListWith(1, {{"Nowy", 1600}}),
       50},
      {"a tie ranks below both equal scores",
       {{"Nowy", 400}},
       BuiltInListWith(5, {{"Nowy", 400}}),
       50},
      {"equal to the tenth is not entered", {{"Nowy", 50}}, kBuiltIn, 50},
      {"below every entry is not entered", {{"Nowy", -5}}, kBuiltIn, 50},
      {"60 once leaves the qualifying score at 50",
       {{"Pierwszy", 60}},
       BuiltInListWith(9, {{"Pierwszy", 60}}),
       50},
      {"60 twice raises it to 60, the second below the first",
       {{"Pierwszy", 60}, {"Drugi", 60}},
       BuiltInListWith(9, {{"Pierwszy", 60}, {"Drugi", 60}}),
       60},
  };
  for (const InsertionCase& c : cases) {
    SCOPED_TRACE(c.label);
    // Removing the file makes each LoadPlayers write and load the built-in list afresh, so cases
    // never see each other's insertions.
    std::filesystem::remove(PlayersPath());
    LoadPlayers();
    for (const auto& [name, score] : c.insertions) InsertPlayer(name, score);

    EXPECT_EQ(CurrentTopTen(), c.expected);
    EXPECT_EQ(QualifyingScore, c.expectedQualifying);
    ExpectTenAndSpare();

    // The save and reload round trip checks that both order and bar survive the file, and that the
    // file stays 200 bytes.
    SavePlayers();
    EXPECT_EQ(std::filesystem::file_size(PlayersPath()), 200u);
    LoadPlayers();
    EXPECT_EQ(CurrentTopTen(), c.expected);
    EXPECT_EQ(QualifyingScore, c.expectedQualifying);
  }
}

TEST_F(PlayersTest, TheQualifyingTestAgreesWithTheInsertion) {
  // The scores sit around the built-in bar of 50 and the score 100 held by two entries. Qualifies
  // must be true exactly when the insertion changes the top ten.
  for (std::int32_t score : {-1, 0, 49, 50, 51, 100, 101, 1600}) {
    SCOPED_TRACE(score);
    std::filesystem::remove(PlayersPath());
    LoadPlayers();
    const TopTen before = CurrentTopTen();
    const bool qualifies = Qualifies(score);
    InsertPlayer("Nowy", score);
    EXPECT_EQ(qualifies, CurrentTopTen() != before);
  }
}

// One nickname case: the name as typed, the name EntryName gives back after the save, and the
// first 15 bytes expected in slot 1 of the file.
struct NameCase {
  const char* label;
  std::string name;        // UTF-8, as typed
  std::string storedName;  // UTF-8, as EntryName gives it back
  std::string recordHead;  // length byte and the 14 name bytes in the file
};

// Entered at rank 1, the new entry takes the slot of "Hydraulik": the name
// bytes after the new name keep that name's tail.
TEST_F(PlayersTest, NicknamesAreStoredAsWindows1250InTheirSlot) {
  // "Ala" overwrites only the first 3 of Hydraulik's 9 name bytes, so the field reads Alaraulik
  // under length 3. An empty name keeps all nine old bytes under length 0. Four Polish letters
  // take one byte each, giving length 4.
  const NameCase cases[] = {
      {"a short name leaves the displaced tail", "Ala", "Ala",
       std::string("\x03"
                   "Alaraulik\0\0\0\0\0",
                   15)},
      {"20 characters keep their first 14", "ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMN",
       "\x0E"
       "ABCDEFGHIJKLMN"},
      {"an empty name has length 0", "", "",
       std::string("\x00"
                   "Hydraulik\0\0\0\0\0",
                   15)},
      {"Polish letters", "Żółw", "Żółw",
       std::string("\x04\xAF\xF3\xB3"
                   "waulik\0\0\0\0\0",
                   15)},
      {"20 Polish letters keep 14 characters", "ąąąąąąąąąąąąąąąąąąąą", "ąąąąąąąąąąąąąą",
       "\x0E" + std::string(14, '\xB9')},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.label);
    std::filesystem::remove(PlayersPath());
    LoadPlayers();
    // 2000 beats every built-in score, so the entry always lands in slot 1.
    InsertPlayer(c.name, 2000);
    SavePlayers();

    EXPECT_EQ(EntryName(PlayerList[1]), c.storedName);
    const std::string file = ReadAll(PlayersPath());
    ASSERT_EQ(file.size(), 200u);
    EXPECT_EQ(file.substr(0, 15), c.recordHead);
    // Bytes 15 to 19 hold the zero alignment byte, then 2000 in little-endian order.
    EXPECT_EQ(file.substr(15, 5), std::string("\x00\xD0\x07\x00\x00", 5));  // alignment, 2000
    // The displaced Hydraulik moves to slot 2 as a whole, newly written record.
    EXPECT_EQ(file.substr(20, 20), Named("Hydraulik", 1500));
  }
}

TEST_F(PlayersTest, AForeignFileIsKeptByteForByteAndOnlyTheNewEntrysBytesChange) {
  std::string foreign;
  for (int i = 1; i <= 10; ++i) {
    // Each record has length 5 but a 14-byte field such as "Gr 1bbbbbbbbbb", plus a non-zero
    // alignment byte 0xA1..0xAA. The store must keep these bytes rather than normalise them.
    foreign += Record(5, "Gr " + std::to_string(i) + std::string(14, static_cast<char>('a' + i)),
                      1100 - 100 * i, static_cast<char>(0xA0 + i));
  }
  WriteAll(PlayersPath(), foreign);

  LoadPlayers();
  EXPECT_EQ(EntryName(PlayerList[1]), "Gr 1b");
  SavePlayers();
  // Saving an unchanged list reproduces every byte, including the hidden name tail and the
  // alignment byte.
  EXPECT_EQ(ReadAll(PlayersPath()), foreign);

  InsertPlayer("Ala", 2000);
  SavePlayers();
  const std::string file = ReadAll(PlayersPath());
  // Ala overwrites the first 3 bytes of slot 1, keeping "1bbbbbbbbbb" and alignment 0xA1. The old
  // records follow whole, shifted one slot down, so record 10 falls off.
  EXPECT_EQ(file.substr(0, 20), Record(3, "Ala1bbbbbbbbbb", 2000, '\xA1'));
  EXPECT_EQ(file.substr(20), foreign.substr(0, 180));
}

struct ReadCase {
  const char* label;
  std::string bytes;
  // A non-zero extendTo grows the file with zeros after the written bytes.
  off_t extendTo;  // 0: as written
  std::string expectedError;
  TopTen expected;
  std::int32_t expectedQualifying;
};

TEST_F(PlayersTest, HostileFilesLoadAsTenEntriesAndAreNotRewritten) {
  // The bytes 04 03 02 01 must read as 0x01020304, and F9 FF FF FF as -7. Together they show the
  // score is read as little-endian and signed.
  const std::string littleEndian = std::string(
                                       "\x03"
                                       "Ala",
                                       4) +
                                   std::string(12, '\0') + std::string("\x04\x03\x02\x01", 4);
  const std::string negative = std::string(
                                   "\x03"
                                   "Ola",
                                   4) +
                               std::string(12, '\0') + std::string("\xF9\xFF\xFF\xFF", 4);
  TopTen byteOrder = NumberedThenEmpty(0);
  byteOrder[0] = {"Ala", 0x01020304};
  byteOrder[1] = {"Ola", -7};
  TopTen longName = NumberedThenEmpty(0);
  longName[0] = {"ABCDEFGHIJKLMN", 700};

  // A partial record is never loaded: 19 bytes give an error and an empty list. Five stray bytes
  // after ten records still load the ten, then report. Records past the tenth are ignored, and
  // length 255 is cut to 14. For byteOrder the expected bar is -7, the lowest of the ten scores,
  // not the tenth slot's 0. 1'000'000'000 is exactly 50,000,000 records. 2^30 = 1,073,741,824
  // leaves a 4-byte remainder, hence the error in the last case only.
  const ReadCase cases[] = {
      {"empty", "", 0, "", NumberedThenEmpty(0), 0},
      {"19 bytes", NumberedRecords(1).substr(0, 19), 0, "Read beyond end of file",
       NumberedThenEmpty(0), 0},
      {"three records", NumberedRecords(3), 0, "", NumberedThenEmpty(3), 0},
      {"205 bytes", NumberedRecords(10) + "\x01\x02\x03\x04\x05", 0, "Read beyond end of file",
       NumberedThenEmpty(10), 100},
      {"eleven records", NumberedRecords(11), 0, "", NumberedThenEmpty(10), 100},
      {"name length 255", Record(255, "ABCDEFGHIJKLMNOPQRST", 700), 0, "", longName, 0},
      {"scores in little-endian order, out of order", littleEndian + negative, 0, "", byteOrder,
       -7},
      {"1 GB of zeros, whole records", "", 1'000'000'000, "", NumberedThenEmpty(0), 0},
      {"ten records then zeros to 1 GB", NumberedRecords(10), 1'000'000'000, "",
       NumberedThenEmpty(10), 100},
      {"1 GiB, a short last record", "", off_t{1} << 30, "Read beyond end of file",
       NumberedThenEmpty(0), 0},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.label);
    WriteAll(PlayersPath(), c.bytes);
    if (c.extendTo > 0) {
      // truncate extends the file without writing data, which makes a gigabyte file cheap to set
      // up.
      ASSERT_EQ(::truncate(PlayersPath().c_str(), c.extendTo), 0);
    }
    const auto sizeBefore = std::filesystem::file_size(PlayersPath());
    // The load may raise peak memory by less than 64 MiB (64 * 1024 KiB), so a gigabyte file must
    // not be read in whole.
    const long memoryBefore = PeakMemoryKiB();

    std::string error;
    try {
      LoadPlayers();
    } catch (const EInOutError& e) {
      error = e.what();
    }

    EXPECT_EQ(error, c.expectedError);
    EXPECT_EQ(CurrentTopTen(), c.expected);
    EXPECT_EQ(QualifyingScore, c.expectedQualifying);
    ExpectTenAndSpare();
    EXPECT_TRUE(AllZero(PlayerList[11]));
    // However large the stored length byte, no slot may claim more than its 14 name bytes.
    for (int k = 1; k <= 10; ++k) EXPECT_LE(PlayerList[k].NameLength, 14) << "slot " << k;
    EXPECT_LT(PeakMemoryKiB() - memoryBefore, 64 * 1024);
    // A hostile file is never rewritten on load. Its size stays the same, and when it was written
    // as is, every byte stays too.
    EXPECT_EQ(std::filesystem::file_size(PlayersPath()), sizeBefore);
    if (c.extendTo == 0) {
      EXPECT_EQ(ReadAll(PlayersPath()), c.bytes);
    }
  }
}

TEST_F(PlayersTest, AShortFileIsSavedAsTenRecords) {
  WriteAll(PlayersPath(), NumberedRecords(3));
  LoadPlayers();
  InsertPlayer("Ala", 850);
  SavePlayers();

  const std::string file = ReadAll(PlayersPath());
  ASSERT_EQ(file.size(), 200u);
  EXPECT_EQ(file.substr(0, 40), NumberedRecords(2));
  // Ala 850 ranks third, between 900 and 800, and reuses slot 3's bytes, so "Ala" covers the "Gra"
  // of "Gracz 3". Gracz 3 moves to slot 4, and slots 5 to 10 are saved as 120 zero bytes.
  EXPECT_EQ(file.substr(40, 20), Record(3, "Alacz 3", 850));  // the tail of "Gracz 3"
  EXPECT_EQ(file.substr(60, 20), NumberedRecords(3).substr(40));
  EXPECT_EQ(file.substr(80), std::string(120, '\0'));
}

TEST_F(PlayersTest, ADirectoryInPlaceOfTheFileIsReportedAndLeftAlone) {
  std::filesystem::create_directory(PlayersPath());

  // The load reports the directory and leaves an empty list with a bar of 0.
  EXPECT_EQ(ErrorOf([&] { LoadPlayers(); }),
            "Cannot open file \"" + PlayersPath() + "\". Is a directory");
  EXPECT_EQ(CurrentTopTen(), NumberedThenEmpty(0));
  ExpectTenAndSpare();
  EXPECT_EQ(QualifyingScore, 0);

  InsertPlayer("Ala", 10);
  EXPECT_EQ(ErrorOf([&] { SavePlayers(); }),
            "Cannot create file \"" + PlayersPath() + "\". Is a directory");
  EXPECT_TRUE(std::filesystem::is_directory(PlayersPath()));
  // Neither call replaces the directory or leaves a lock file: the listing holds only the players
  // name.
  EXPECT_EQ(Listing(), std::vector<std::string>{PlayersFileName});
}

struct FailedStep {
  TSaveStep step;
  std::string message;  // after the quoted path
};
// Each step fails in turn through the FailingSaveStep hook and must surface with the error text
// shown. '|' marks where ExpectedMessage puts the quoted path.
const FailedStep kFailedSteps[] = {
    {ssWrite, "Cannot write file|. No space left on device"},
    {ssSync, "Cannot write file|. Input/output error"},
    {ssClose, "Cannot write file|. Input/output error"},
    {ssRename, "Cannot create file|. Input/output error"},
};
std::string ExpectedMessage(const FailedStep& f, const std::string& path) {
  const std::size_t bar = f.message.find('|');
  // For example, "Cannot write file|. No space left on device" becomes Cannot write file "<path>".
  // No space left on device.
  return f.message.substr(0, bar) + " \"" + path + "\"" + f.message.substr(bar + 1);
}

TEST_F(PlayersTest, AnInterruptedSaveLeavesTheOldFileWholeAndNoTemporaryFile) {
  LoadPlayers();
  InsertPlayer("Ala", 2000);
  for (const FailedStep& f : kFailedSteps) {
    SCOPED_TRACE(f.step);
    FailingSaveStep = f.step;
    EXPECT_EQ(ErrorOf([&] { SavePlayers(); }), ExpectedMessage(f, PlayersPath()));
    // After every failed step the built-in bytes stay whole, and only the file and its lock
    // remain, so no temporary file is left behind.
    EXPECT_EQ(ReadAll(PlayersPath()), BuiltInFile());
    EXPECT_EQ(Listing(), (std::vector<std::string>{PlayersFileName, LockFileName()}));
  }
  // With the hook cleared, the same pending insertion saves; Ala reuses Hydraulik's bytes in slot
  // 1, hence Alaraulik.
  FailingSaveStep = ssNone;
  SavePlayers();
  EXPECT_EQ(ReadAll(PlayersPath()).substr(0, 20), Record(3, "Alaraulik", 2000));
}

TEST_F(PlayersTest, ASaveIntoAStartDirectoryMovedAwayFailsAndTheOldFileStays) {
  LoadPlayers();
  const std::string moved = dir_ + "-moved";
  // The directory is moved after the load, so the save's path no longer exists.
  ASSERT_EQ(::rename(dir_.c_str(), moved.c_str()), 0);
  InsertPlayer("Ala", 2000);

  std::string error;
  try {
    SavePlayers();
  } catch (const EInOutError& e) {
    error = e.what();
  }
  const std::string oldFile = ReadAll(moved + "/" + PlayersFileName);
  // Moved back before the EXPECTs, so the fixture finds its directory whatever they report.
  ASSERT_EQ(::rename(moved.c_str(), dir_.c_str()), 0);
  // The expected error quotes the original path, while the file in the moved directory must still
  // hold the built-in bytes.
  EXPECT_EQ(error, "Cannot create file \"" + PlayersPath() + "\". No such file or directory");
  EXPECT_EQ(oldFile, BuiltInFile());
  EXPECT_EQ(Listing(), (std::vector<std::string>{PlayersFileName, LockFileName()}));
}

struct NicknameStep {
  // Enter saves with no failure. EnterFailing makes the rename fail and expects EInOutError.
  // Reload calls LoadPlayers, and its name and score are unused.
  enum { Enter, EnterFailing, Reload } action;
  std::string name;
  std::int32_t score;
};
struct NicknameCase {
  const char* label;
  std::vector<NicknameStep> steps;
  TopTen expectedTopFive;  // in memory and in the file
};

TopTen CurrentTopFive() {
  TopTen list = CurrentTopTen();
  list.resize(5);
  return list;
}

TEST_F(PlayersTest, ANicknameSaveRetriedAfterAFailureEntersTheNicknameOnce) {
  using S = NicknameStep;
  // Ala 700 ranks second, between Hydraulik 1500 and Złota Rączka 600. A failed save followed by a
  // retry must leave one Ala, while two successful saves of the same result leave two.
  const NicknameCase cases[] = {
      {"failed, then retried",
       {{S::EnterFailing, "Ala", 700}, {S::Enter, "Ala", 700}},
       BuiltInListWith(2, {{"Ala", 700}}, 5)},
      {"failed twice, then retried",
       {{S::EnterFailing, "Ala", 700}, {S::EnterFailing, "Ala", 700}, {S::Enter, "Ala", 700}},
       BuiltInListWith(2, {{"Ala", 700}}, 5)},
      {"two saved games with the same result are both entered",
       {{S::Enter, "Ala", 700}, {S::Enter, "Ala", 700}},
       BuiltInListWith(2, {{"Ala", 700}, {"Ala", 700}}, 5)},
      {"a nickname changed after a failure is entered instead",
       {{S::EnterFailing, "Ala", 700}, {S::Enter, "Ola", 700}},
       BuiltInListWith(2, {{"Ola", 700}}, 5)},
      {"a reloaded list holds no unsaved entry",
       {{S::EnterFailing, "Ala", 700}, {S::Reload, "", 0}, {S::Enter, "Ala", 700}},
       BuiltInListWith(2, {{"Ala", 700}}, 5)},
  };
  for (const NicknameCase& c : cases) {
    SCOPED_TRACE(c.label);
    std::filesystem::remove(PlayersPath());
    LoadPlayers();
    for (const NicknameStep& step : c.steps) {
      if (step.action == S::Reload) {
        LoadPlayers();
        continue;
      }
      // The hook is set per step and cleared right after, so only EnterFailing steps see the
      // rename fail.
      FailingSaveStep = step.action == S::EnterFailing ? ssRename : ssNone;
      if (step.action == S::EnterFailing) {
        EXPECT_THROW(SaveNicknameEntry(step.name, step.score), EInOutError);
      } else {
        SaveNicknameEntry(step.name, step.score);
      }
      FailingSaveStep = ssNone;
    }
    EXPECT_EQ(CurrentTopFive(), c.expectedTopFive);
    // Reloading checks that the file agrees with what was in memory.
    LoadPlayers();
    EXPECT_EQ(CurrentTopFive(), c.expectedTopFive);
  }
}

// Scores 0, 1000, 900 ... 200 as a hand-edited file may hold them.
std::string OutOfOrderRecords() {
  // Zero 0 comes first, then Gracz 1..9 with 1000 down to 200, so only the first record is out of
  // order.
  std::string bytes = Named("Zero", 0);
  for (int i = 1; i <= 9; ++i) bytes += Named(NumberedName(i), 1100 - 100 * i);
  return bytes;
}

TEST_F(PlayersTest, AListOutOfOrderIsPutInOrderBeforeAnInsertion) {
  WriteAll(PlayersPath(), OutOfOrderRecords());
  LoadPlayers();
  EXPECT_EQ(EntryName(PlayerList[1]), "Zero");  // shown as the file has it
  // Loaded in file order, so the expected bar is 0 and 100 qualifies, though 100 beats none of the
  // other nine.
  EXPECT_EQ(QualifyingScore, 0);
  EXPECT_TRUE(Qualifies(100));

  // The save first sorts: 1000 to 200 move up a slot each and Zero sinks to the tenth slot. Nowy
  // 250 then goes between 300 and 200, and the 0 drops out.
  SaveNicknameEntry("Nowy", 250);

  const std::string file = ReadAll(PlayersPath());
  const std::string records = OutOfOrderRecords();
  ASSERT_EQ(file.size(), 200u);
  EXPECT_EQ(file.substr(0, 160), records.substr(20, 160));     // 1000 ... 300 as they were
  // Nowy reuses the sorted ninth slot, which held Gracz 9 with 200, so "Nowy" covers "Grac".
  EXPECT_EQ(file.substr(160, 20), Record(4, "Nowyz 9", 250));  // over the slot of 200
  EXPECT_EQ(file.substr(180, 20), records.substr(180, 20));    // 200; the 0 is out
  EXPECT_EQ(QualifyingScore, 200);
}

// What the other copy of the game wrote into the same directory meanwhile.
std::string BuiltInWith(const std::string& cp1250, std::int32_t score, int rank) {
  const std::string builtIn = BuiltInFile();
  // Inserts the record before rank and keeps 10 - rank of the following records, so the result
  // stays 200 bytes. Rank 2 gives Hydraulik, the new record, then built-in records 2 to 9.
  return builtIn.substr(0, 20 * (rank - 1)) + Named(cp1250, score) +
         builtIn.substr(20 * (rank - 1), 20 * (10 - rank));
}

TEST_F(PlayersTest, ANicknameSaveKeepsWhatAnotherCopySavedMeanwhile) {
  LoadPlayers();
  // The file is replaced after the load, so only a save that reads the file again before inserting
  // can keep Obcy.
  WriteAll(PlayersPath(), BuiltInWith("Obcy", 700, 2));

  SaveNicknameEntry("Ala", 650);

  // Ala 650 goes to rank 3, below Obcy 700, and reuses slot 3, which after Obcy holds Złota
  // Rączka. "Ala" therefore covers its first 3 bytes, and both 50 entries fall off.
  const std::string expected = BuiltInFile().substr(0, 20) + Named("Obcy", 700) +
                               Record(3,
                                      "Alata R\xB9"
                                      "czka",
                                      650) +
                               BuiltInFile().substr(20, 20 * 7);
  EXPECT_EQ(ReadAll(PlayersPath()), expected);
  EXPECT_EQ(EntryName(PlayerList[2]), "Obcy");
  EXPECT_EQ(EntryName(PlayerList[3]), "Ala");
}

TEST_F(PlayersTest, AFileChangedByAnotherCopyIsReadAgainAndItsDamageReportedOnce) {
  LoadPlayers();
  // The tests expect ReportPlayersFailure to throw after the first refresh that meets a damaged or
  // unreadable file, but not after the following refresh. The list shown must survive damage, an
  // unreadable link and removal.
  RefreshPlayers();
  EXPECT_NO_THROW(ReportPlayersFailure());
  EXPECT_EQ(QualifyingScore, 50);

  WriteAll(PlayersPath(), NumberedRecords(10));
  RefreshPlayers();
  EXPECT_NO_THROW(ReportPlayersFailure());
  EXPECT_EQ(CurrentTopTen(), NumberedThenEmpty(10));
  EXPECT_EQ(QualifyingScore, 100);
  EXPECT_FALSE(Qualifies(60));

  // One stray byte after ten whole records damages the file while its ten records still load.
  WriteAll(PlayersPath(), NumberedRecords(10) + "\x05");
  RefreshPlayers();
  EXPECT_THROW(ReportPlayersFailure(), EInOutError);
  RefreshPlayers();
  EXPECT_NO_THROW(ReportPlayersFailure());
  EXPECT_EQ(CurrentTopTen(), NumberedThenEmpty(10));

  std::filesystem::remove(PlayersPath());
  // A link to its own name cannot be opened.
  std::filesystem::create_symlink(PlayersFileName, PlayersPath());
  RefreshPlayers();
  EXPECT_THROW(ReportPlayersFailure(), EInOutError);
  RefreshPlayers();
  EXPECT_NO_THROW(ReportPlayersFailure());
  EXPECT_EQ(CurrentTopTen(), NumberedThenEmpty(10));  // the list shown stays

  std::filesystem::remove(PlayersPath());
  // For a refresh, a missing file is no error and leaves the list as it was.
  RefreshPlayers();
  EXPECT_NO_THROW(ReportPlayersFailure());
  EXPECT_EQ(CurrentTopTen(), NumberedThenEmpty(10));
}

// A loop of links: the file is there, and not even root can open it.
TEST_F(PlayersTest, AFileThatCannotBeReadIsNeverReplacedAndTheEntryWaitsForIt) {
  // A link to its own name: the file exists, yet opening it fails.
  std::filesystem::create_symlink(PlayersFileName, PlayersPath());
  const std::string error =
      "Cannot open file \"" + PlayersPath() + "\". Too many levels of symbolic links";
  EXPECT_EQ(ErrorOf([&] { LoadPlayers(); }), error);
  // Two failing attempts in a row must leave the link in place and add only the lock, so nothing
  // is written while the file cannot be read.
  for (int attempt = 1; attempt <= 2; ++attempt) {
    EXPECT_EQ(ErrorOf([&] { SaveNicknameEntry("Ala", 750); }), error);
    EXPECT_EQ(std::filesystem::read_symlink(PlayersPath()), PlayersFileName);
    EXPECT_EQ(Listing(), (std::vector<std::string>{PlayersFileName, LockFileName()}));
  }

  std::filesystem::remove(PlayersPath());
  WriteAll(PlayersPath(), NumberedRecords(10));
  SaveNicknameEntry("Ala", 750);
  TopTen expected = NumberedThenEmpty(10);
  // Once a readable file appears, a single save enters Ala 750 once, at rank 4 after 1000, 900 and
  // 800, and Gracz 10 with 100 drops out.
  expected.insert(expected.begin() + 3, {"Ala", 750});
  expected.pop_back();
  EXPECT_EQ(CurrentTopTen(), expected);
  LoadPlayers();
  EXPECT_EQ(CurrentTopTen(), expected);
}

}  // namespace
