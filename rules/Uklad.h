// The game's layout, in game pixels: the places and sizes of the windows and
// their controls, the board's cells and the side panel's parts. Plain numbers
// only, so the windows, the drawing, the art generator (which links the rules
// alone), the benches and the end-to-end layout printer read the same facts.
#pragma once

#include <cstdint>

// A point, and a rectangle by its edges (left and top included, right and
// bottom excluded).
struct TSpot {
  std::int32_t X, Y;
};
struct TEdges {
  std::int32_t Left, Top, Right, Bottom;
};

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
constexpr TEdges GaugeSlot{.Left = 192, .Top = 104, .Right = 198, .Bottom = 376};
// The statistics dialog's corner, from the background panel's, in either layout.
constexpr TSpot StatsDialogAt{350, 140};
// The place in the full layout, as a point.
constexpr TSpot FullPlace(const TPlace& place) {
  return {place.FullLeft, place.FullTop};
}

// --- The statistics dialog's and the help window's places -------------------
// A control's left, top, width and height in its parent.
struct TBounds {
  std::int32_t Left, Top, Width, Height;
};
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
constexpr TSpot StatsRankingTitle{98, 25};
constexpr TSpot StatsTitle{85, 30};
constexpr std::int32_t StatsRowLeft = 30, StatsRowTop = 30, StatsRowPitch = 20;
constexpr std::int32_t StatsScoreRight = 190;
// The help window: its pages' size and the menu's four labels.
constexpr std::int32_t HelpWidth = 616, HelpHeight = 428;
constexpr TBounds HelpProgram{.Left = 62, .Top = 63, .Width = 89, .Height = 17};
constexpr TBounds HelpGame{.Left = 61, .Top = 87, .Width = 89, .Height = 17};
constexpr TBounds HelpAuthor{.Left = 60, .Top = 110, .Width = 89, .Height = 17};
constexpr TBounds HelpClose{.Left = 59, .Top = 149, .Width = 80, .Height = 17};

// --- The board's cells and the side panel ------------------------------------
// A cell's picture is the CellSize square; the pictures' sheets hold one frame
// of that size per piece: the laid pieces, sources and outlets (codes 1..15),
// the fixed ones (16..22) and the flooded sources and outlets (8..15).
constexpr std::int32_t CellSize = 45;
constexpr std::int32_t LaidFrames = 15, FixedFrames = 7, FloodedFrames = 8;
// The score panel: one digit's picture, and the panel at its tallest and
// widest (five digits fill the strip).
constexpr std::int32_t DigitWidth = 25, DigitHeight = 37;
constexpr std::int32_t ScoreWidth = ScoreStripWidth, ScoreHeight = DigitHeight;
// The queue panel, and its three slots' corners in it.
constexpr std::int32_t QueueWidth = 110, QueueHeight = 115;
constexpr TSpot QueueNextLeft{5, 11}, QueueNextRight{57, 11}, QueueCurrent{31, 62};
// The gauge's picture and its band of colours are the slot's size; each tick
// fills GaugeStepHeight rows of it.
constexpr std::int32_t GaugeWidth = GaugeSlot.Right - GaugeSlot.Left;
constexpr std::int32_t GaugeHeight = GaugeSlot.Bottom - GaugeSlot.Top;
// The square picture repeated over the main window's backdrop.
constexpr std::int32_t BackdropTileSize = 100;
