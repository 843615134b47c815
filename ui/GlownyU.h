// The main window: the backdrop over the whole work area, the centred panel with
// the board, the queue, the score and the six click areas, and the game's two
// timers. Its handlers route clicks and ticks to the rules and the two dialogs.
#pragma once

#include <string>
#include <vector>

#include "platform/Forms.h"

class TFGlowny : public TForm {
 public:
  TFGlowny();
  ~TFGlowny() override;

  // Declared parent before child: constructed in this order, destroyed in reverse.
  TImage ImTloBig{this};
  TPanel PTlo{this};
  TImage ImTlo{&PTlo};
  TLabel LClose{&PTlo};
  TLabel LMinimize{&PTlo};
  TLabel LPomoc{&PTlo};
  TLabel LNowaGra{&PTlo};
  TLabel LStatystyka{&PTlo};
  TLabel LAbout{&PTlo};
  TPanel PWynik{&PTlo};
  TImage ImWynik{&PWynik};
  TPanel PKolejne{&PTlo};
  TImage ImKolejne{&PKolejne};
  TPanel PPlansza{&PTlo};
  TImage ImPlansza{&PPlansza};
  TShape ShKursorRamka{&PPlansza};
  TShape ShKursor{&PPlansza};
  TPanel PPauza{&PTlo};
  TImage ImPauza{&PPauza};
  TTimer TCzas;
  TTimer TWoda;

  // The start-up's first step: layout, pictures, working bitmaps, the seeding.
  void PrepareMainWindow();
  // Fits the window to the work area and places the panel and its controls in
  // the full layout, or in the compact one for a work area exactly 800 wide.
  void ApplyLayout();
  void TileBackground();
  void DrawMainBackground();

  void FormShow();
  void FormClose();
  void FormDestroy();
  void LNowaGraClick();
  void LStatystykaClick();
  void LAboutClick();
  void LPomocClick();
  void LMinimizeClick();
  void LCloseClick();
  void ImPlanszaMouseDown(TMouseButton button, int x, int y);
  void ImPauzaMouseDown(TMouseButton button, int x, int y);
  // Arrows move the board cursor, Space and Enter press its cell, P and Pause
  // pause; N, S and F1 are the new game, the top ten and the help.
  void FormKeyDown(TKeyCode key);
  void TCzasTimer();
  void TWodaTimer();

 private:
  void CreateControls();
  void ConnectEvents();
  void ConnectGameOutputs();
  void PlaceControls(bool compact);
  void HoldTimers(bool held);
  bool CompactLayout() const;
};

extern TFGlowny* FGlowny;

// The built-in pictures the main window decodes for its first frame (its show
// event and the working bitmaps), in the order it decodes them: the program
// has them decoded ahead while the display opens.
extern const std::vector<std::string> FirstFramePictures;

// The whole-number zoom for a work area of width × height device pixels on a
// desktop that asks for desktopScale: that scale rounded to a whole number (at
// least 1), times the largest k from 1 to 4 for which the work area divided by
// the product still holds the layout ApplyLayout would pick for it (the compact
// panel at exactly 800 wide, else the full one); k is 1 where none does.
int ChooseScale(int width, int height, double desktopScale);
