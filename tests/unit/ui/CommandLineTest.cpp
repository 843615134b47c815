// The command line, read into what it asks for.
#include <gtest/gtest.h>

#include "ui/Parametry.h"

namespace {

struct ArgumentsCase {
  std::vector<std::string> arguments;
  TCommandAction action;
  std::optional<int> scale;
  std::optional<std::uint32_t> seed;
  std::string error;  // a part of the error line
};

TEST(ParseCommandLine, ReadsTheOptionsOrSaysWhatIsWrong) {
  const std::optional<int> noScale;
  const std::optional<std::uint32_t> noSeed;
  const ArgumentsCase cases[] = {
      {{}, caStart, noScale, noSeed, ""},
      {{"--scale", "1"}, caStart, 1, noSeed, ""},
      {{"--scale", "4"}, caStart, 4, noSeed, ""},
      {{"--seed", "0"}, caStart, noScale, 0u, ""},
      {{"--seed", "4294967295"}, caStart, noScale, 4294967295u, ""},
      {{"--seed", "17", "--scale", "02"}, caStart, 2, 17u, ""},
      {{"--help"}, caHelp, noScale, noSeed, ""},
      {{"--version"}, caVersion, noScale, noSeed, ""},
      // The first of --help and --version answers; nothing after it is read.
      {{"--scale", "2", "--help", "--bogus"}, caHelp, noScale, noSeed, ""},
      {{"--version", "--help"}, caVersion, noScale, noSeed, ""},
      {{"--bogus", "--help"}, caError, noScale, noSeed, "nieznana opcja '--bogus'"},
      {{"-h"}, caError, noScale, noSeed, "nieznana opcja '-h'"},
      {{"--scale=2"}, caError, noScale, noSeed, "nieznana opcja '--scale=2'"},
      {{"plansza"}, caError, noScale, noSeed, "nieoczekiwany argument 'plansza'"},
      {{"--scale"}, caError, noScale, noSeed, "opcja --scale wymaga wartości"},
      {{"--seed"}, caError, noScale, noSeed, "opcja --seed wymaga wartości"},
      {{"--scale", "0"}, caError, noScale, noSeed, "zła wartość opcji --scale: '0'"},
      {{"--scale", "5"}, caError, noScale, noSeed, "zła wartość opcji --scale: '5'"},
      {{"--scale", "-1"}, caError, noScale, noSeed, "zła wartość opcji --scale: '-1'"},
      {{"--scale", "+2"}, caError, noScale, noSeed, "zła wartość opcji --scale: '+2'"},
      {{"--scale", "2.0"}, caError, noScale, noSeed, "zła wartość opcji --scale: '2.0'"},
      {{"--scale", ""}, caError, noScale, noSeed, "zła wartość opcji --scale: ''"},
      {{"--scale", "--seed"}, caError, noScale, noSeed, "zła wartość opcji --scale: '--seed'"},
      {{"--seed", "4294967296"}, caError, noScale, noSeed, "zła wartość opcji --seed"},
      {{"--seed", "99999999999999999999999"}, caError, noScale, noSeed, "zła wartość opcji --seed"},
      {{"--seed", "12abc"}, caError, noScale, noSeed, "zła wartość opcji --seed: '12abc'"},
      {{"--seed", "1", "--seed", "1"}, caError, noScale, noSeed, "opcja --seed podana dwa razy"},
  };
  for (const ArgumentsCase& c : cases) {
    std::string shown;
    for (const std::string& a : c.arguments) shown += "[" + a + "]";
    const TCommandLine line = ParseCommandLine(c.arguments);
    EXPECT_EQ(line.Action, c.action) << shown;
    if (c.action == caError) {
      EXPECT_NE(line.Error.find("rurmistrz: " + c.error), std::string::npos)
          << shown << ": " << line.Error;
      EXPECT_EQ(line.Error.find('\n'), std::string::npos) << shown;
    } else {
      EXPECT_EQ(line.Options.Scale, c.scale) << shown;
      EXPECT_EQ(line.Options.Seed, c.seed) << shown;
    }
  }
}

TEST(CommandLine, HelpAndVersionPrintAndSucceedErrorsGiveTwo) {
  EXPECT_EQ(AnswerCommandLine(ParseCommandLine({"--help"})), esOk);
  EXPECT_EQ(AnswerCommandLine(ParseCommandLine({"--version"})), esOk);
  EXPECT_EQ(AnswerCommandLine(ParseCommandLine({"--scale", "9"})), esBadCommandLine);
  EXPECT_EQ(VersionText(), "Rurmistrz " RURMISTRZ_VERSION "\n");
  for (const char* option : {"--scale N", "--seed N", "--help", "--version"})
    EXPECT_NE(UsageText().find(option), std::string::npos) << option;
}

}  // namespace
