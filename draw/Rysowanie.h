// Drawing of the board with its creeping water, the score counter, the countdown
// gauge and the queue panel. Decides nothing and changes no game state.
#pragma once

#include <cstdint>

#include "platform/Forms.h"
#include "rules/Plansza.h"

// The main window's controls this module draws on; set by the main window
// before the first drawing.
extern TImage* ImPlansza;  // 573 x 486 board
extern TImage* ImTlo;      // 860 x 630 main background (the gauge lives here)
extern TPanel* PWynik;     // score panel, hidden until the first score
extern TImage* ImWynik;    // 125 x 37 in PWynik
extern TImage* ImKolejne;  // 110 x 115 queue panel picture
// The layers over the board: the keyboard's cursor (an outline and a ring inside
// it, in PPlansza) and the pause panel with its picture (over PPlansza).
extern TShape* ShKursorRamka;
extern TShape* ShKursor;
extern TPanel* PPauza;
extern TImage* ImPauza;

// --- The main window's layout: the one home of its pixel places ---------------
// The background panel: 860 x 630 in the full layout, 800 x 572 in the compact
// one, which shows the same picture shifted by (-30, -43) and lies 3 pixels
// lower than centred.
constexpr std::int32_t FullWidth = 860, FullHeight = 630;
constexpr std::int32_t CompactWidth = 800, CompactHeight = 572, CompactExtraTop = 3;
constexpr std::int32_t CompactPictureShiftX = 30, CompactPictureShiftY = 43;
// The layout shifts (LayoutShiftX, LayoutShiftY) of the compact layout.
constexpr std::int32_t CompactShiftX = 30, CompactShiftY = 44;
constexpr std::int32_t BoardWidth = 573, BoardHeight = 486;

// Left and top of a control on the background panel in either layout. The
// compact places are the full ones less the layout shifts, except LPomoc's left
// and the tops of PWynik and PPlansza, which the compact background needs. A
// left of NoLeft is not placed by the layout (the score places PWynik itself).
struct TPlace {
  std::int32_t FullLeft, FullTop, CompactLeft, CompactTop;
};
constexpr std::int32_t NoLeft = -1;
constexpr TPlace PlaceClose{.FullLeft = 748, .FullTop = 48, .CompactLeft = 718, .CompactTop = 4};
constexpr TPlace PlaceMinimize{.FullLeft = 731, .FullTop = 48, .CompactLeft = 701, .CompactTop = 4};
constexpr TPlace PlaceHelp{.FullLeft = 716, .FullTop = 48, .CompactLeft = 684, .CompactTop = 4};
constexpr TPlace PlaceNewGame{.FullLeft = 91, .FullTop = 104, .CompactLeft = 61, .CompactTop = 60};
constexpr TPlace PlaceStatistics{
    .FullLeft = 91, .FullTop = 127, .CompactLeft = 61, .CompactTop = 83};
constexpr TPlace PlaceAbout{.FullLeft = 91, .FullTop = 156, .CompactLeft = 61, .CompactTop = 112};
constexpr TPlace PlaceScore{
    .FullLeft = NoLeft, .FullTop = 200, .CompactLeft = NoLeft, .CompactTop = 157};
constexpr TPlace PlaceBoard{.FullLeft = 217, .FullTop = 83, .CompactLeft = 187, .CompactTop = 40};
constexpr TPlace PlaceQueue{.FullLeft = 67, .FullTop = 270, .CompactLeft = 37, .CompactTop = 226};
// The click areas' sizes: each of the three menu entries, and each of the
// three caption buttons (help, minimise, close), which are square.
constexpr std::int32_t MenuEntryWidth = 86, MenuEntryHeight = 17;
constexpr std::int32_t CaptionButtonSize = 14;
// On the background picture (full layout; the compact one less the layout
// shifts): the score strip, in whose middle PWynik stands, and the countdown
// gauge's slot.
constexpr std::int32_t ScoreStripLeft = 62, ScoreStripWidth = 125;
constexpr TRect GaugeSlot{.Left = 192, .Top = 104, .Right = 198, .Bottom = 376};
// The statistics dialog's corner, from the background panel's, in either layout.
constexpr TPoint StatsDialogAt{350, 140};
// The place in the full layout, as a point.
constexpr TPoint FullPlace(const TPlace& place) {
  return {place.FullLeft, place.FullTop};
}

// --- The statistics dialog's and the help window's places -------------------
// A control's left, top, width and height in its parent.
struct TBounds {
  std::int32_t Left, Top, Width, Height;
};
inline void Place(TControl& control, const TBounds& bounds) {
  control.SetBounds(bounds.Left, bounds.Top, bounds.Width, bounds.Height);
}
constexpr TRect AreaOf(const TBounds& bounds) {
  return {bounds.Left, bounds.Top, bounds.Left + bounds.Width, bounds.Top + bounds.Height};
}
// The dialog: its picture's size, the close label over the picture's yellow
// ring, the nickname panel (its box and OK label inside) and the next-level
// panel (its label inside) a pixel lower; their pictures are stored 163 x 35
// and shown 161 x 33.
constexpr std::int32_t StatsWidth = 242, StatsHeight = 279;
constexpr TBounds StatsClose{.Left = 201, .Top = 17, .Width = 20, .Height = 20};
constexpr TBounds StatsNamePanel{.Left = 40, .Top = 224, .Width = 161, .Height = 33};
constexpr TBounds StatsNameBox{.Left = 8, .Top = 5, .Width = 113, .Height = 21};
constexpr TBounds StatsNameOk{.Left = 133, .Top = 8, .Width = 18, .Height = 15};
constexpr TBounds StatsNextPanel{.Left = 40, .Top = 225, .Width = 161, .Height = 33};
constexpr TBounds StatsNextLabel{.Left = 19, .Top = 8, .Width = 128, .Height = 15};
constexpr std::int32_t StatsPanelPictureWidth = 163, StatsPanelPictureHeight = 35;
// The views' titles (the top ten's, the others'), and the top ten's rows: row
// i (1..10) at StatsRowTop + i * StatsRowPitch, the names from StatsRowLeft,
// the scores ending at StatsScoreRight.
constexpr TPoint StatsRankingTitle{98, 25};
constexpr TPoint StatsTitle{85, 30};
constexpr std::int32_t StatsRowLeft = 30, StatsRowTop = 30, StatsRowPitch = 20;
constexpr std::int32_t StatsScoreRight = 190;
// The help window: its pages' size and the menu's four labels.
constexpr std::int32_t HelpWidth = 616, HelpHeight = 428;
constexpr TBounds HelpProgram{.Left = 62, .Top = 63, .Width = 89, .Height = 17};
constexpr TBounds HelpGame{.Left = 61, .Top = 87, .Width = 89, .Height = 17};
constexpr TBounds HelpAuthor{.Left = 60, .Top = 110, .Width = 89, .Height = 17};
constexpr TBounds HelpClose{.Left = 59, .Top = 149, .Width = 80, .Height = 17};

// Layout values, set by the main window's layout; read here.
extern std::int32_t LayoutShiftX;  // 0 full, CompactShiftX compact
extern std::int32_t LayoutShiftY;  // 0 full, CompactShiftY compact
extern std::int32_t BoardOriginX;  // 1
extern std::int32_t BoardOriginY;  // 1
extern std::int32_t CellPitch;     // BoardPitch
// Pause after each drawn strip of water, in ms (50).
extern std::int32_t WaterStepDelay;

// Board and water. A cell is drawn as the CellSize square at CellCorner.
constexpr int CellSize = 45;
TPoint CellCorner(int c, int r);
void DrawEmptyBoard();
void DrawPiece(int c, int r, TPieceCode piece);       // 1..15
void DrawFixedPiece(int c, int r, TPieceCode piece);  // 16..22
void DrawFlooded(int c, int r, TPieceCode piece);     // 8..15
void FrameCellRed(int c, int r);
// Pumps events after every strip and waits WaterStepDelay (see the tables in
// the implementation); returns when the cell's run is drawn. A pause stops it
// after a strip for as long as it lasts.
void AnimateWater(int c, int r, TPieceCode piece, TDirection entry);

// The cursor's highlight on a cell, and the pause panel: layers over the board
// picture, which stays as it is under them.
void ShowCursor(int c, int r);
void HideCursor();
void ShowPausePanel(bool shown);

// Score, gauge and queue.
void ShowScore(std::int32_t value);
void DrawGaugeEmpty();
void DrawGaugeStep(std::int32_t tick);  // 1..34
// The gauge as it stands, taken at the present layout's shifts and put back
// at another's: a change of layout in a level keeps the countdown shown.
void TakeGauge(TBitmap& into);
void PutGauge(const TBitmap& gauge);
void DrawQueue();
void DrawQueuePanel();
