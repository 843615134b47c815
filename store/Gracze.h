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
// missing (when another process holds the file's lock, the list is written by
// the first SaveNicknameEntry instead). At most ten records are kept; a list of
// fewer is made up to ten with empty entries (length 0, score 0), so afterwards
// PlayerCount is 10 and the list has its ten entries and the spare slot even
// when this raises (EInOutError: the system's error, or "Read beyond end of
// file" for a short last record; a damaged file is not rewritten). The list
// keeps the file's order. Removes what saves killed before they were done left
// behind (see RemoveStaleTemporaries).
void LoadPlayers();
// Reads the file again when it is not the one last read or written here (a
// copy of the game running in the same directory has saved into it); a file
// gone since leaves the list as it is. Never raises: a failure is kept for
// ReportPlayersFailure, and a file that failed is not read again until it
// changes, so each damage is reported once.
void RefreshPlayers();
// Raises the failure RefreshPlayers kept, once.
void ReportPlayersFailure();
// Replaces "Players.dat" with entries 1 to PlayerCount. A failed save raises
// EInOutError and leaves the old file as it was.
void SavePlayers();
// name is UTF-8; it is stored as Windows-1250, at most 14 bytes. A list read
// out of order is first put in descending order of score (equal scores keep
// their order).
void InsertPlayer(const std::string& name, std::int32_t score);
// Enters a nickname typed after a game and saves the list, holding the lock on
// the file (TFileLock) throughout: the list is read again as the file holds it
// now, so that entries another copy of the game saved meanwhile are kept, the
// nickname is inserted and the file replaced. A file that exists but cannot be
// read raises its error and is left alone. On any failure the list in memory
// is as before, so a retry enters the nickname once. Raises what SavePlayers
// raises, and ELockBusy when another process holds the lock.
void SaveNicknameEntry(const std::string& name, std::int32_t score);
void UpdateQualifyingScore();
void MakeDefaultPlayers();

// The one test for a place in the top ten: strictly above QualifyingScore (the
// lowest of the ten scores), so a qualifying score is always entered by
// InsertPlayer.
bool Qualifies(std::int32_t score);

// The entry's nickname as UTF-8.
std::string EntryName(const TPlayerEntry& entry);
