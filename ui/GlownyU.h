// The main window: the backdrop over the whole work area, the centred panel with
// the board, the queue, the score and the six click areas, and the game's two
// timers. Its handlers route clicks and ticks to the rules and the two dialogs.
#pragma once

#include <optional>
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
  // Fits the window to the work area where windows can be placed (else asks
  // the desktop to maximise it), then lays it out for its size.
  void ApplyLayout();
  // Chooses the zoom and the layout for the window's size (ChooseView), fills
  // it with the backdrop and places the panel and its controls; an open
  // dialog keeps its place beside the panel.
  void LayOut();
  void TileBackground();
  void DrawMainBackground();

  void FormShow();
  void FormResize();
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
  // pause; N, S and F1 are the new game, the top ten and the help; F11 turns
  // fullscreen on and off.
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
  void PlacePanel(bool clamp);
  void SwitchLayout(bool compact);
  void ToggleFullScreen();

  bool laidOut_ = false;
  bool compact_ = false;
  TWindowState beforeFullScreen_ = wsNormal;
  // The work area's size the window covered at start-up: at that size the
  // layout follows the start-up rule (ChooseView).
  std::optional<TPoint> startSize_;
  bool cutReported_ = false;
  // Whether a level has drawn the gauge: until then its slot is background.
  bool gaugeDrawn_ = false;
};

extern TFGlowny* FGlowny;

// The built-in pictures the main window decodes for its first frame (its show
// event and the working bitmaps), in the order it decodes them: the program
// has them decoded ahead while the display opens.
extern const std::vector<std::string> FirstFramePictures;

// What a window of width × height screen pixels shows: every game pixel a
// Zoom × Zoom block, and the full or the compact layout.
struct TView {
  int Zoom;
  bool Compact;
  bool operator==(const TView&) const = default;
};

// The zoom is the largest k from 1 to 4 (or the fixed one) for which the
// layout fits the window divided by k; the desktop's own scale plays no part.
// For the work area the window covers at start-up (workArea), the layout is
// the start-up rule's: compact exactly when the area at that zoom is 800 wide,
// else full; k is 1 where neither fits. For any other size the full layout is
// preferred where it fits, else the compact one; at k = 1 (or the fixed
// zoom) the compact one where neither fits.
TView ChooseView(int width, int height, std::optional<int> fixedZoom, bool workArea);
// Whether the view's layout fits a window of width × height screen pixels.
bool ViewFits(const TView& view, int width, int height);
