// Drawing of the board with its creeping water, the score counter, the countdown
// gauge and the queue panel. Decides nothing and changes no game state.
#pragma once

#include <cstdint>

#include "platform/Forms.h"
#include "rules/Plansza.h"
#include "rules/Uklad.h"

// The main window's controls this module draws on; set by the main window
// before the first drawing.
extern TImage* ImPlansza;  // BoardWidth x BoardHeight board
extern TImage* ImTlo;      // FullWidth x FullHeight main background (the gauge lives here)
extern TPanel* PWynik;     // score panel, hidden until the first score
extern TImage* ImWynik;    // ScoreWidth x ScoreHeight in PWynik
extern TImage* ImKolejne;  // QueueWidth x QueueHeight queue panel picture
// The layers over the board: the keyboard's cursor (an outline and a ring inside
// it, in PPlansza) and the pause panel with its picture (over PPlansza).
extern TShape* ShKursorRamka;
extern TShape* ShKursor;
extern TPanel* PPauza;
extern TImage* ImPauza;

// --- Placing a control by the layout's bounds ----------------------------------
inline void Place(TControl& control, const TBounds& bounds) {
  control.SetBounds(bounds.Left, bounds.Top, bounds.Width, bounds.Height);
}
constexpr TRect AreaOf(const TBounds& bounds) {
  return {bounds.Left, bounds.Top, bounds.Left + bounds.Width, bounds.Top + bounds.Height};
}

// Layout values, set by the main window's layout; read here.
extern std::int32_t LayoutShiftX;  // 0 full, CompactShiftX compact
extern std::int32_t LayoutShiftY;  // 0 full, CompactShiftY compact
extern std::int32_t BoardOriginX;  // 1
extern std::int32_t BoardOriginY;  // 1
extern std::int32_t CellPitch;     // BoardPitch
// Pause after each drawn strip of water, in ms (50).
extern std::int32_t WaterStepDelay;

// Board and water. A cell is drawn as the CellSize square at CellCorner.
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
void DrawGaugeStep(std::int32_t tick);  // 1..GaugeTicks
// The gauge as it stands, taken at the present layout's shifts and put back
// at another's: a change of layout in a level keeps the countdown shown.
void TakeGauge(TBitmap& into);
void PutGauge(const TBitmap& gauge);
void DrawQueue();
void DrawQueuePanel();
