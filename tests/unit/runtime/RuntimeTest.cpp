// The runtime under the platform and the rules: rounding, number conversion and the
// Windows-1250 text of the data files.
#include <gtest/gtest.h>

#include "runtime/Runtime.h"

TEST(Runtime, RoundsHalvesToTheEvenNeighbour) {
  const struct {
    double value;
    std::int32_t rounded;
  } cases[] = {{0.5, 0},     {1.5, 2},   {2.5, 2},         {54.5, 54}, {55.5, 56},
               {-30.5, -30}, {-1.5, -2}, {-0.5, 0},        {0.49, 0},  {0.51, 1},
               {-2.51, -3},  {7.0, 7},   {1e9, 1000000000}};
  for (const auto& c : cases) EXPECT_EQ(Round(c.value), c.rounded) << c.value;
}

TEST(Runtime, ConvertsIntegersStrictly) {
  const struct {
    const char* text;
    std::int32_t value;
  } good[] = {{"0", 0},
              {"42", 42},
              {" -17 ", -17},
              {"+5", 5},
              {"2147483647", 2147483647},
              {"-2147483648", INT32_MIN}};
  for (const auto& c : good) EXPECT_EQ(StrToInt(c.text), c.value) << c.text;

  for (const char* bad : {"", " ", "12a", "1 2", "--1", "+", "2147483648", "0x10", "1.0"}) {
    try {
      StrToInt(bad);
      ADD_FAILURE() << "accepted '" << bad << "'";
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), std::string("'") + bad + "' is not a valid integer value");
    }
  }
  EXPECT_EQ(IntToStr(0), "0");
  EXPECT_EQ(IntToStr(-1234), "-1234");
  EXPECT_EQ(IntToStr(9876543210LL), "9876543210");
}

TEST(Runtime, PolishLettersRoundTripThroughWindows1250) {
  const std::string polish = "ąćęłńóśźżĄĆĘŁŃÓŚŹŻ";
  const std::string bytes = Utf8ToCp1250(polish);
  const std::string expected =
      "\xB9\xE6\xEA\xB3\xF1\xF3\x9C\x9F\xBF\xA5\xC6\xCA\xA3\xD1\xD3\x8C\x8F\xAF";
  EXPECT_EQ(bytes, expected);
  EXPECT_EQ(Cp1250ToUtf8(bytes), polish);
  EXPECT_TRUE(FitsCp1250(polish + " Gracz 1"));
  EXPECT_FALSE(FitsCp1250("日本"));
  EXPECT_EQ(Utf8ToCp1250("a日b"), "a?b");
}

// What an error message quotes: every byte visible, and short enough that the
// box fits on the screen.
TEST(Runtime, QuotedTextShowsControlBytesAndIsCutWithAnEllipsis) {
  const std::string sixty(60, '7');
  const struct {
    const char* label;
    std::string text;
    std::string quoted;
  } cases[] = {
      {"plain text stays", "Start.ini 12", "Start.ini 12"},
      {"Polish letters stay", "żółw", "żółw"},
      {"NUL in the middle",
       std::string("1\0"
                   "2",
                   3),
       "1\\x002"},
      {"line breaks and tab", "a\r\nb\tc", "a\\x0D\\x0Ab\\x09c"},
      {"DEL", "a\x7F", "a\\x7F"},
      {"C1 control", "a\xC2\x85", "a\\u0085"},
      {"a byte that is not UTF-8", "\xB9z", "\\xB9z"},
      {"exactly the length", sixty, sixty},
      {"one more is cut", sixty + "8", sixty + "…"},
      {"4 KB is cut", std::string(4096, 'W'), std::string(60, 'W') + "…"},
      {"an escape is not split", std::string(58, 'a') + std::string(1, '\0'),
       std::string(58, 'a') + "…"},
      {"an escape counts its characters", std::string(15, '\0'),
       [] {
         std::string s;
         for (int i = 0; i < 15; ++i) s += "\\x00";
         return s;
       }()},
  };
  for (const auto& c : cases) EXPECT_EQ(QuotedText(c.text), c.quoted) << c.label;
  EXPECT_EQ(QuotedText(std::string(16, '\0')).substr(60), "…");
}

TEST(Runtime, TheConversionErrorQuotesTheTextVisibly) {
  try {
    StrToInt(std::string("1\0"
                         "2",
                         3) +
             std::string(4000, '3'));
    ADD_FAILURE() << "accepted";
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "'1\\x002" + std::string(54, '3') + "…' is not a valid integer value");
  }
}
