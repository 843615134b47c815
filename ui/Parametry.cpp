#include "ui/Parametry.h"

#include <charconv>
#include <cstdio>

#include "platform/Application.h"
#include "platform/Display.h"
#include "platform/Forms.h"
#include "ui/GlownyU.h"

TStartOptions StartOptions;

namespace {

const char* const ProgramName = "rurmistrz";

// A whole number of decimal digits only, no sign, within the bounds.
template <class T>
std::optional<T> WholeNumber(const std::string& text, T low, T high) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  T value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < low || value > high)
    return std::nullopt;
  return value;
}

}  // namespace

std::string ErrorLine(const std::string& text) {
  return std::string(ProgramName) + ": " + text;
}

namespace {

TCommandLine Failed(const std::string& text) {
  TCommandLine line;
  line.Action = caError;
  line.Error = ErrorLine(text + " (spis opcji: " + ProgramName + " --help)");
  return line;
}

}  // namespace

TCommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  TCommandLine line;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& word = arguments[i];
    if (word == "--help") return {caHelp, {}, {}};
    if (word == "--version") return {caVersion, {}, {}};
    const bool scale = word == "--scale";
    if (!scale && word != "--seed") {
      if (word.starts_with("-")) return Failed("nieznana opcja '" + word + "'");
      return Failed("nieoczekiwany argument '" + word + "'");
    }
    const std::string allowed = scale ? "liczba od 1 do 4" : "liczba od 0 do 4294967295";
    if (i + 1 == arguments.size()) return Failed("opcja " + word + " wymaga wartości: " + allowed);
    const std::string& value = arguments[++i];
    if ((scale && line.Options.Scale) || (!scale && line.Options.Seed))
      return Failed("opcja " + word + " podana dwa razy");
    bool good = false;
    if (scale) {
      line.Options.Scale = WholeNumber<int>(value, MinScale, MaxScale);
      good = line.Options.Scale.has_value();
    } else {
      line.Options.Seed = WholeNumber<std::uint32_t>(value, 0, UINT32_MAX);
      good = line.Options.Seed.has_value();
    }
    if (!good)
      return Failed("zła wartość opcji " + word + ": '" + value + "', dozwolona " + allowed);
  }
  return line;
}

std::string UsageText() {
  return "Użycie: rurmistrz [OPCJA]...\n"
         "Rurmistrz, gra w układanie rur: poprowadź rurę od źródła do ujścia,\n"
         "zanim dopłynie do niej woda.\n"
         "\n"
         "  --scale N   każdy piksel gry jako kwadrat N × N pikseli ekranu (N od 1 do 4);\n"
         "              bez tej opcji gra dobiera skalę do ekranu i do skali pulpitu\n"
         "  --seed N    ziarno generatora losowego N (od 0 do 4294967295) zamiast\n"
         "              ziarna z zegara: ta sama liczba daje te same plansze\n"
         "  --help      wypisuje tę pomoc i kończy działanie\n"
         "  --version   wypisuje nazwę i wersję programu i kończy działanie\n"
         "\n"
         "Kod wyjścia: 0, gdy wszystko w porządku; 1, gdy nie da się otworzyć ekranu;\n"
         "2 przy błędnym wierszu poleceń.\n";
}

std::string VersionText() {
  return std::string("Rurmistrz ") + RURMISTRZ_VERSION + "\n";
}

int AnswerCommandLine(const TCommandLine& line) {
  switch (line.Action) {
    case caHelp:
      std::fputs(UsageText().c_str(), stdout);
      return esOk;
    case caVersion:
      std::fputs(VersionText().c_str(), stdout);
      return esOk;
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
