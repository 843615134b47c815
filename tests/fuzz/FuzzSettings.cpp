// Any bytes as "Start.ini": each setting is the number on its line or, when
// that line is missing or no number, the start-up value 1, with the matching
// error, whose quoted line shows every byte; the file is left as it was; and
// what SaveSettings writes reads back the same.
#include <climits>
#include <optional>
#include <vector>

#include "FuzzFiles.h"
#include "runtime/Runtime.h"
#include "store/Ustawienia.h"

namespace {

// Reading a larger file costs the same as reading this much; its lines are
// only checked loosely.
constexpr std::size_t kExactLimit = 4096;

std::vector<std::string> FirstLines(const std::string& text, std::size_t wanted) {
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i < text.size() && lines.size() < wanted; ++i) {
    if (text[i] != '\r' && text[i] != '\n') {
      line += text[i];
      continue;
    }
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    lines.push_back(line);
    line.clear();
  }
  if (!line.empty() && lines.size() < wanted) lines.push_back(line);
  return lines;
}

// Blanks (space, tab) around, one optional sign, at least one digit, 32 bits.
std::optional<std::int32_t> DecimalValue(const std::string& text) {
  std::size_t begin = text.find_first_not_of(" \t");
  if (begin == std::string::npos) return std::nullopt;
  std::size_t end = text.find_last_not_of(" \t") + 1;
  bool negative = false;
  if (text[begin] == '+' || text[begin] == '-') negative = text[begin++] == '-';
  if (begin == end) return std::nullopt;
  long long value = 0;
  for (std::size_t i = begin; i < end; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
    if (value > 1LL + INT_MAX) return std::nullopt;
  }
  if (negative) value = -value;
  if (value > INT_MAX || value < INT_MIN) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

// The line as the message quotes it: Windows-1250 shown as UTF-8, with control
// bytes (NUL too) visible and the text cut short.
std::string Quoted(const std::string& line) {
  std::string utf8;
  for (const char c : line) utf8 += c == '\0' ? std::string(1, c) : Cp1250ToUtf8(std::string(1, c));
  return QuotedText(utf8);
}

struct TExpected {
  std::optional<std::int32_t> Value[2];
  std::string Error;  // the first line's failure, empty when both read
};

TExpected Expect(const std::string& text) {
  const std::vector<std::string> lines = FirstLines(text, 2);
  TExpected expected;
  for (std::size_t i = 0; i < 2; ++i) {
    std::string error;
    if (i >= lines.size()) {
      error = "List index out of bounds (" + std::to_string(i) + ")";
    } else {
      expected.Value[i] = DecimalValue(lines[i]);
      if (!expected.Value[i]) error = "'" + Quoted(lines[i]) + "' is not a valid integer value";
    }
    if (expected.Error.empty()) expected.Error = error;
  }
  return expected;
}

// A line that does not read leaves its setting at 1; the line after a failed
// one may be read or may keep 1 as well.
void CheckSetting(const char* name, std::int32_t actual, std::optional<std::int32_t> expected,
                  bool earlierFailed) {
  const bool ok = expected ? (actual == *expected || (earlierFailed && actual == 1)) : actual == 1;
  FUZZ_CHECK(ok, std::string(name) + " is " + std::to_string(actual));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = FuzzStartDirectory() + "/" + SettingsFileName;
  const std::string text(reinterpret_cast<const char*>(data), size);
  WriteWholeFile(path, data, size);

  SoundOn = 1;  // as at start-up
  ScoringMode = 1;
  std::string error;
  try {
    LoadSettings();
  } catch (const Exception& e) {
    error = e.what();
  }
  FUZZ_CHECK(ReadWholeFile(path) == text, "reading changed the file");

  if (size <= kExactLimit) {
    const TExpected expected = Expect(text);
    FUZZ_CHECK(error == expected.Error,
               "error \"" + error + "\", expected \"" + expected.Error + "\"");
    FUZZ_CHECK(error.find('\0') == std::string::npos, "a NUL in the message");
    CheckSetting("SoundOn", SoundOn, expected.Value[0], false);
    CheckSetting("ScoringMode", ScoringMode, expected.Value[1], !expected.Value[0]);
  }

  const std::int32_t sound = SoundOn, mode = ScoringMode;
  SaveSettings();
  FUZZ_CHECK(ReadWholeFile(path) == std::to_string(sound) + "\r\n" + std::to_string(mode) + "\r\n",
             "saved file is not two CR LF lines");
  SoundOn = ScoringMode = 1;
  LoadSettings();  // must not raise
  FUZZ_CHECK(SoundOn == sound && ScoringMode == mode, "settings differ after save and load");
  return 0;
}
