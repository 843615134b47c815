// The runtime services the game stands on that need no windowing: the toolkit's
// exceptions, the one random generator, rounding, number conversion, the current
// directory and the Windows-1250 text of the data files. Knows nothing of Qt.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

// --- Errors -------------------------------------------------------------------
// Every error of the toolkit is an Exception whose what() is the text the player
// sees in the message box.
class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message) : std::runtime_error(message) {}
  std::string Message() const { return what(); }
};
// File errors: "Read beyond end of file", or the system's text with the path.
class EInOutError : public Exception {
 public:
  using Exception::Exception;
};
// "'%s' is not a valid integer value".
class EConvertError : public Exception {
 public:
  using Exception::Exception;
};
// "List index out of bounds (%d)".
class EListError : public Exception {
 public:
  using Exception::Exception;
};
// Misuse of a window, e.g. showing a visible form modally.
class EInvalidOperation : public Exception {
 public:
  using Exception::Exception;
};
// A built-in picture that is missing or cannot be decoded.
class EInvalidGraphic : public Exception {
 public:
  using Exception::Exception;
};
// A built-in resource that is not there: "Resource %s not found".
class EResNotFound : public Exception {
 public:
  using Exception::Exception;
};

// --- Random numbers -----------------------------------------------------------
// One generator for the whole program. Randomize seeds it from the clock (the
// game does this exactly once); tests call RandSeed for a known sequence.
void Randomize();
void RandSeed(std::uint32_t seed);
// Uniform over 0 .. n - 1; n must be positive.
std::int32_t Random(std::int32_t n);

// --- Numbers ------------------------------------------------------------------
// Rounds to the nearest integer, an exact half to the even neighbour
// (0.5 -> 0, 1.5 -> 2, -30.5 -> -30, -1.5 -> -2).
std::int32_t Round(double value);
// Decimal text of a signed number, with a leading minus when negative.
std::string IntToStr(std::int64_t value);
// Strict decimal conversion of a whole text to a 32-bit integer. Leading and
// trailing blanks and one leading '+' or '-' are accepted, nothing else; a text
// that is not such a number (or overflows) raises EConvertError with the
// toolkit's text "'<text>' is not a valid integer value".
std::int32_t StrToInt(const std::string& text);

// --- Files and directories ----------------------------------------------------
// The process's current directory, without a trailing separator.
std::string GetCurrentDir();

// --- Text ---------------------------------------------------------------------
// The game keeps its texts in UTF-8 and its data files in Windows-1250.
// Utf8ToCp1250 maps each character to its code page byte; a character that has
// none becomes '?'. Cp1250ToUtf8 maps every byte (the few unassigned bytes
// become U+FFFD).
std::string Utf8ToCp1250(const std::string& utf8);
std::string Cp1250ToUtf8(const std::string& cp1250);
// True when every character of the UTF-8 text has a Windows-1250 byte.
bool FitsCp1250(const std::string& utf8);

// A text from outside (a line of a data file, a path) as an error message
// quotes it: control characters and bytes that are not UTF-8 shown as \xNN
// (C1 controls as \u0080 .. \u009F), and after QuotedTextLength characters
// the rest cut off with an ellipsis, so the message box stays narrower than
// the smallest screen the game lays out for.
constexpr std::size_t QuotedTextLength = 60;
std::string QuotedText(const std::string& utf8);
