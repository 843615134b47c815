// The zoom and the layout chosen for a window's size.
#include <gtest/gtest.h>

#include "ui/GlownyU.h"

namespace {

constexpr bool kFull = false, kCompact = true;
constexpr bool kWorkArea = true, kGiven = false;

struct ViewCase {
  int width, height;
  std::optional<int> fixed;
  bool workArea;
  TView expected;
};

TEST(ChooseView, LargestWholeZoomAtWhichTheLayoutFits) {
  const ViewCase cases[] = {
      // The work area at start-up: compact exactly at 800 game pixels wide.
      {800, 600, {}, kWorkArea, {1, kCompact}},
      {1024, 768, {}, kWorkArea, {1, kFull}},
      {1920, 1080, {}, kWorkArea, {1, kFull}},  // 960 x 540 holds neither layout
      {1600, 1200, {}, kWorkArea, {2, kCompact}},
      {1600, 1143, {}, kWorkArea, {1, kFull}},  // 800 x 571.5: too low for the compact panel
      {1602, 1200, {}, kWorkArea, {1, kFull}},  // 801 wide is the full layout, which does not fit
      {1599, 1200, {}, kWorkArea, {1, kFull}},  // 799.5 is not exactly 800
      {1720, 1260, {}, kWorkArea, {2, kFull}},  // exactly 860 x 630
      {1719, 1260, {}, kWorkArea, {1, kFull}},
      {2560, 1440, {}, kWorkArea, {2, kFull}},
      {2560, 1410, {}, kWorkArea, {2, kFull}},  // a work area less a panel
      {3840, 2160, {}, kWorkArea, {3, kFull}},
      {3200, 2400, {}, kWorkArea, {4, kCompact}},  // 800 x 600 again, at four
      {7680, 4320, {}, kWorkArea, {4, kFull}},     // room for more, but four is the most
      {1700, 1300, {}, kWorkArea, {1, kFull}},     // 850 x 650 at two is not 800 wide
      {800, 500, {}, kWorkArea, {1, kCompact}},    // 800 wide, even where it is cut
      {500, 400, {}, kWorkArea, {1, kFull}},       // smaller than any layout: still one
      // A size the desktop gave: the full layout where it fits, else the compact one.
      {1920, 1080, {}, kGiven, {1, kFull}},
      {2560, 1440, {}, kGiven, {2, kFull}},
      {3840, 2160, {}, kGiven, {3, kFull}},
      {1700, 1300, {}, kGiven, {2, kCompact}},
      {1600, 1200, {}, kGiven, {2, kCompact}},
      {960, 1080, {}, kGiven, {1, kFull}},  // half of a 1920 x 1080 screen
      {850, 700, {}, kGiven, {1, kCompact}},
      {500, 400, {}, kGiven, {1, kCompact}},  // nothing fits: the smaller panel, cut
      // --scale fixes the zoom; the layout is chosen at it.
      {3840, 2160, 2, kGiven, {2, kFull}},
      {1024, 768, 3, kGiven, {3, kCompact}},
      {1600, 1200, 2, kWorkArea, {2, kCompact}},
      {1024, 768, 2, kWorkArea, {2, kFull}},
  };
  for (const ViewCase& c : cases) {
    const TView view = ChooseView(c.width, c.height, c.fixed, c.workArea);
    EXPECT_EQ(view, c.expected) << c.width << " x " << c.height << " fixed " << c.fixed.value_or(0)
                                << (c.workArea ? " work area" : " given") << ": got " << view.Zoom
                                << (view.Compact ? " compact" : " full");
  }
}

TEST(ViewFits, ThePanelAtTheZoomWithinTheWindow) {
  EXPECT_TRUE(ViewFits({2, kFull}, 1720, 1260));
  EXPECT_FALSE(ViewFits({2, kFull}, 1719, 1260));
  EXPECT_TRUE(ViewFits({1, kCompact}, 800, 572));
  EXPECT_FALSE(ViewFits({1, kCompact}, 800, 571));
}

}  // namespace
