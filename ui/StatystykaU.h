// The statistics dialog: one picture with text drawn on it, in four views (top
// ten, game over with the nickname entry, level complete with the way on, about
// the program), always shown modally and dragged by its background.
#pragma once

#include "platform/Forms.h"
#include "rules/Plansza.h"
#include "rules/Uklad.h"

class TFStatystyka : public TForm {
 public:
  TFStatystyka();
  ~TFStatystyka() override;

  TImage ImStatystyka{this};
  TLabel LCloseStatystyka{this};
  TPanel PPseudoGracza{this};
  TImage ImPseudoGracza{&PPseudoGracza};
  TEdit EPseudoGracza{&PPseudoGracza};
  TLabel LPseudoGracza{&PPseudoGracza};
  TPanel PNastepnyPoziom{this};
  TImage Image1{&PNastepnyPoziom};
  TLabel LNastepnyPoziom{&PNastepnyPoziom};

  // Draws the view, which StatsMode then names, and shows the dialog modally;
  // returns when it closes. Asked for while already open (the level ended under
  // a view opened from the main window), it turns the open dialog into the new
  // view and waits for it to close.
  void ShowStatsDialog(TStatsMode view);
  // Enters the typed nickname with the banked score into the top ten, writes
  // the file and closes the dialog (ending the program when it is closing).
  void SaveNickname();

  void FormShow();
  // Enter and Space go on to the next level in the level-complete view; Escape
  // is the close label in the other views. The nickname box keeps its keys.
  void FormKeyDown(TKeyCode key);
  void EPseudoGraczaKeyPress(char32_t& key);
  void LPseudoGraczaClick();
  void LCloseStatystykaClick();
  void LNastepnyPoziomClick();
  void ImStatystykaMouseDown(TMouseButton button, int x, int y);
  void ImStatystykaMouseMove(int x, int y);
  void ImStatystykaMouseUp(TMouseButton button, int x, int y);
  // The panel of the main window moved by (dx, dy): an open dialog moves with it.
  void FollowPanel(int dx, int dy);

 private:
  void CreateControls();
  void ConnectEvents();
  void DrawStatsBackground();
  void DrawView();
  void BeginTexts(const char* title, TSpot at);
  void DrawRanking();
  void DrawGameOver(bool qualifies);
  void DrawLevelDone();
  void DrawAbout();
  void FocusNameBox();
  void ReopenInPlace();
  // Places the dialog, wholly inside the main window where it is hosted.
  void MoveInside(int left, int top);

  bool dragging_ = false;
  bool reopening_ = false;
  TPoint dragFrom_;
  TPoint dragStart_;
};

extern TFStatystyka* FStatystyka;
// The view the dialog shows, or showed last.
extern TStatsMode StatsMode;
