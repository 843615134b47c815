/*
 * Holds the program's one random generator, rounding, strict integer parsing, the current
 * directory lookup and conversion between UTF-8 and Windows-1250. The conversions rest on a
 * 128-entry table of the code page's upper half. NextCodePoint and ByteOf feed Utf8ToCp1250 and
 * FitsCp1250, while the table with AppendUtf8 serves Cp1250ToUtf8. QuotedText escapes text for
 * error messages with the same decoder, and StrToInt uses it to quote input it rejects.
 */
#include "runtime/Runtime.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <random>

namespace {

// 5489 is mt19937's default seed, so the sequence is the same on every run until Randomize or
// RandSeed reseeds it.
std::mt19937 generator{5489u};

// Unicode code points of the Windows-1250 bytes 0x80..0xFF; 0 where the code
// page assigns nothing.
constexpr std::array<char32_t, 128> kUpperHalf = {
    0x20AC, 0,      0x201A, 0,      0x201E, 0x2026, 0x2020, 0x2021, 0,      0x2030, 0x0160, 0x2039,
    0x015A, 0x0164, 0x017D, 0x0179, 0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0,      0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, 0x00A0, 0x02C7, 0x02D8, 0x0141,
    0x00A4, 0x0104, 0x00A6, 0x00A7, 0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x0105, 0x015F, 0x00BB,
    0x013D, 0x02DD, 0x013E, 0x017C, 0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E, 0x0110, 0x0143, 0x0147, 0x00D3,
    0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, 0x010D, 0x00E9, 0x0119, 0x00EB,
    0x011B, 0x00ED, 0x00EE, 0x010F, 0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9};

// -1 when the code point has no byte in the code page.
int ByteOf(char32_t cp) {
  // ASCII maps to itself, so code point 0 never matches the table's zero entries; the rest is a
  // linear search, e.g. U+0160 sits at index 10 and gives byte 0x8A.
  if (cp < 0x80) return int(cp);
  for (std::size_t i = 0; i < kUpperHalf.size(); ++i)
    if (kUpperHalf[i] == cp) return int(0x80 + i);
  return -1;
}

void AppendUtf8(std::string& out, char32_t cp) {
  // Example: U+20AC takes the three-byte branch and yields E2 82 AC.
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | (cp >> 6));
    out += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += char(0xE0 | (cp >> 12));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xF0 | (cp >> 18));
    out += char(0x80 | ((cp >> 12) & 0x3F));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

// Decodes the next UTF-8 sequence at text[i], advancing i; malformed input
// yields U+FFFD one byte at a time.
char32_t NextCodePoint(const std::string& text, std::size_t& i) {
  static constexpr unsigned char kLeadMask[] = {0x7F, 0x1F, 0x0F, 0x07};
  const unsigned char lead = static_cast<unsigned char>(text[i]);
  // The count of continuation bytes comes from the lead's high bits; a continuation byte or a lead
  // of 0xF8 and above gives -1.
  const int extra = lead < 0x80             ? 0
                    : (lead & 0xE0) == 0xC0 ? 1
                    : (lead & 0xF0) == 0xE0 ? 2
                    : (lead & 0xF8) == 0xF0 ? 3
                                            : -1;
  // A sequence that would run past the end is malformed; exactly one byte is consumed so every
  // caller's loop still advances.
  if (extra < 0 || i + extra >= text.size()) {
    ++i;
    return 0xFFFD;
  }
  // Example: C5 A0 gives extra 1 and cp 0x05, then (0x05 << 6) | 0x20 = U+0160.
  char32_t cp = lead & kLeadMask[extra];
  for (int k = 1; k <= extra; ++k) {
    const unsigned char next = static_cast<unsigned char>(text[i + k]);
    // Only the lead byte is consumed, so the byte that broke the sequence is decoded next on its
    // own.
    if ((next & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (next & 0x3F);
  }
  i += extra + 1;
  return cp;
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

}  // namespace

void Randomize() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  // The nanosecond count is cut to its low 32 bits, which is all seed() takes here.
  generator.seed(static_cast<std::uint32_t>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
}

void RandSeed(std::uint32_t seed) {
  generator.seed(seed);
}

std::int32_t Random(std::int32_t n) {
  // A non-positive n returns 0 without drawing, so the sequence does not advance.
  if (n <= 0) return 0;
  std::uniform_int_distribution<std::int32_t> draw(0, n - 1);
  return draw(generator);
}

std::int32_t Round(double value) {
  return static_cast<std::int32_t>(std::nearbyint(value));  // default mode: halves to even
}

std::string IntToStr(std::int64_t value) {
  return std::to_string(value);
}

std::int32_t StrToInt(const std::string& text) {
  std::size_t begin = 0, end = text.size();
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
  std::size_t i = begin;
  bool negative = false;
  if (i < end && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const bool hasDigits = i < end;
  std::int64_t value = 0;
  // hasDigits fails a text that is only a sign; a non-digit stops the loop, leaving i short of
  // end.
  for (; i < end && hasDigits; ++i) {
    if (text[i] < '0' || text[i] > '9') break;
    value = value * 10 + (text[i] - '0');
    // Stopping just past INT32_MAX + 1 keeps the 64-bit value from overflowing on long digit runs,
    // while "-2147483648" still reaches 2147483648 and negates to INT32_MIN.
    if (value > std::int64_t(INT32_MAX) + 1) break;
  }
  if (negative) value = -value;
  if (!hasDigits || i != end || value > INT32_MAX || value < INT32_MIN)
    throw EConvertError("'" + QuotedText(text) + "' is not a valid integer value");
  return static_cast<std::int32_t>(value);
}

std::string GetCurrentDir() {
  std::string path(256, '\0');
  // getcwd reports ERANGE when the buffer is too small, so it doubles; any other error falls back
  // to ".".
  while (getcwd(path.data(), path.size()) == nullptr) {
    if (errno != ERANGE) return ".";
    path.resize(path.size() * 2);
  }
  // Cuts the string at the terminator getcwd wrote.
  path.resize(path.find('\0'));
  // A lone "/" keeps its slash, so the root stays a path.
  if (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string Utf8ToCp1250(const std::string& utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const int b = ByteOf(NextCodePoint(utf8, i));
    out += b < 0 ? '?' : char(b);
  }
  return out;
}

std::string Cp1250ToUtf8(const std::string& cp1250) {
  std::string out;
  for (const char c : cp1250) {
    const unsigned char b = static_cast<unsigned char>(c);
    const char32_t cp = b < 0x80 ? b : kUpperHalf[b - 0x80];
    // Table entries of 0 are the unassigned bytes.
    AppendUtf8(out, cp == 0 ? 0xFFFD : cp);
  }
  return out;
}

bool FitsCp1250(const std::string& utf8) {
  for (std::size_t i = 0; i < utf8.size();)
    if (ByteOf(NextCodePoint(utf8, i)) < 0) return false;
  return true;
}

// 60 of the widest characters of the 11-pixel font (about 11 pixels each),
// with the box's icon and margins, fit in 800 pixels. An escape counts as the
// characters it shows.
std::string QuotedText(const std::string& utf8) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  std::size_t shown = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    const std::size_t start = i;
    const char32_t cp = NextCodePoint(utf8, i);
    // A byte of 0x80 or more consumed alone as U+FFFD is invalid input, unlike a real U+FFFD,
    // which spans three bytes.
    const bool notUtf8 =
        cp == 0xFFFD && i - start == 1 && static_cast<unsigned char>(utf8[start]) >= 0x80;
    std::string piece;
    if (notUtf8 || cp < 0x20 || cp == 0x7F) {
      const auto byte = static_cast<unsigned char>(utf8[start]);
      piece = std::string("\\x") + kHex[byte >> 4] + kHex[byte & 0xF];
    } else if (cp >= 0x80 && cp < 0xA0) {
      piece = std::string("\\u00") + kHex[cp >> 4] + kHex[cp & 0xF];
    } else {
      piece = utf8.substr(start, i - start);
    }
    // An escape counts as every character it shows; any other piece counts as one.
    const std::size_t width = piece[0] == '\\' ? piece.size() : 1;
    // Example: with 58 shown, a four-character escape would reach 62, over 60, so the text ends
    // there with an ellipsis.
    if (shown + width > QuotedTextLength) return out + "\u2026";
    out += piece;
    shown += width;
  }
  return out;
}
