#include "store/Ustawienia.h"

#include <exception>
#include <vector>

#include "runtime/Runtime.h"
#include "store/Plik.h"

TSoundSetting SoundOn = StartUpSound;
TScoringMode ScoringMode = StartUpScoring;
std::string StartDirectory;

namespace {

// The file that was there at start-up but could not be read: the settings in
// use did not come from it, so it is never replaced by them.
TFileStamp UnreadSettingsFile;

// Two short numbers fit many times over; a huge file costs no more than this.
constexpr std::size_t kSettingsReadLimit = 4096;
constexpr std::size_t kSettingLines = 2;

// Splits at CR, LF or CR LF; a text that ends with a line break has no empty
// line after it. Only the first `wanted` lines are kept.
std::vector<std::string> SplitLines(const std::string& text, std::size_t wanted) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size() && lines.size() < wanted) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end;
    if (start < text.size() && text[start] == '\r') ++start;
    if (start < text.size() && text[start] == '\n') ++start;
  }
  return lines;
}

// A line of the file as UTF-8 for StrToInt and its message; a NUL byte stays
// one, so that the message shows it.
std::string LineText(const std::string& cp1250) {
  std::string text;
  for (const char c : cp1250)
    text += c == '\0' ? std::string(1, c) : Cp1250ToUtf8(std::string(1, c));
  return text;
}

std::string SettingsText() {
  return IntToStr(SoundOn) + "\r\n" + IntToStr(ScoringMode) + "\r\n";
}

// Reads one setting's line; on failure the setting takes its start-up value
// and the error is kept for the caller, so the other line is still read.
void ReadSetting(const std::vector<std::string>& lines, std::size_t index, std::int32_t& setting,
                 std::int32_t startUp, std::exception_ptr& firstError) {
  try {
    if (index >= lines.size()) {
      throw EListError("List index out of bounds (" + IntToStr(static_cast<std::int64_t>(index)) +
                       ")");
    }
    setting = StrToInt(LineText(lines[index]));
  } catch (const Exception&) {
    setting = startUp;
    if (!firstError) firstError = std::current_exception();
  }
}

}  // namespace

std::string DataFilePath(const std::string& name) {
  if (!StartDirectory.empty() && StartDirectory.back() == '/') return StartDirectory + name;
  return StartDirectory + "/" + name;
}

void ResetSettings() {
  SoundOn = StartUpSound;
  ScoringMode = StartUpScoring;
}

void LoadSettings() {
  const std::string path = DataFilePath(SettingsFileName);
  RemoveStaleTemporaries(path);
  UnreadSettingsFile = {};
  TFileHead file;
  try {
    file = ReadFileHead(path, kSettingsReadLimit);
  } catch (const EInOutError&) {
    UnreadSettingsFile = StampOf(path);
    throw;
  }
  if (!file.Exists) {
    SaveSettings();
    return;
  }
  std::vector<std::string> lines = SplitLines(file.Bytes, kSettingLines);
  std::exception_ptr firstError;
  ReadSetting(lines, 0, SoundOn, StartUpSound, firstError);
  ReadSetting(lines, 1, ScoringMode, StartUpScoring, firstError);
  if (firstError) std::rethrow_exception(firstError);
}

void SaveSettings() {
  const std::string path = DataFilePath(SettingsFileName);
  const std::string text = SettingsText();
  const TFileHead now = ReadFileHead(path, text.size() + 1);
  if (now.Exists && now.Stamp == UnreadSettingsFile) return;
  if (now.Exists && now.Size == static_cast<std::int64_t>(text.size()) && now.Bytes == text) return;
  ReplaceFile(path, text);
}
