// The desktop's scale as the X resources and Qt's variable ask for it.
#include <gtest/gtest.h>

#include "platform/Display.h"

namespace {

struct DesktopCase {
  std::string resources;
  std::string qtScaleFactor;
  double expected;
};

TEST(DesktopScaleOf, ReadsXftDpiAndQtScaleFactor) {
  const DesktopCase cases[] = {
      {"", "", 1},
      {"Xft.antialias:\t1\nXft.dpi:\t96\nXft.hinting:\t1\n", "", 1},
      {"Xft.dpi:\t144\n", "", 1.5},
      {"Xft.dpi: 192", "", 2},
      {"Xft.dpi:\t120.5\n", "", 120.5 / 96},
      {"", "2", 2},
      {"", "1.25", 1.25},
      {"Xft.dpi:\t144\n", "2", 3},
      // What is not a positive number asks for nothing.
      {"Xft.dpi:\tbig\n", "0", 1},
      {"Xft.dpi:\t-96\n", "-2", 1},
      {"Xft.dpix:\t192\n*Xft.dpi:\t192\n", "", 1},
  };
  for (const DesktopCase& c : cases)
    EXPECT_DOUBLE_EQ(DesktopScaleOf(c.resources, c.qtScaleFactor), c.expected)
        << "[" << c.resources << "] [" << c.qtScaleFactor << "]";
}

}  // namespace
