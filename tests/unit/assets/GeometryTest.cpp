// The working bitmaps after LoadAssets, read pixel by pixel where the drawing
// relies on them: frame outlines, pipes under every water strip, the red dot of
// fixed pieces, stubs on the right sides, the gauge's colour bands, the water
// strips and the centre patches that must join them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "draw/Zasoby.h"
#include "rules/Plansza.h"
#include "tests/unit/assets/AssetsEnvironment.h"

namespace {

TColor At(const TBitmap& b, int x, int y) {
  return b.Canvas().Pixel(x, y);
}

// Blue well above red and green above red: (100, 160, 200) passes, while a grey such as kFieldGrey
// fails.
bool IsWater(TColor c) {
  return BlueOf(c) >= RedOf(c) + 50 && GreenOf(c) >= RedOf(c) + 30;
}

struct Box {
  int left, top, right, bottom;  // all included
};

// The rules' side bits under short names, combined with | and tested with & against PipeSides.
constexpr int kTop = sdTop, kRight = sdRight, kBottom = sdBottom, kLeft = sdLeft;

// Where the water runs of the board drawing land in a cell: the centre square
// and, for each open side, the arm from the cell's edge to it.
constexpr Box kCentre{14, 15, 26, 27};
// In the order of kSides (top, right, bottom, left); each arm runs from near the cell's edge up to
// the centre's edge, so the right arm's x 27..40 meets the centre's right column 26.
constexpr Box kArm[] = {{14, 3, 26, 14}, {27, 15, 40, 27}, {14, 28, 26, 41}, {2, 15, 13, 27}};
constexpr int kSides[] = {kTop, kRight, kBottom, kLeft};
// A pixel on each side's arm and well clear of the centre, for telling open from
// closed sides.
constexpr int kProbe[][2] = {{20, 6}, {37, 21}, {20, 38}, {6, 21}};

// Each frame is 45 pixels wide, so frame k starts at x = 45 * k.
struct Sheet {
  const char* name;
  const TBitmap* bitmap;
  int frames;
  int firstPiece;  // the piece code of frame 0 as the pipes go
};

// Loads the working bitmaps once for the suite; pointers from Sheets() are valid only until
// TearDownTestSuite frees them.
class WorkingBitmaps : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { LoadAssets(); }
  static void TearDownTestSuite() { FreeAssets(); }
  // Pixel checks on a bitmap of the wrong size would only bury the real failure.
  void SetUp() override {
    // For example, Elementy with 15 frames must be 675 pixels wide.
    for (const Sheet& s : Sheets()) ASSERT_EQ(s.bitmap->Width(), 45 * s.frames) << s.name;
  }

  static std::vector<Sheet> Sheets() {
    return {{"Elementy", PieceSheet.get(), 15, 1},
            {"Zaznaczone", FixedSheet.get(), 7, 1},
            {"WylewkiZalane", FloodedSheet.get(), 8, 8}};
  }
};

// The field probes avoid the top-left corner, where fixed frames carry the red dot at (6, 6).
TEST_F(WorkingBitmaps, EveryFrameHasItsOutlineOnRowsAndColumns1And43) {
  for (const Sheet& s : Sheets()) {
    for (int k = 0; k < s.frames; ++k) {
      SCOPED_TRACE(std::string(s.name) + " frame " + std::to_string(k));
      const int x0 = 45 * k;
      for (const auto& [x, y] : {std::pair{6, 38}, {38, 38}, {38, 6}})
        EXPECT_LE(ChannelDistance(At(*s.bitmap, x0 + x, y), kFieldGrey), 8)
            << "field " << x << "," << y;
      // Outline pixels must be near a mid grey and clearly darker than the field, so they stand
      // out against it.
      for (int i = 1; i <= 43; ++i) {
        for (const auto& [x, y] : {std::pair{i, 1}, {i, 43}, {1, i}, {43, i}}) {
          const TColor c = At(*s.bitmap, x0 + x, y);
          EXPECT_LE(ChannelDistance(c, RGBColor(186, 186, 186)), 14) << x << "," << y;
          EXPECT_LT(Brightness(c), Brightness(kFieldGrey) - 16) << x << "," << y;
        }
      }
    }
  }
}

// Every pixel a water strip or a centre patch may cover lies on the pipe: not
// on the cell's field and not on the pipe's dark outline.
TEST_F(WorkingBitmaps, WaterOfEveryRunFallsInsideThePipe) {
  // Only frames 1 to 7 are checked, because FixedSheet has 7 frames.
  for (const TBitmap* sheet : {PieceSheet.get(), FixedSheet.get()}) {
    for (int piece = 1; piece <= 7; ++piece) {
      SCOPED_TRACE((sheet == FixedSheet.get() ? "fixed piece " : "piece ") + std::to_string(piece));
      std::vector<Box> water{kCentre};
      for (int s = 0; s < 4; ++s)
        if (PipeSides(TPieceCode(piece)) & kSides[s]) water.push_back(kArm[s]);
      int misses = 0;
      for (const Box& b : water)
        for (int y = b.top; y <= b.bottom; ++y)
          for (int x = b.left; x <= b.right; ++x) {
            const TColor c = At(*sheet, 45 * (piece - 1) + x, y);
            // On the pipe means far from the field grey and not as dark as the outline.
            const bool onPipe = ChannelDistance(c, kFieldGrey) >= 24 && Brightness(c) >= 70;
            // Only the first five misses get a message each; the count still covers them all, for
            // the final check.
            if (!onPipe && ++misses <= 5) ADD_FAILURE() << "off the pipe at " << x << "," << y;
          }
      EXPECT_EQ(misses, 0);
    }
  }
}

// Each probe sits on a side's arm and away from the centre, so it shows pipe exactly where
// PipeSides sets that side's bit.
TEST_F(WorkingBitmaps, PiecesReachExactlyTheirOpenSides) {
  for (int piece = 1; piece <= 15; ++piece) {
    for (int s = 0; s < 4; ++s) {
      const TColor c = At(*PieceSheet, 45 * (piece - 1) + kProbe[s][0], kProbe[s][1]);
      const bool open = PipeSides(TPieceCode(piece)) & kSides[s];
      EXPECT_EQ(ChannelDistance(c, kFieldGrey) > 20, open) << "piece " << piece << " side " << s;
    }
  }
}

// The dot is read at (6, 6) of each frame; on non-fixed frames that pixel must be plain field.
TEST_F(WorkingBitmaps, RedDotMarksOnlyTheFixedPieces) {
  for (const Sheet& s : Sheets()) {
    const bool fixed = s.bitmap == FixedSheet.get();
    for (int k = 0; k < s.frames; ++k) {
      const TColor c = At(*s.bitmap, 45 * k + 6, 6);
      if (fixed) {
        EXPECT_TRUE(RedOf(c) >= 170 && GreenOf(c) <= 90 && BlueOf(c) <= 90) << "fixed frame " << k;
      } else {
        EXPECT_LE(ChannelDistance(c, kFieldGrey), 10) << s.name << " frame " << k;
      }
    }
  }
}

// Frame k of both sheets holds the same piece. The 12 x 12 corner with the dot is skipped, leaving
// 2025 - 144 = 1881 pixels to average.
TEST_F(WorkingBitmaps, FixedPiecesAreTheLaidPiecesBesideTheDot) {
  for (int k = 0; k < 7; ++k) {
    long total = 0, count = 0;
    for (int y = 0; y < 45; ++y)
      for (int x = 0; x < 45; ++x) {
        if (x < 12 && y < 12) continue;
        total += ChannelDistance(At(*FixedSheet, 45 * k + x, y), At(*PieceSheet, 45 * k + x, y));
        ++count;
      }
    EXPECT_LE(double(total) / count, 3.0) << "frame " << k;
  }
}

// FloodedSheet frame k shows piece 8 + k, which matches firstPiece 8 in Sheets().
TEST_F(WorkingBitmaps, FloodedEndsShowWaterInTheirStubAndTheDrainsInTheirHole) {
  for (int k = 0; k < 8; ++k) {
    const int piece = 8 + k;
    for (int s = 0; s < 4; ++s) {
      if (!(PipeSides(TPieceCode(piece)) & kSides[s])) continue;
      const int x = kProbe[s][0], y = kProbe[s][1];
      EXPECT_TRUE(IsWater(At(*FloodedSheet, 45 * k + x, y))) << "flooded " << piece;
      EXPECT_FALSE(IsWater(At(*PieceSheet, 45 * (piece - 1) + x, y))) << "dry " << piece;
    }
    // Pieces 12 to 15 must show water at the centre pixel (20, 21); pieces 8 to 11 must not.
    const bool outlet = piece >= 12;
    EXPECT_EQ(IsWater(At(*FloodedSheet, 45 * k + 20, 21)), outlet) << "centre of " << piece;
  }
}

// GaugeBands rows 0-7 are red, 8-15 yellow and 16-23 green, checked over columns 1 to 5; the rows
// below are white.
TEST_F(WorkingBitmaps, GaugeBandsAreRedYellowGreenEachLightToDark) {
  auto red = [](TColor c) {
    return RedOf(c) >= 120 && RedOf(c) - GreenOf(c) >= 70 && RedOf(c) - BlueOf(c) >= 70;
  };
  auto yellow = [](TColor c) {
    return RedOf(c) >= 150 && GreenOf(c) >= 110 &&
           BlueOf(c) + 60 <= std::min(RedOf(c), GreenOf(c)) &&
           std::abs(RedOf(c) - GreenOf(c)) <= 70;
  };
  auto green = [](TColor c) { return GreenOf(c) - RedOf(c) >= 40 && GreenOf(c) - BlueOf(c) >= 40; };
  const std::function<bool(TColor)> bands[] = {red, yellow, green};
  for (int band = 0; band < 3; ++band) {
    for (int row = 8 * band; row < 8 * band + 8; ++row)
      for (int x = 1; x < 6; ++x)
        EXPECT_TRUE(bands[band](At(*GaugeBands, x, row))) << x << "," << row;
    // Each band's top row must be more than 40 brighter than its bottom row.
    EXPECT_GT(Brightness(At(*GaugeBands, 3, 8 * band)),
              Brightness(At(*GaugeBands, 3, 8 * band + 7)) + 40)
        << "band " << band;
    // Going down, no row may be more than 4 brighter than the one above it, so the darkening holds
    // within a small tolerance.
    for (int row = 8 * band; row < 8 * band + 7; ++row)
      EXPECT_GE(Brightness(At(*GaugeBands, 3, row)) + 4, Brightness(At(*GaugeBands, 3, row + 1)));
  }
  for (int row : {24, 100, 271}) EXPECT_EQ(At(*GaugeBands, 3, row), clWhite) << "row " << row;
}

TEST_F(WorkingBitmaps, EmptyGaugeIsDarkSlateOutlinedLeftAndTop) {
  const int body = Brightness(At(*GaugeBack, 3, 140));
  EXPECT_LT(body, 90);
  EXPECT_GT(BlueOf(At(*GaugeBack, 3, 140)), RedOf(At(*GaugeBack, 3, 140)));
  // Sampled every 17 rows (0, 17, ... 255), the left column must be at least 15 darker than the
  // body.
  for (int y = 0; y < 272; y += 17) EXPECT_LT(Brightness(At(*GaugeBack, 0, y)), body - 15) << y;
  for (int x = 0; x < 6; ++x) EXPECT_LT(Brightness(At(*GaugeBack, x, 0)), body - 15) << x;
}

// WaterHorizontal is 3 wide: every row is one colour, and brightness falls strictly from row 0 to
// row 12. WaterVertical holds the same 13 shades by column.
TEST_F(WorkingBitmaps, WaterStripsShadeLightCyanToDarkTealAcrossThePipe) {
  for (int i = 0; i < 13; ++i) {
    for (int j = 0; j < 3; ++j) {
      EXPECT_EQ(At(*WaterHorizontal, j, i), At(*WaterHorizontal, 0, i));
      EXPECT_EQ(At(*WaterVertical, i, j), At(*WaterHorizontal, 0, i))
          << "the same shades both ways";
    }
    if (i > 0) {
      EXPECT_LT(Brightness(At(*WaterHorizontal, 0, i)), Brightness(At(*WaterHorizontal, 0, i - 1)));
    }
    EXPECT_TRUE(IsWater(At(*WaterHorizontal, 0, i))) << i;
  }
  const TColor light = At(*WaterHorizontal, 0, 0), dark = At(*WaterHorizontal, 0, 12);
  EXPECT_GE(GreenOf(light), 200);
  EXPECT_GE(BlueOf(light), 200);
  EXPECT_LT(Brightness(dark), 110);
}

// The patch is copied as the board drawing copies it (frames 1 to 4 from their
// columns 1..12, stretched to 13); along each side where a strip meets it the
// colours must continue.
TEST_F(WorkingBitmaps, CentrePatchesJoinTheStrips) {
  // Patch 0 opens on all four sides; patches 1 to 4 are bends, each opening on two sides.
  const int sides[] = {kTop | kRight | kBottom | kLeft, kLeft | kBottom, kLeft | kTop,
                       kBottom | kRight, kTop | kRight};
  for (int j = 0; j < 5; ++j) {
    SCOPED_TRACE("patch " + std::to_string(j));
    TBitmap patch(13, 13);
    // For j = 2 the source is Rect(27, 0, 39, 13), which is columns 27..38 (12 wide), and CopyRect
    // stretches it to 13.
    const TRect from = j == 0 ? Rect(0, 0, 13, 13) : Rect(13 * j + 1, 0, 13 * j + 13, 13);
    patch.Canvas().CopyRect(Rect(0, 0, 13, 13), WaterBends->Canvas(), from);
    // Rows and columns 0 and 12 are skipped, so only the inner shades are compared at each edge.
    for (int i = 1; i < 12; ++i) {
      const TColor across = At(*WaterHorizontal, 0, i);  // row i of a horizontal strip
      const TColor along = At(*WaterVertical, i, 0);     // column i of a vertical strip
      if (sides[j] & kLeft) {
        EXPECT_LE(ChannelDistance(At(patch, 0, i), across), 20) << "left " << i;
      }
      if (sides[j] & kRight) {
        EXPECT_LE(ChannelDistance(At(patch, 12, i), across), 20) << "right " << i;
      }
      if (sides[j] & kTop) {
        EXPECT_LE(ChannelDistance(At(patch, i, 0), along), 20) << "top " << i;
      }
      if (sides[j] & kBottom) {
        EXPECT_LE(ChannelDistance(At(patch, i, 12), along), 20) << "bottom " << i;
      }
      // Every pixel of rows 1 to 11, all 13 columns wide, must be water.
      for (int k = 0; k < 13; ++k) EXPECT_TRUE(IsWater(At(patch, k, i)));
    }
  }
}

TEST_F(WorkingBitmaps, DigitsStandEachInTheirOwnCell) {
  for (int d = 0; d < 10; ++d) {
    // left starts past the cell and right before it, so the first yellow pixel sets both. With no
    // yellow at all, only the count check fails.
    int left = 25, right = -1, yellow = 0;
    for (int y = 0; y < 37; ++y)
      for (int x = 0; x < 25; ++x) {
        const TColor c = At(*DigitSheet, 25 * d + x, y);
        if (RedOf(c) >= 200 && GreenOf(c) >= 150 && BlueOf(c) <= 130) {
          ++yellow;
          left = std::min(left, x), right = std::max(right, x);
        }
      }
    EXPECT_GE(yellow, 40) << "digit " << d;
    // The yellow must keep at least two columns clear on each side of its 25-pixel cell: x from 2
    // to 22.
    EXPECT_GE(left, 2) << "digit " << d;
    EXPECT_LE(right, 22) << "digit " << d;
    // The cell's top-left corner must be bluish background, not digit.
    EXPECT_GT(BlueOf(At(*DigitSheet, 25 * d, 0)), RedOf(At(*DigitSheet, 25 * d, 0)) + 30);
  }
}

// Not in the fixture, so it calls LoadAssets and FreeAssets itself.
TEST(AssetLifetime, LoadAssetsMakesTheTenBitmapsAtTheirSizesAndFreeAssetsReleasesThem) {
  LoadAssets();
  const struct {
    // A reference to the global unique_ptr, so the reset done by FreeAssets shows in the null
    // checks that follow.
    const std::unique_ptr<TBitmap>& bitmap;
    int width, height;
  } expected[] = {{PieceSheet, 675, 45},  {FixedSheet, 315, 45}, {PieceScratch, 45, 45},
                  {GaugeBands, 6, 272},   {GaugeBack, 6, 272},   {WaterHorizontal, 3, 13},
                  {WaterVertical, 13, 3}, {WaterBends, 65, 13},  {FloodedSheet, 360, 45},
                  {DigitSheet, 250, 37}};
  for (const auto& e : expected) {
    ASSERT_NE(e.bitmap, nullptr);
    EXPECT_EQ(e.bitmap->Width(), e.width);
    EXPECT_EQ(e.bitmap->Height(), e.height);
  }
  FreeAssets();
  for (const auto& e : expected) EXPECT_EQ(e.bitmap, nullptr);
}

}  // namespace
