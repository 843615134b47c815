// The two settings, sound and scoring mode, kept in "Start.ini" in the start
// directory as two decimal lines; and the start directory itself.
#pragma once

#include <cstdint>
#include <string>

// 1: the game's sounds play; any other value: silence.
extern std::int32_t SoundOn;
// 1: overwrite and skipped-piece penalties; 0: skipped-piece penalty only;
// anything else: no penalties.
extern std::int32_t ScoringMode;

// The directory that was current when the main window was first shown. Both
// data files live there.
extern std::string StartDirectory;

constexpr const char* SettingsFileName = "Start.ini";

// Reads "Start.ini", or writes it when it is missing. Removes what saves
// killed before they were done left behind (see RemoveStaleTemporaries).
void LoadSettings();
// Writes the settings to "Start.ini" unless the file already holds exactly
// those bytes. A file that cannot be read is never replaced: its read error is
// raised. Nor is one that could not be read at start-up and can be now: the
// settings in use did not come from it.
void SaveSettings();

// StartDirectory + '/' + name.
std::string DataFilePath(const std::string& name);
