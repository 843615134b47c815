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

// Layout values, set by the main window's layout; read here.
extern std::int32_t LayoutShiftX;  // 0 full, 30 compact
extern std::int32_t LayoutShiftY;  // 0 full, 44 compact
extern std::int32_t BoardOriginX;  // 1
extern std::int32_t BoardOriginY;  // 1
extern std::int32_t CellPitch;     // 44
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
void DrawQueue();
void DrawQueuePanel();
