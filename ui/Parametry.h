// The command line: what the player may ask for when starting the game, and the
// start of the windowing with the zoom chosen for the screen.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Exit statuses of the program. The answer to --help or --version that
// cannot be written fails as a game with no display does.
enum TExitStatus : std::int32_t {
  esOk = 0,
  esNoDisplay = 1,
  esNotWritten = 1,
  esBadCommandLine = 2
};

struct TStartOptions {
  std::optional<int> Scale;           // --scale N: every game pixel N × N screen pixels
  std::optional<std::uint32_t> Seed;  // --seed N: the random generator's seed, not the clock
};
constexpr int MinScale = 1;
constexpr int MaxScale = 4;

enum TCommandAction : std::uint8_t { caStart, caHelp, caVersion, caError };

struct TCommandLine {
  TCommandAction Action = caStart;
  TStartOptions Options;
  std::string Error;  // caError: the one line for the error output
};

// What the options ask for, read left to right: --help (-h) or --version (-V)
// answers at once; a value follows its option as the next word or after '='.
// An unknown option, a missing or bad value, an option given twice or any
// other word is an error, whose line shows the word's control bytes escaped.
TCommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// The texts --help and --version print.
std::string UsageText();
std::string VersionText();

// Prints what a command line that starts no game asks for (to the standard
// output, an error to the error output) and gives the exit status.
int AnswerCommandLine(const TCommandLine& line);

// One line for the error output: the program's name, then the text.
std::string ErrorLine(const std::string& text);

// The options the game was started with; the seeding at start-up reads Seed.
extern TStartOptions StartOptions;

// Keeps the options, finds the display and starts the application (the main
// window chooses its zoom). Without a display to open, says so on the error
// output and returns false.
bool StartApplication(const TStartOptions& options);
