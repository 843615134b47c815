#include "store/Gracze.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <optional>

#include "runtime/Runtime.h"
#include "store/Plik.h"
#include "store/Ustawienia.h"

_ListaGraczy PlayerList;
std::int32_t PlayerCount = 0;
std::int32_t QualifyingScore = 0;

namespace {

constexpr std::int32_t kTopTen = 10;
constexpr std::size_t kRecordSize = sizeof(TPlayerEntry);
constexpr std::size_t kMaxNameLength = sizeof(TPlayerEntry::Name);
// Slot 0 unused, ten entries, the spare slot.
constexpr std::size_t kListSlots = kTopTen + 2;

struct TBuiltInPlayer {
  const char* Name;  // UTF-8
  std::int32_t Score;
};
constexpr TBuiltInPlayer kBuiltInPlayers[kTopTen] = {
    {"Hydraulik", 1500}, {"Złota Rączka", 600}, {"Mistrz Kranu", 400}, {"Pan Zawór", 400},
    {"Kolanko", 250},    {"Śrubokręt", 150},    {"Mokra Robota", 100}, {"Uszczelka", 100},
    {"Wodnik", 50},      {"Rurka", 50},
};

// The file as it was when last read or written here; another copy of the game
// that saves into the same directory makes it differ.
TFileStamp PlayersFileSeen;
// A failure of RefreshPlayers not yet raised by ReportPlayersFailure.
std::string UnreportedFailure;

std::int32_t ReadLittleEndian32(const unsigned char* bytes) {
  std::uint32_t value = std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 |
                        std::uint32_t{bytes[2]} << 16 | std::uint32_t{bytes[3]} << 24;
  return static_cast<std::int32_t>(value);
}

void AppendLittleEndian32(std::string& out, std::int32_t value) {
  auto bits = static_cast<std::uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>(bits >> shift));
}

TPlayerEntry DecodeEntry(const char* record) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(record);
  TPlayerEntry entry;
  entry.NameLength = std::min<std::uint8_t>(bytes[0], kMaxNameLength);
  std::memcpy(entry.Name, bytes + 1, kMaxNameLength);
  entry.Alignment = bytes[1 + kMaxNameLength];
  entry.Score = ReadLittleEndian32(bytes + 16);
  return entry;
}

void AppendEntry(std::string& out, const TPlayerEntry& entry) {
  out.push_back(static_cast<char>(entry.NameLength));
  out.append(entry.Name, kMaxNameLength);
  out.push_back(static_cast<char>(entry.Alignment));
  AppendLittleEndian32(out, entry.Score);
}

void SetName(TPlayerEntry& entry, const std::string& cp1250) {
  std::size_t length = std::min(cp1250.size(), kMaxNameLength);
  entry.NameLength = static_cast<std::uint8_t>(length);
  std::memcpy(entry.Name, cp1250.data(), length);
}

// A list from a short or unreadable file is made up to ten entries with empty
// ones, so that every reader finds ten entries and the spare slot.
void FillUpToTen() {
  if (PlayerList.size() < kListSlots) PlayerList.resize(kListSlots);
  PlayerCount = std::max(PlayerCount, kTopTen);
}

// Keeps at most ten records: later ones are ignored. Returns false when the
// file's last record is short or the file ended before its reported size.
bool TakeRecords(const TFileHead& file) {
  const std::size_t wanted = std::min<std::int64_t>(file.Size, kTopTen * kRecordSize);
  const std::size_t usable = std::min(file.Bytes.size(), wanted);
  for (std::size_t offset = 0; offset + kRecordSize <= usable; offset += kRecordSize) {
    ++PlayerCount;
    PlayerList.push_back(DecodeEntry(file.Bytes.data() + offset));
  }
  return file.Bytes.size() >= wanted && file.Size % kRecordSize == 0;
}

// Puts a list read out of order in descending order of score, equal scores in
// their order, before the insertion walk, which assumes it.
void SortPlayers() {
  std::stable_sort(PlayerList.begin() + 1, PlayerList.begin() + 1 + kTopTen,
                   [](const TPlayerEntry& a, const TPlayerEntry& b) { return a.Score > b.Score; });
}

std::string PlayersPath() {
  return DataFilePath(PlayersFileName);
}

// The list from what was read of the file; false when its last record is
// short. The stamp is the read file's.
bool TakeList(const TFileHead& file) {
  PlayerCount = 0;
  PlayerList.assign(1, TPlayerEntry{});
  const bool whole = TakeRecords(file);
  FillUpToTen();
  UpdateQualifyingScore();
  PlayersFileSeen = file.Stamp;
  return whole;
}

// The built-in list, written at once. Under the lock, so that a file another
// copy has saved since this one found none is read instead of replaced. A lock
// held elsewhere does not hold up the start: the list stays in memory and is
// written with the first nickname entered.
void UseBuiltInList() {
  PlayerCount = kTopTen;
  MakeDefaultPlayers();
  UpdateQualifyingScore();
  std::optional<TFileLock> lock;
  try {
    lock.emplace(PlayersPath());
  } catch (const ELockBusy&) {
    return;
  }
  TFileHead file = ReadFileHead(PlayersPath(), kTopTen * kRecordSize);
  if (!file.Exists) return SavePlayers();
  if (!TakeList(file)) throw EInOutError("Read beyond end of file");
}

// Under the lock, the list as the file holds it now. A missing file leaves the
// list in memory; a file that cannot be read raises, so it is never replaced.
// A short last record is no error here: the save that follows mends it.
void TakeListAsItIsNow() {
  TFileHead file = ReadFileHead(PlayersPath(), kTopTen * kRecordSize);
  if (file.Exists) TakeList(file);
}

struct TPlayersSnapshot {
  _ListaGraczy List = PlayerList;
  std::int32_t Count = PlayerCount;
  std::int32_t Qualifying = QualifyingScore;
  TFileStamp Seen = PlayersFileSeen;
  void Restore() const {
    PlayerList = List;
    PlayerCount = Count;
    QualifyingScore = Qualifying;
    PlayersFileSeen = Seen;
  }
};

}  // namespace

void LoadPlayers() {
  PlayerCount = 0;
  PlayerList.assign(1, TPlayerEntry{});
  UnreportedFailure.clear();
  RemoveStaleTemporaries(PlayersPath());

  TFileHead file;
  try {
    file = ReadFileHead(PlayersPath(), kTopTen * kRecordSize);
  } catch (const EInOutError&) {
    FillUpToTen();
    UpdateQualifyingScore();
    PlayersFileSeen = StampOf(PlayersPath());
    throw;
  }
  if (!file.Exists) return UseBuiltInList();
  if (!TakeList(file)) throw EInOutError("Read beyond end of file");
}

void RefreshPlayers() {
  const TFileStamp now = StampOf(PlayersPath());
  if (now == PlayersFileSeen) return;
  PlayersFileSeen = now;
  if (!now.Exists && now.Error == 0) return;  // gone: the list shown stays
  try {
    TFileHead file = ReadFileHead(PlayersPath(), kTopTen * kRecordSize);
    if (!file.Exists) return;
    if (!TakeList(file)) UnreportedFailure = "Read beyond end of file";
  } catch (const EInOutError& e) {
    UnreportedFailure = e.Message();
  }
}

void ReportPlayersFailure() {
  if (UnreportedFailure.empty()) return;
  const std::string failure = std::move(UnreportedFailure);
  UnreportedFailure.clear();
  throw EInOutError(failure);
}

void SavePlayers() {
  std::string bytes;
  for (std::int32_t k = 1; k <= PlayerCount; ++k) AppendEntry(bytes, PlayerList.at(k));
  ReplaceFile(PlayersPath(), bytes);
  PlayersFileSeen = StampOf(PlayersPath());
}

void InsertPlayer(const std::string& name, std::int32_t score) {
  if (PlayerList.size() < kListSlots) PlayerList.resize(kListSlots);
  SortPlayers();
  const std::string cp1250 = Utf8ToCp1250(name);
  for (std::int32_t k = kTopTen; k >= 1; --k) {
    if (score > PlayerList[k].Score) {
      PlayerList[k + 1] = PlayerList[k];
      SetName(PlayerList[k], cp1250);
      PlayerList[k].Score = score;
    }
  }
  UpdateQualifyingScore();
}

void SaveNicknameEntry(const std::string& name, std::int32_t score) {
  const TPlayersSnapshot before;
  try {
    TFileLock lock(PlayersPath());
    TakeListAsItIsNow();
    InsertPlayer(name, score);
    SavePlayers();
  } catch (...) {
    before.Restore();
    throw;
  }
}

// The lowest score of the ten, which is slot 10's on a list in order; a list
// read out of order is sorted before an insertion, so this is the score the
// insertion has to beat.
void UpdateQualifyingScore() {
  const bool full = PlayerCount >= kTopTen && PlayerList.size() > static_cast<std::size_t>(kTopTen);
  QualifyingScore = 0;
  if (!full) return;
  QualifyingScore = std::min_element(PlayerList.begin() + 1, PlayerList.begin() + 1 + kTopTen,
                                     [](const TPlayerEntry& a, const TPlayerEntry& b) {
                                       return a.Score < b.Score;
                                     })
                        ->Score;
}

void MakeDefaultPlayers() {
  PlayerList.assign(kListSlots, TPlayerEntry{});
  for (std::int32_t k = 1; k <= kTopTen; ++k) {
    SetName(PlayerList[k], Utf8ToCp1250(kBuiltInPlayers[k - 1].Name));
    PlayerList[k].Score = kBuiltInPlayers[k - 1].Score;
  }
}

bool Qualifies(std::int32_t score) {
  return score > QualifyingScore;
}

std::string EntryName(const TPlayerEntry& entry) {
  std::size_t length = std::min<std::size_t>(entry.NameLength, kMaxNameLength);
  return Cp1250ToUtf8(std::string(entry.Name, length));
}
