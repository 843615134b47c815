// Prints the windows' layout as shell assignments, for the end-to-end
// scripts (tests/e2e/lib/layout.sh): the places and sizes live in the game's
// headers alone.
#include <cstdio>

#include "rules/Plansza.h"
#include "rules/Uklad.h"

namespace {

// Each call prints one line of space-separated shell assignments, every name prefixed with L_; the
// overload is chosen by the argument's type.
void Print(const char* name, int value) {
  std::printf("L_%s=%d\n", name, value);
}

// Four values per place, its position in the full and in the compact layout.
void Print(const char* name, const TPlace& place) {
  std::printf("L_%s_LEFT=%d L_%s_TOP=%d L_%s_COMPACT_LEFT=%d L_%s_COMPACT_TOP=%d\n", name,
              place.FullLeft, name, place.FullTop, name, place.CompactLeft, name, place.CompactTop);
}

// Width and height rather than right and bottom.
void Print(const char* name, const TBounds& bounds) {
  std::printf("L_%s_LEFT=%d L_%s_TOP=%d L_%s_W=%d L_%s_H=%d\n", name, bounds.Left, name, bounds.Top,
              name, bounds.Width, name, bounds.Height);
}

void Print(const char* name, TSpot point) {
  std::printf("L_%s_X=%d L_%s_Y=%d\n", name, point.X, name, point.Y);
}

}  // namespace

int main() {
  // A plain number prints one assignment, as "L_PITCH=…".
  Print("PITCH", BoardPitch);
  Print("PRESS_OFFSET", BoardPressOffset);
  Print("FULL_W", FullWidth);
  Print("FULL_H", FullHeight);
  Print("COMPACT_W", CompactWidth);
  Print("COMPACT_H", CompactHeight);
  Print("COMPACT_EXTRA_TOP", CompactExtraTop);
  Print("COMPACT_PICTURE_SHIFT_X", CompactPictureShiftX);
  Print("COMPACT_PICTURE_SHIFT_Y", CompactPictureShiftY);
  Print("COMPACT_SHIFT_X", CompactShiftX);
  Print("COMPACT_SHIFT_Y", CompactShiftY);
  Print("BOARD_W", BoardWidth);
  Print("BOARD_H", BoardHeight);
  Print("SCORE_STRIP_LEFT", ScoreStripLeft);
  Print("SCORE_STRIP_W", ScoreStripWidth);
  // GaugeSlot is printed one field at a time, giving right and bottom edges where the TBounds
  // overload would give width and height.
  Print("GAUGE_LEFT", GaugeSlot.Left);
  Print("GAUGE_TOP", GaugeSlot.Top);
  Print("GAUGE_RIGHT", GaugeSlot.Right);
  Print("GAUGE_BOTTOM", GaugeSlot.Bottom);
  // Printed as two plain numbers, so the names end in _LEFT and _TOP, not the _X and _Y the TSpot
  // overload would give.
  Print("DIALOG_LEFT", StatsDialogAt.X);
  Print("DIALOG_TOP", StatsDialogAt.Y);
  Print("MENU_W", MenuEntryWidth);
  Print("MENU_H", MenuEntryHeight);
  Print("BUTTON", CaptionButtonSize);
  Print("CLOSE", PlaceClose);
  Print("MINIMIZE", PlaceMinimize);
  Print("HELP", PlaceHelp);
  Print("NEW_GAME", PlaceNewGame);
  Print("STATISTICS", PlaceStatistics);
  Print("ABOUT", PlaceAbout);
  Print("SCORE", PlaceScore);
  Print("BOARD", PlaceBoard);
  Print("QUEUE", PlaceQueue);
  Print("STATS_W", StatsWidth);
  Print("STATS_H", StatsHeight);
  Print("STATS_CLOSE", StatsClose);
  Print("STATS_NAME_PANEL", StatsNamePanel);
  Print("STATS_NAME_BOX", StatsNameBox);
  Print("STATS_NEXT_PANEL", StatsNextPanel);
  Print("STATS_NEXT_LABEL", StatsNextLabel);
  Print("STATS_RANKING_TITLE", StatsRankingTitle);
  Print("STATS_TITLE", StatsTitle);
  Print("STATS_ROW_LEFT", StatsRowLeft);
  Print("STATS_ROW_TOP", StatsRowTop);
  Print("STATS_ROW_PITCH", StatsRowPitch);
  Print("STATS_SCORE_RIGHT", StatsScoreRight);
  Print("HELP_W", HelpWidth);
  Print("HELP_H", HelpHeight);
  Print("HELP_PROGRAM", HelpProgram);
  Print("HELP_GAME", HelpGame);
  Print("HELP_AUTHOR", HelpAuthor);
  Print("HELP_CLOSE", HelpClose);
  return 0;
}
