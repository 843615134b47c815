/*
 * Reads the command line into an action and start options, answers help, version and errors with
 * their exit codes, and checks that a display opens before the application starts.
 * ParseCommandLine fills a TCommandLine, AnswerCommandLine acts on everything but caStart, and
 * StartApplication stores the options in StartOptions, which the main window later reads for its
 * zoom and seed. Every message goes through ErrorLine, so it starts with the program's name.
 */
#include "ui/Parametry.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "platform/Application.h"
#include "platform/Display.h"
#include "platform/Forms.h"
#include "ui/GlownyU.h"

// Set by StartApplication and read by the main window's layout and seeding.
TStartOptions StartOptions;

namespace {

const char* const ProgramName = "rurmistrz";

// A whole number of decimal digits only, no sign, within the bounds.
template <class T>
std::optional<T> WholeNumber(const std::string& text, T low, T high) {
  // The digit check rejects signs, spaces and empty text, none of which reach from_chars.
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  T value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Overflow is an error from from_chars. For example, 4294967296 for the seed fails here, and 5
  // for the scale fails the bounds.
  if (error != std::errc() || end != text.data() + text.size() || value < low || value > high)
    return std::nullopt;
  return value;
}

}  // namespace

std::string ErrorLine(const std::string& text) {
  return std::string(ProgramName) + ": " + text;
}

namespace {
// The length of the UTF-8 sequence at `at` when it is whole and shows a
// character; 0 for a control character (C0, DEL, C1) or a broken sequence.
std::size_t ShownSequence(const std::string& text, std::size_t at) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(at);
  // Printable ASCII is shown as one byte.
  if (lead >= 0x20 && lead < 0x7f) return 1;
  // Continuation bytes, C0 and C1 leads (always overlong) and leads from F5 up are refused.
  const std::size_t length = lead >= 0xf5   ? 0
                             : lead >= 0xf0 ? 4
                             : lead >= 0xe0 ? 3
                             : lead >= 0xc2 ? 2
                                            : 0;
  if (length == 0 || at + length > text.size()) return 0;
  // The mask keeps the lead's payload bits: 0x1f for two bytes, 0x0f for three and 0x07 for four.
  char32_t code = lead & (0x7f >> length);
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(at + k) & 0xc0) != 0x80) return 0;
    code = code << 6 | (byte(at + k) & 0x3f);
  }
  // Indexed by length: the smallest code point that needs that many bytes.
  constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  const bool overlong = code < smallest[length];
  const bool surrogate = code >= 0xd800 && code <= 0xdfff;
  // Together with the overlong check, this refuses U+0080 to U+009F, the C1 controls.
  const bool c1 = code < 0xa0;
  return overlong || surrogate || c1 || code > 0x10ffff ? 0 : length;
}

// A word of the command line as the error line shows it: in quotes, every
// control byte and every byte of a broken character as \xNN, so that nothing
// reaches the terminal that it would act on.
std::string Quoted(const std::string& word) {
  std::string shown = "'";
  for (std::size_t i = 0; i < word.size();) {
    if (const std::size_t length = ShownSequence(word, i)) {
      shown.append(word, i, length);
      i += length;
      continue;
    }
    char hex[5];
    // Byte 0x1b becomes the four characters \x1b; the buffer holds those four and the terminator.
    std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned char>(word[i++]));
    shown += hex;
  }
  return shown + "'";
}

TCommandLine Failed(const std::string& text) {
  TCommandLine line;
  line.Action = caError;
  // Every parse error ends with a pointer to the option list.
  line.Error = ErrorLine(text + " (spis opcji: " + ProgramName + " --help)");
  return line;
}

// Writes the answer of --help or --version; one that cannot be written is
// said on the error output.
int Print(const std::string& text) {
  // The flush is checked as well, because a write error on buffered output may only show when
  // flushed.
  const bool written = std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0;
  if (written) return esOk;
  // errno is read right after the failed call, before anything else can change it.
  const std::string reason = std::strerror(errno);
  std::fprintf(stderr, "%s\n", ErrorLine("nie można wypisać odpowiedzi: " + reason).c_str());
  return esNotWritten;
}

}  // namespace

TCommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  TCommandLine line;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& word = arguments[i];
    // Help and version are answered as soon as they are met, but a bad word before them is
    // reported first.
    if (word == "--help" || word == "-h") return {caHelp, {}, {}};
    if (word == "--version" || word == "-V") return {caVersion, {}, {}};
    // "--scale=2" is "--scale 2".
    const std::size_t equals = word.find('=');
    // Without '=', equals is npos and option is the whole word.
    const std::string option = word.substr(0, equals);
    const bool scale = option == "--scale";
    if (!scale && option != "--seed") {
      // An unknown option such as --foo=1 is quoted whole, value included.
      if (word.starts_with("-")) return Failed("nieznana opcja " + Quoted(word));
      return Failed("nieoczekiwany argument " + Quoted(word));
    }
    const std::string allowed = scale ? "liczba od 1 do 4" : "liczba od 0 do 4294967295";
    if (equals == std::string::npos && i + 1 == arguments.size())
      return Failed("opcja " + option + " wymaga wartości: " + allowed);
    const std::string value =
        equals == std::string::npos ? arguments[++i] : word.substr(equals + 1);
    // A repeated option fails even when both values are the same.
    if ((scale && line.Options.Scale) || (!scale && line.Options.Seed))
      return Failed("opcja " + option + " podana dwa razy");
    bool good = false;
    if (scale) {
      line.Options.Scale = WholeNumber<int>(value, MinScale, MaxScale);
      good = line.Options.Scale.has_value();
    } else {
      line.Options.Seed = WholeNumber<std::uint32_t>(value, 0, UINT32_MAX);
      good = line.Options.Seed.has_value();
    }
    if (!good)
      return Failed("zła wartość opcji " + option + ": " + Quoted(value) + ", dozwolona " +
                    allowed);
  }
  return line;
}

std::string UsageText() {
  return "Użycie: rurmistrz [OPCJA]...\n"
         "Rurmistrz, gra w układanie rur: poprowadź rurę od źródła do ujścia,\n"
         "zanim dopłynie do niej woda.\n"
         "\n"
         "  --scale N, --scale=N\n"
         "                 każdy piksel gry jako kwadrat N × N pikseli ekranu (N od 1 do 4);\n"
         "                 bez tej opcji gra dobiera skalę do ekranu i do skali pulpitu\n"
         "  --seed N, --seed=N\n"
         "                 ziarno generatora losowego N (od 0 do 4294967295) zamiast\n"
         "                 ziarna z zegara: ta sama liczba daje te same plansze\n"
         "  -h, --help     wypisuje tę pomoc i kończy działanie\n"
         "  -V, --version  wypisuje nazwę i wersję programu i kończy działanie\n"
         "\n"
         "W grze klawisz M wyłącza i włącza dźwięk; to ustawienie trafia do pliku\n"
         "Start.ini, gdy grę zamyka pulpit (np. Alt+F4).\n"
         "\n"
         "Kod wyjścia: 0, gdy wszystko w porządku; 1, gdy nie da się otworzyć ekranu\n"
         "albo wypisać pomocy lub wersji; 2 przy błędnym wierszu poleceń.\n";
}

std::string VersionText() {
  return std::string("Rurmistrz ") + RURMISTRZ_VERSION + "\n";
}

// caStart prints nothing and answers esOk.
int AnswerCommandLine(const TCommandLine& line) {
  switch (line.Action) {
    case caHelp:
      return Print(UsageText());
    case caVersion:
      return Print(VersionText());
    case caError:
      std::fprintf(stderr, "%s\n", line.Error.c_str());
      return esBadCommandLine;
    case caStart:
      break;
  }
  return esOk;
}

bool StartApplication(const TStartOptions& options) {
  StartOptions = options;
  try {
    ProbeDisplay();
  } catch (const EDisplayError& e) {
    std::string names;
    for (const TDisplayName& name : e.Tried) {
      if (!names.empty()) names += ", ";
      // An empty value means the variable was not set, and the message says so.
      names += name.Value.empty() ? "zmienna " + name.Variable + " nie jest ustawiona"
                                  : name.Variable + "=" + name.Value;
    }
    std::fprintf(
        stderr, "%s\n",
        ErrorLine("nie można otworzyć ekranu (" + names + "); gra potrzebuje pulpitu graficznego")
            .c_str());
    return false;
  }
  // The main window chooses the zoom for its size; --scale fixes it.
  Application.Initialize(options.Scale.value_or(1));
  return true;
}
