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

void LoadSettings();
void SaveSettings();

// StartDirectory + '/' + name.
std::string DataFilePath(const std::string& name);
