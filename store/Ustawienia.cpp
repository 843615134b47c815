#include "store/Ustawienia.h"

#include <exception>
#include <vector>

#include "platform/Runtime.h"
#include "store/Plik.h"

std::int32_t SoundOn = 1;
std::int32_t ScoringMode = 1;
std::string StartDirectory;

namespace {

constexpr std::int32_t kStartUpDefault = 1;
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

// Reads one setting's line; on failure the setting keeps the start-up default
// and the error is kept for the caller, so the other line is still read.
void ReadSetting(const std::vector<std::string>& lines, std::size_t index, std::int32_t& setting,
                 std::exception_ptr& firstError) {
  try {
    if (index >= lines.size()) {
      throw EListError("List index out of bounds (" + IntToStr(static_cast<std::int64_t>(index)) +
                       ")");
    }
    setting = StrToInt(lines[index]);
  } catch (const Exception&) {
    setting = kStartUpDefault;
    if (!firstError) firstError = std::current_exception();
  }
}

}  // namespace

std::string DataFilePath(const std::string& name) {
  if (!StartDirectory.empty() && StartDirectory.back() == '/') return StartDirectory + name;
  return StartDirectory + "/" + name;
}

void LoadSettings() {
  TFileHead file = ReadFileHead(DataFilePath(SettingsFileName), kSettingsReadLimit);
  if (!file.Exists) {
    SaveSettings();
    return;
  }
  std::vector<std::string> lines = SplitLines(file.Bytes, kSettingLines);
  std::exception_ptr firstError;
  ReadSetting(lines, 0, SoundOn, firstError);
  ReadSetting(lines, 1, ScoringMode, firstError);
  if (firstError) std::rethrow_exception(firstError);
}

void SaveSettings() {
  ReplaceFile(DataFilePath(SettingsFileName),
              IntToStr(SoundOn) + "\r\n" + IntToStr(ScoringMode) + "\r\n");
}
