// The top-ten list: ten nicknames with their scores, kept in "Players.dat" in the
// start directory as 20-byte records, and the score needed to enter it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One record, the same 20 bytes in memory and in the file.
struct TPlayerEntry {
  std::uint8_t NameLength = 0;  // 0 to 14
  char Name[14] = {};           // Windows-1250; bytes after NameLength mean nothing
  std::uint8_t Alignment = 0;   // means nothing; written back as held
  std::int32_t Score = 0;       // little-endian in the file
};
static_assert(sizeof(TPlayerEntry) == 20, "a player record is exactly 20 bytes");

using _ListaGraczy = std::vector<TPlayerEntry>;

// Slot 1 is PlayerList[1]; index 0 is unused. After LoadPlayers the list holds
// PlayerCount entries in rank order followed by one spare slot.
extern _ListaGraczy PlayerList;
extern std::int32_t PlayerCount;
extern std::int32_t QualifyingScore;

constexpr const char* PlayersFileName = "Players.dat";

// Reads "Players.dat", or uses the built-in list and writes it when the file is
// missing. At most ten records are kept; a list of fewer is made up to ten with
// empty entries (length 0, score 0), so afterwards PlayerCount is 10 and the
// list has its ten entries and the spare slot even when this raises
// (EInOutError: the system's error, or "Read beyond end of file" for a short
// last record; a damaged file is not rewritten).
void LoadPlayers();
// Replaces "Players.dat" with entries 1 to PlayerCount. A failed save raises
// EInOutError and leaves the old file as it was.
void SavePlayers();
// name is UTF-8; it is stored as Windows-1250, at most 14 bytes. The entry is
// remembered as not yet saved until the next successful SavePlayers.
void InsertPlayer(const std::string& name, std::int32_t score);
// Enters a nickname typed after a game, then saves the list. When the last
// InsertPlayer was this same name and score and its list has not been saved
// since (the save failed), the entry is already in the list: it is not entered
// again, only the save is retried. Raises what SavePlayers raises.
void SaveNicknameEntry(const std::string& name, std::int32_t score);
void UpdateQualifyingScore();
void MakeDefaultPlayers();

// The one test for a place in the top ten: strictly above QualifyingScore, so a
// qualifying score is always entered by InsertPlayer.
bool Qualifies(std::int32_t score);

// The entry's nickname as UTF-8.
std::string EntryName(const TPlayerEntry& entry);
