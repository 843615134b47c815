// The command line, read into what it asks for.
#include <gtest/gtest.h>

#include "ui/Parametry.h"

namespace {

// One command line and what parsing it must give: the scale and seed are compared only when the
// action is not caError, and the error is compared only when it is.
struct ArgumentsCase {
  std::vector<std::string> arguments;
  TCommandAction action;
  std::optional<int> scale;
  std::optional<std::uint32_t> seed;
  std::string error;  // a part of the error line
};

TEST(ParseCommandLine, ReadsTheOptionsOrSaysWhatIsWrong) {
  // Empty optionals name the "option not given" expectation, so a case that omits --scale or
  // --seed expects nullopt rather than a default value.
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
      {{"-h"}, caHelp, noScale, noSeed, ""},
      {{"-V"}, caVersion, noScale, noSeed, ""},
      {{"--scale=2", "--seed=7"}, caStart, 2, 7u, ""},
      {{"--seed=7", "--scale", "3"}, caStart, 3, 7u, ""},
      {{"--scale=2", "--scale", "3"}, caError, noScale, noSeed, "opcja --scale podana dwa razy"},
      {{"--scale="}, caError, noScale, noSeed, "zła wartość opcji --scale: ''"},
      {{"--scale=2=3"}, caError, noScale, noSeed, "zła wartość opcji --scale: '2=3'"},
      {{"--seed=", "5"}, caError, noScale, noSeed, "zła wartość opcji --seed: ''"},
      {{"--help=1"}, caError, noScale, noSeed, "nieznana opcja '--help=1'"},
      {{"-hV"}, caError, noScale, noSeed, "nieznana opcja '-hV'"},
      {{"-s", "2"}, caError, noScale, noSeed, "nieznana opcja '-s'"},
      {{"poziom=2"}, caError, noScale, noSeed, "nieoczekiwany argument 'poziom=2'"},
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
    // Each argument is bracketed so empty or blank arguments are visible in a failure message:
    // {"--scale", ""} shows as "[--scale][]".
    for (const std::string& a : c.arguments) shown += "[" + a + "]";
    const TCommandLine line = ParseCommandLine(c.arguments);
    EXPECT_EQ(line.Action, c.action) << shown;
    // For an error, only the message is checked, so the expected scale and seed in error cases are
    // placeholders that are never compared.
    if (c.action == caError) {
      // The expected part must follow the "rurmistrz: " prefix directly, but more may come after
      // it. This is why the two overflowing --seed cases name only "zła wartość opcji --seed" and
      // leave open how the rejected value is quoted.
      EXPECT_NE(line.Error.find("rurmistrz: " + c.error), std::string::npos)
          << shown << ": " << line.Error;
      // The whole error must be a single line, with no newline anywhere in it.
      EXPECT_EQ(line.Error.find('\n'), std::string::npos) << shown;
    } else {
      // Comparing the optionals also checks presence: a case with noScale fails if the parser
      // filled in any scale.
      EXPECT_EQ(line.Options.Scale, c.scale) << shown;
      EXPECT_EQ(line.Options.Seed, c.seed) << shown;
    }
  }
}

// Whatever the words hold, the error is one line and sends the terminal no
// control byte: those, and the bytes of a broken character, show as \xNN;
// whole characters, Polish ones among them, show as they are.
TEST(ParseCommandLine, ErrorLineQuotesControlBytes) {
  // Each case pairs an argument list with the text its error must quote. In the expected text, a
  // doubled backslash is the literal \xNN escape the parser writes, with two lowercase hex digits.
  const struct {
    std::vector<std::string> arguments;
    std::string shown;
  } cases[] = {
      {{"--bo\ngus"}, "nieznana opcja '--bo\\x0agus'"},
      {{"\x1b[31mczerwony\x1b[0m"}, "nieoczekiwany argument '\\x1b[31mczerwony\\x1b[0m'"},
      {{"--scale", "2\r\n"}, "zła wartość opcji --scale: '2\\x0d\\x0a'"},
      {{"--seed=\t\x7f"}, "zła wartość opcji --seed: '\\x09\\x7f'"},
      {{"żółw"}, "nieoczekiwany argument 'żółw'"},
      {{"a\xc2\x9b"
        "2J"},
       "nieoczekiwany argument 'a\\xc2\\x9b2J'"},  // C1 control, CSI
      {{"\x9b"
        "2J\xc3"},
       "nieoczekiwany argument '\\x9b2J\\xc3'"},  // broken characters
      {{"\xc0\xaf\xed\xa0\x80\xe2\x82\xac"},      // overlong, surrogate, €
       "nieoczekiwany argument '\\xc0\\xaf\\xed\\xa0\\x80€'"},
  };
  for (const auto& c : cases) {
    const TCommandLine line = ParseCommandLine(c.arguments);
    EXPECT_EQ(line.Action, caError) << c.shown;
    // A newline in "--bo\ngus" must come out as the four characters \x0a. Whole UTF-8 characters,
    // such as € or the Polish letters, are expected unchanged.
    EXPECT_NE(line.Error.find("rurmistrz: " + c.shown), std::string::npos) << line.Error;
  }
}

// Help and version succeed even though they start no game, while an out-of-range --scale gives the
// bad-command-line status.
TEST(CommandLine, HelpAndVersionPrintAndSucceedErrorsGiveTwo) {
  EXPECT_EQ(AnswerCommandLine(ParseCommandLine({"--help"})), esOk);
  EXPECT_EQ(AnswerCommandLine(ParseCommandLine({"--version"})), esOk);
  EXPECT_EQ(AnswerCommandLine(ParseCommandLine({"--scale", "9"})), esBadCommandLine);
  // The version text is the name, the compiled-in version and one newline, with nothing else.
  EXPECT_EQ(VersionText(), "Rurmistrz " RURMISTRZ_VERSION "\n");
  // Both the separate and the "=" spelling of each valued option, and the short and long forms of
  // help and version, must appear in the usage text.
  for (const char* option :
       {"--scale N, --scale=N", "--seed N, --seed=N", "-h, --help", "-V, --version", "klawisz M"})
    EXPECT_NE(UsageText().find(option), std::string::npos) << option;
}

}  // namespace
