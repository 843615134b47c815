// The two settings, sound and scoring mode, kept in "Start.ini" in the start
// directory as two decimal lines; and the start directory itself.
#pragma once

#include <cstdint>
#include <string>

// sndOn: the game's sounds play; any other value: silence (sndOff is the one
// the mute key sets).
using TSoundSetting = std::int32_t;
constexpr TSoundSetting sndOn = 1, sndOff = 0;
extern TSoundSetting SoundOn;
// scAllPenalties: overwrite and skipped-piece penalties; scSkippedOnly:
// skipped-piece penalty only; anything else: no penalties.
using TScoringMode = std::int32_t;
constexpr TScoringMode scSkippedOnly = 0, scAllPenalties = 1;
extern TScoringMode ScoringMode;
// Both settings as the program starts, before "Start.ini" is read; a line of
// the file that does not read leaves its setting at this value.
constexpr TSoundSetting StartUpSound = sndOn;
constexpr TScoringMode StartUpScoring = scAllPenalties;
// Puts both settings back to their start-up values, as the main window does
// each time it is shown, before the file is read.
void ResetSettings();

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
