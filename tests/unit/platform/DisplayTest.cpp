// Which windowing platforms the game tries, and in what order.
#include <gtest/gtest.h>

#include "platform/Display.h"

namespace {

// One row of the table: the two inputs as plain strings, with empty standing for unset, and the
// platform names expected in the order they are tried.
struct PlatformCase {
  const char* qtPlatform;
  const char* sessionType;
  std::vector<std::string> expected;
};

// A non-empty first value is used alone, split on ';' with empty pieces dropped, so ";xcb;" gives
// only xcb. Otherwise a wayland session tries wayland then xcb, and any other session, or none,
// gives xcb alone.
TEST(PlatformsToTry, QtsVariableFirstThenTheSession) {
  const PlatformCase cases[] = {
      {"", "", {"xcb"}},
      {"", "x11", {"xcb"}},
      {"", "tty", {"xcb"}},
      {"", "wayland", {"wayland", "xcb"}},
      {"xcb", "wayland", {"xcb"}},
      {"wayland", "x11", {"wayland"}},
      {"wayland;xcb", "", {"wayland", "xcb"}},
      {"offscreen", "wayland", {"offscreen"}},
      {";xcb;", "", {"xcb"}},
  };
  for (const PlatformCase& c : cases)
    EXPECT_EQ(PlatformsToTry(c.qtPlatform, c.sessionType), c.expected)
        << "[" << c.qtPlatform << "] [" << c.sessionType << "]";
}

TEST(EDisplayError, NamesEveryDisplayTried) {
  const EDisplayError error({{"WAYLAND_DISPLAY", "wayland-1"}, {"DISPLAY", ""}});
  // Each display variable appears as NAME='value' in the order given, and an empty value is still
  // quoted.
  EXPECT_EQ(error.Message(), "Cannot open display WAYLAND_DISPLAY='wayland-1' DISPLAY=''");
}

}  // namespace
