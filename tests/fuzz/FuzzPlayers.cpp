// Any bytes as "Players.dat": the reader keeps the first ten whole records as
// they are, makes the list up to ten entries and the spare slot, fails only on
// a short last record, and never changes the file. A nickname entry on the
// list read then saves a file that reads back the same; on any list, in rank
// order or not, it lands where the insertion walk puts it in the list put in
// order, and the ten saved are the ten best of the old ten and the new entry.
#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "FuzzFiles.h"
#include "runtime/Runtime.h"
#include "store/Gracze.h"
#include "store/Ustawienia.h"

namespace {

constexpr std::size_t kRecord = sizeof(TPlayerEntry);
constexpr std::size_t kNameBytes = sizeof(TPlayerEntry::Name);
constexpr std::int32_t kTopTen = 10;

using TInput = std::vector<std::uint8_t>;

std::int32_t Le32(const std::uint8_t* p) {
  return static_cast<std::int32_t>(std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 |
                                   std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24);
}

bool SameBytes(const TPlayerEntry& a, const TPlayerEntry& b) {
  return std::memcmp(&a, &b, kRecord) == 0;
}

std::string Slot(int k) {
  return "slot " + std::to_string(k) + ": ";
}

// Cp1250ToUtf8 gives valid UTF-8, and converting back returns every byte but
// those that have no character to show: the few the code page leaves
// unassigned, and NUL, which the text layer also shows as U+FFFD.
void CheckNameText(const TPlayerEntry& e, int k) {
  const std::string utf8 = EntryName(e);
  FUZZ_CHECK(IsValidUtf8(utf8), Slot(k) + "EntryName is not valid UTF-8");
  const std::string back = Utf8ToCp1250(utf8);
  FUZZ_CHECK(back.size() == e.NameLength, Slot(k) + "name length changes in a round trip");
  static constexpr std::array<unsigned char, 6> kNoCharacter = {0x00, 0x81, 0x83, 0x88, 0x90, 0x98};
  for (std::size_t i = 0; i < back.size(); ++i) {
    const auto original = static_cast<unsigned char>(e.Name[i]);
    const bool shownAsReplacement =
        std::find(kNoCharacter.begin(), kNoCharacter.end(), original) != kNoCharacter.end();
    FUZZ_CHECK(back[i] == e.Name[i] || (shownAsReplacement && back[i] == '?'),
               Slot(k) + "name byte changes in a round trip");
  }
}

void CheckListShape() {
  FUZZ_CHECK(PlayerCount == kTopTen, "PlayerCount is " + std::to_string(PlayerCount));
  FUZZ_CHECK(PlayerList.size() == static_cast<std::size_t>(PlayerCount) + 2,
             "PlayerList has " + std::to_string(PlayerList.size()) + " slots");
  for (int k = 1; k <= kTopTen + 1; ++k) {
    FUZZ_CHECK(PlayerList[k].NameLength <= kNameBytes, Slot(k) + "name longer than 14");
    CheckNameText(PlayerList[k], k);
  }
  const std::int32_t lowest =
      std::min_element(
          PlayerList.begin() + 1, PlayerList.begin() + 1 + kTopTen,
          [](const TPlayerEntry& a, const TPlayerEntry& b) { return a.Score < b.Score; })
          ->Score;
  FUZZ_CHECK(QualifyingScore == lowest, "QualifyingScore is not the lowest of the ten");
}

void CheckLoadedFrom(const TInput& file) {
  CheckListShape();
  const std::size_t records = std::min<std::size_t>(file.size() / kRecord, kTopTen);
  for (std::size_t k = 1; k <= kTopTen + 1; ++k) {
    const TPlayerEntry& e = PlayerList[k];
    if (k > records) {
      FUZZ_CHECK(SameBytes(e, TPlayerEntry{}), Slot(k) + "not an empty entry");
      continue;
    }
    const std::uint8_t* r = file.data() + (k - 1) * kRecord;
    FUZZ_CHECK(e.NameLength == std::min<std::size_t>(r[0], kNameBytes), Slot(k) + "name length");
    FUZZ_CHECK(std::memcmp(e.Name, r + 1, kNameBytes) == 0, Slot(k) + "name bytes");
    FUZZ_CHECK(e.Alignment == r[1 + kNameBytes], Slot(k) + "alignment byte");
    FUZZ_CHECK(e.Score == Le32(r + 16), Slot(k) + "score");
  }
}

_ListaGraczy InRankOrder(_ListaGraczy list) {
  std::stable_sort(list.begin() + 1, list.begin() + 1 + kTopTen,
                   [](const TPlayerEntry& a, const TPlayerEntry& b) { return a.Score > b.Score; });
  return list;
}

// The ten best scores of the old ten and the new one, best first.
std::vector<std::int32_t> TenBestScores(const _ListaGraczy& before, std::int32_t score) {
  std::vector<std::int32_t> scores{score};
  for (int k = 1; k <= kTopTen; ++k) scores.push_back(before[k].Score);
  std::sort(scores.begin(), scores.end(), std::greater<>());
  scores.resize(kTopTen);
  return scores;
}

// The walk on a list in rank order: the newcomer goes below the last entry
// with an equal or higher score, written over the bytes of the slot it takes.
_ListaGraczy ExpectedAfterInsert(const _ListaGraczy& before, const std::string& cp1250,
                                 std::int32_t score) {
  _ListaGraczy expected = before;
  int place = 1;
  while (place <= kTopTen && before[place].Score >= score) ++place;
  if (place > kTopTen) return expected;
  for (int k = kTopTen; k > place; --k) expected[k] = before[k - 1];
  TPlayerEntry& entry = expected[place];
  entry.NameLength = static_cast<std::uint8_t>(std::min(cp1250.size(), kNameBytes));
  std::memcpy(entry.Name, cp1250.data(), entry.NameLength);
  entry.Score = score;
  return expected;
}

std::uint32_t Hash(const TInput& input) {
  std::uint32_t h = 2166136261u;
  for (std::uint8_t b : input) h = (h ^ b) * 16777619u;
  return h;
}

// A nickname from the input's last bytes (any bytes, so also broken UTF-8) and
// a score near one on the list, so that ties with the tenth entry come up.
std::string NicknameFrom(const TInput& input) {
  if (input.empty()) return {};
  const std::size_t length = std::min<std::size_t>(input.back() % 24, input.size() - 1);
  return std::string(input.end() - 1 - length, input.end() - 1);
}

std::int32_t ScoreFrom(const TInput& input) {
  const std::uint32_t h = Hash(input);
  const std::int32_t near = PlayerList[1 + (h >> 2) % kTopTen].Score;
  switch (h % 4) {
    case 0:
      return near;
    case 1:
      return near == INT32_MAX ? near : near + 1;
    case 2:
      return near == INT32_MIN ? near : near - 1;
    default:
      return static_cast<std::int32_t>(h);
  }
}

void CheckNicknameEntry(const TInput& input, const std::string& path) {
  const _ListaGraczy before = PlayerList;
  const std::string name = NicknameFrom(input);
  const std::int32_t score = ScoreFrom(input);
  const bool qualified = Qualifies(score);
  FUZZ_CHECK(qualified == (score > QualifyingScore), "Qualifies disagrees with QualifyingScore");

  SaveNicknameEntry(name, score);
  CheckListShape();
  const _ListaGraczy saved = PlayerList;
  FUZZ_CHECK(ReadWholeFile(path).size() == kTopTen * kRecord, "saved file is not ten records");

  const _ListaGraczy expected = ExpectedAfterInsert(InRankOrder(before), Utf8ToCp1250(name), score);
  for (int k = 1; k <= kTopTen; ++k) {
    FUZZ_CHECK(SameBytes(saved[k], expected[k]), Slot(k) + "not where the walk puts it");
  }
  const std::vector<std::int32_t> best = TenBestScores(before, score);
  for (int k = 1; k <= kTopTen; ++k) {
    FUZZ_CHECK(saved[k].Score == best[k - 1], Slot(k) + "a record of the ten best was lost");
  }
  FUZZ_CHECK(!qualified || std::any_of(saved.begin() + 1, saved.begin() + kTopTen + 1,
                                       [&](const TPlayerEntry& e) { return e.Score == score; }),
             "a qualifying score was not entered");

  LoadPlayers();  // the file just saved must read back whole
  for (int k = 1; k <= kTopTen; ++k) {
    FUZZ_CHECK(SameBytes(PlayerList[k], saved[k]), Slot(k) + "differs after save and load");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = FuzzStartDirectory() + "/" + PlayersFileName;
  const TInput input(data, data + size);
  WriteWholeFile(path, data, size);

  bool raised = false;
  try {
    LoadPlayers();
  } catch (const EInOutError& e) {
    raised = true;
    FUZZ_CHECK(std::string(e.what()) == "Read beyond end of file",
               std::string("unexpected error: ") + e.what());
  }
  FUZZ_CHECK(raised == (size % kRecord != 0),
             raised ? "a whole file raised" : "a short record read");
  FUZZ_CHECK(ReadWholeFile(path) == std::string(input.begin(), input.end()),
             "reading changed the file");
  CheckLoadedFrom(input);
  CheckNicknameEntry(input, path);
  return 0;
}
