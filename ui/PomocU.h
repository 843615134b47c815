// The help window: three picture pages with a menu of four click areas, shown
// modally in the middle of the screen.
#pragma once

#include "platform/Forms.h"

class TFPomoc : public TForm {
 public:
  TFPomoc();
  ~TFPomoc() override;

  TImage ImPomoc{this};
  TLabel LOProgramie{this};
  TLabel LOGrze{this};
  TLabel LOAutorze{this};
  TLabel LZamknij{this};

  // Shows page 1, 2 or 3 with its own entry disabled (other numbers change
  // nothing), then shows the window modally unless it is open already.
  void ShowHelpPage(int page);
  // Paints the page's picture over the whole window.
  void DrawHelpPage(int page);

  void FormShow();
  // Left and Right turn the pages, Escape closes the window.
  void FormKeyDown(TKeyCode key);
  void LOProgramieClick();
  void LOGrzeClick();
  void LOAutorzeClick();
  void LZamknijClick();

 private:
  int page_ = 1;
};

extern TFPomoc* FPomoc;
