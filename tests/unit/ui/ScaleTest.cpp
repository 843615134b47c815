// The zoom chosen for a work area and the desktop's own scale.
#include <gtest/gtest.h>

#include "ui/GlownyU.h"

namespace {

struct ScaleCase {
  int width, height;
  double desktop;
  int expected;
};

TEST(ChooseScale, LargestWholeZoomThatStillHoldsTheLayout) {
  const ScaleCase cases[] = {
      // No desktop scale: the screen alone decides.
      {800, 600, 1, 1},
      {1024, 768, 1, 1},
      {1920, 1080, 1, 1},  // 960 x 540 holds neither layout
      {1600, 1200, 1, 2},  // 800 x 600: the compact layout
      {1600, 1143, 1, 1},  // 800 x 571.5: too low for the compact panel
      {1602, 1200, 1, 1},  // 801 wide is the full layout, which does not fit
      {1599, 1200, 1, 1},  // 799.5 is not exactly 800
      {1720, 1260, 1, 2},  // exactly 860 x 630
      {1719, 1260, 1, 1},
      {2560, 1440, 1, 2},
      {2560, 1410, 1, 2},  // a work area less a panel
      {3840, 2160, 1, 3},
      {3200, 2400, 1, 4},  // 800 x 600 again, at four
      {7680, 4320, 1, 4},  // room for more, but four is the most
      {500, 400, 1, 1},    // smaller than any layout: still one
      // The desktop's scale, rounded to a whole number, then a zoom on top.
      {3840, 2160, 1.25, 3},  // rounds to 1
      {3840, 2160, 1.5, 2},   // rounds to 2; 4 would leave 960 x 540
      {3840, 2160, 2, 2},
      {1920, 1080, 2, 2},  // no room, but the desktop asked for 2
      {2560, 1440, 1.75, 2},
      {5120, 2880, 2, 4},    // 2 x 2: 1280 x 720
      {7680, 4320, 3, 6},    // 3 x 2: 1280 x 720
      {1024, 768, 0.75, 1},  // at least 1
      {1024, 768, 0.4, 1},
      {1024, 768, 2.5, 3},  // halves round up
  };
  for (const ScaleCase& c : cases)
    EXPECT_EQ(ChooseScale(c.width, c.height, c.desktop), c.expected)
        << c.width << " x " << c.height << " at desktop scale " << c.desktop;
}

}  // namespace
