// The window pictures carry their buttons, captions, strips and slots exactly
// where the windows lay their click areas, panels and drawings over them.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "draw/Rysowanie.h"
#include "draw/Zasoby.h"
#include "tests/support/Pixels.h"
#include "tests/unit/assets/AssetsEnvironment.h"

namespace {

// Every check in this file reads pictures one pixel at a time through this helper, with x and y in
// the picture's own coordinates.
TColor At(const TBitmap& b, int x, int y) {
  return b.Canvas().Pixel(x, y);
}

// Caption ink has strong red, fairly strong green and little blue; for example (255, 200, 60)
// passes, while white fails because its blue is above 130.
bool IsYellow(TColor c) {
  return RedOf(c) >= 200 && GreenOf(c) >= 150 && BlueOf(c) <= 130;
}
// Blue must reach 150 and lead red by at least 60, so (40, 60, 200) passes, while white and grey
// fail.
bool IsBlue(TColor c) {
  return BlueOf(c) >= 150 && BlueOf(c) >= RedOf(c) + 60;
}

// The rectangle is half-open: columns Left to Right-1 and rows Top to Bottom-1, so an empty or
// inverted rectangle counts 0. Each true test adds 1.
int Count(const TBitmap& b, TRect r, bool (*test)(TColor)) {
  int n = 0;
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int x = r.Left; x < r.Right; ++x) n += test(At(b, x, y));
  return n;
}

// The mean channel distance between a region of one picture and another whole.
double MeanDistance(const TBitmap& big, TSpot at, const TBitmap& small) {
  // The small picture is laid with its top-left on the spot at, every one of its pixels is
  // compared, and the summed distance is divided by its area.
  long total = 0;
  for (int y = 0; y < small.Height(); ++y)
    for (int x = 0; x < small.Width(); ++x)
      total += ChannelDistance(At(big, at.X + x, at.Y + y), At(small, x, y));
  return double(total) / (small.Width() * small.Height());
}

// A caption's yellow ink lies on the label and a blue bullet just left of it.
void ExpectMenuEntry(const TBitmap& picture, TRect label, const char* what) {
  // The bullet probe spans 18 columns and ends 2 columns before the label. For a label whose Left
  // is 91, columns 71 to 88 are searched for at least 20 blue pixels.
  EXPECT_GE(Count(picture, label, IsYellow), 40) << what;
  EXPECT_GE(Count(picture, Rect(label.Left - 20, label.Top, label.Left - 2, label.Bottom), IsBlue),
            20)
      << what;
}

// The three labels share columns 91 to 176 and are 17 rows high, starting at rows 104, 127 and
// 156.
TEST(MainBackground, MenuCaptionsLieUnderTheirLabels) {
  const auto bg = Picture("TloRurmistrz", FullWidth, FullHeight);
  ExpectMenuEntry(*bg, Rect(91, 104, 177, 121), "Nowa gra");
  ExpectMenuEntry(*bg, Rect(91, 127, 177, 144), "Statystyka");
  ExpectMenuEntry(*bg, Rect(91, 156, 177, 173), "O programie");
  // Nothing yellow strays between the entries.
  EXPECT_LE(Count(*bg, Rect(91, 146, 177, 154), IsYellow), 4);
}

// The digit sheet's pixel (1, 1) is taken as its background colour. The strip is sampled every 4th
// row from 200 to 236, which matches the 37-row digit height, and every 5th column, with a
// tolerance of 8.
TEST(MainBackground, ScoreStripHasTheDigitsBackground) {
  const auto bg = Picture("TloRurmistrz", FullWidth, FullHeight);
  const auto digits = Picture("Cyfry", 250, 37);
  const TColor slate = At(*digits, 1, 1);
  for (int y = 200; y < 237; y += 4)
    for (int x = ScoreStripLeft; x < ScoreStripLeft + ScoreStripWidth; x += 5)
      EXPECT_LE(ChannelDistance(At(*bg, x, y), slate), 8) << x << "," << y;
}

// Both side columns must be dark from the row above the slot down to its last row. Inside, the
// empty gauge picture, 6 wide and 272 high, laid from the slot's top-left must match on average
// within 6.
TEST(MainBackground, GaugeSlotIsOutlinedAndEmpty) {
  const auto bg = Picture("TloRurmistrz", FullWidth, FullHeight);
  const auto back = Picture("TloWskaznik", 6, 272);
  for (int y = GaugeSlot.Top - 1; y < GaugeSlot.Bottom; ++y) {
    EXPECT_LT(Brightness(At(*bg, GaugeSlot.Left, y)), 40) << y;
    EXPECT_LT(Brightness(At(*bg, GaugeSlot.Right, y)), 40) << y;
  }
  EXPECT_LE(MeanDistance(*bg, {GaugeSlot.Left, GaugeSlot.Top}, *back), 6.0);
}

// FullPlace gives the top-left of each area in the full layout. That is where the stand-alone
// queue and board pictures must sit in the background.
TEST(MainBackground, QueueSquaresAndBoardFieldMatchTheirOwnPictures) {
  const auto bg = Picture("TloRurmistrz", FullWidth, FullHeight);
  EXPECT_LE(MeanDistance(*bg, FullPlace(PlaceQueue), *Picture("Kolejne", 110, 115)), 4.0);
  EXPECT_LE(MeanDistance(*bg, FullPlace(PlaceBoard), *Picture("Plansza", BoardWidth, BoardHeight)),
            4.0);
}

// For each of the three buttons, row 50 just inside the left edge must be bright. The 8 x 8 block
// at rows 51 to 58 and columns left+3 to left+10 must hold at least 4 pixels darker than 90.
TEST(MainBackground, CaptionButtonsLieUnderTheirLabels) {
  const auto bg = Picture("TloRurmistrz", FullWidth, FullHeight);
  // Each 14 x 14 button is light with a dark glyph in its middle.
  for (int left : {PlaceHelp.FullLeft, PlaceMinimize.FullLeft, PlaceClose.FullLeft}) {
    EXPECT_GE(Brightness(At(*bg, left + 2, 50)), 150) << left;
    int dark = 0;
    for (int y = 51; y < 59; ++y)
      for (int x = left + 3; x < left + 11; ++x) dark += Brightness(At(*bg, x, y)) < 90;
    EXPECT_GE(dark, 4) << left;
  }
}

// The three 45 x 45 squares start at (5,11), (57,11) and (31,62), the same slots the queue drawing
// fills. Each entry has its own frame test: green, pale yellow and red.
TEST(QueuePanel, SquaresAreWhiteInTheirColouredFrames) {
  const auto q = Picture("Kolejne", 110, 115);
  const struct {
    int x, y;
    bool (*frame)(TColor);
  } squares[] = {
      {5, 11, [](TColor c) { return GreenOf(c) >= 150 && RedOf(c) <= 120 && BlueOf(c) <= 140; }},
      {57, 11,
       [](TColor c) {
         return RedOf(c) >= 220 && GreenOf(c) >= 210 && BlueOf(c) >= 100 && BlueOf(c) <= 200;
       }},
      {31, 62, [](TColor c) { return RedOf(c) >= 200 && GreenOf(c) <= 80 && BlueOf(c) <= 80; }},
  };
  // ASSERT stops at the first dim pixel, so a shifted square reports one position rather than
  // thousands.
  for (const auto& s : squares) {
    for (int y = 0; y < 45; ++y)
      for (int x = 0; x < 45; ++x)
        ASSERT_GE(Brightness(At(*q, s.x + x, s.y + y)), 235) << s.x + x << "," << s.y + y;
    // The frame is sampled at offsets 5, 12, 19, 26 and 33 on the column left of the square, the
    // column right of it and the row above it. The row below is not checked.
    for (int i = 5; i < 40; i += 7) {
      EXPECT_TRUE(s.frame(At(*q, s.x - 1, s.y + i))) << s.x << " left";
      EXPECT_TRUE(s.frame(At(*q, s.x + 45, s.y + i))) << s.x << " right";
      EXPECT_TRUE(s.frame(At(*q, s.x + i, s.y - 1))) << s.x << " top";
    }
  }
  // Row 6 carries an unbroken yellow line from column 12 to 103. Columns 6 and 108, just beyond
  // it, must not be yellow.
  for (int x = 12; x <= 103; ++x) EXPECT_TRUE(IsYellow(At(*q, x, 6))) << x;
  EXPECT_FALSE(IsYellow(At(*q, 6, 6)));
  EXPECT_FALSE(IsYellow(At(*q, 108, 6)));
}

// The text field runs from the ranking title's row down to row 250 inclusive, and from the row's
// left to the score's right, also inclusive.
TEST(StatisticsDialog, CloseButtonUnderItsLabelAndACalmFieldForTheText) {
  const auto s = Picture("Statystyka", StatsWidth, StatsHeight);
  EXPECT_GE(Count(*s, AreaOf(StatsClose), IsYellow), 30) << "yellow ring";
  // Yellow text must stay readable wherever the views write.
  for (int y = StatsRankingTitle.Y; y <= 250; ++y)
    for (int x = StatsRowLeft; x <= StatsScoreRight; ++x)
      ASSERT_LT(Brightness(At(*s, x, y)), 130) << x << "," << y;
}

// The loops include Left+Width and Top+Height, so each box is checked one pixel wider and taller
// than its Width and Height. The name box must be dark everywhere, and at least 60 pixels of the
// OK box must be bright.
TEST(StatisticsDialog, NamePanelKeepsItsLeftDarkAndItsButtonUnderTheOkLabel) {
  const auto p = Picture("PanelPseudo", StatsPanelPictureWidth, StatsPanelPictureHeight);
  const TBounds box = StatsNameBox, ok = StatsNameOk;
  for (int y = box.Top; y <= box.Top + box.Height; ++y)
    for (int x = box.Left; x <= box.Left + box.Width; ++x)
      ASSERT_LT(Brightness(At(*p, x, y)), 70) << x << "," << y;
  int bright = 0;
  for (int y = ok.Top; y <= ok.Top + ok.Height; ++y)
    for (int x = ok.Left; x <= ok.Left + ok.Width; ++x) bright += Brightness(At(*p, x, y)) >= 120;
  EXPECT_GE(bright, 60) << "the round button lies under 133..151 x 8..23";
}

// The four margins are the top 6 rows, rows 26 and below, the left 17 columns and columns 150
// onwards. Corners count twice, so the limit of 12 is on the summed counts.
TEST(StatisticsDialog, NextLevelCaptionLiesUnderItsLabel) {
  const int w = StatsPanelPictureWidth, h = StatsPanelPictureHeight;
  const auto p = Picture("PanelNastepny", w, h);
  EXPECT_GE(Count(*p, AreaOf(StatsNextLabel), IsYellow), 150);
  EXPECT_LE(Count(*p, Rect(0, 0, w, 6), IsYellow) + Count(*p, Rect(0, 26, w, h), IsYellow) +
                Count(*p, Rect(0, 0, 17, h), IsYellow) + Count(*p, Rect(150, 0, w, h), IsYellow),
            12);
}

// Every page must carry all four entries in the same places, so switching pages never moves a
// label.
TEST(HelpPages, MenuEntriesLieUnderTheHelpWindowsLabels) {
  for (const char* page : {"OProgramie", "OGrze", "OAutorze"}) {
    const auto p = Picture(page, HelpWidth, HelpHeight);
    for (const TBounds& label : {HelpProgram, HelpGame, HelpAuthor, HelpClose})
      ExpectMenuEntry(*p, AreaOf(label), page);
  }
}

}  // namespace
