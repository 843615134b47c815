/*
 * Runs the help window: each menu label or arrow key turns to a page through ShowHelpPage, which
 * paints that page's stored picture over the whole window, disables the label of the page shown
 * and keeps its number in page_ for the arrow keys. The window is centred each time it appears and
 * is shown modally only when it is not visible already.
 */
#include "ui/PomocU.h"

#include "draw/Rysowanie.h"
#include "draw/Zasoby.h"

TFPomoc* FPomoc = nullptr;

namespace {

// Picture names by page: page N loads entry N - 1, so IsPage must hold before any lookup.
constexpr const char* PagePictures[] = {"OProgramie", "OGrze", "OAutorze"};

bool IsPage(int page) {
  return page >= 1 && page <= 3;
}

}  // namespace

TFPomoc::TFPomoc() {
  SetClientSize(HelpWidth, HelpHeight);
  ImPomoc.SetBounds(0, 0, HelpWidth, HelpHeight);
  Place(LOProgramie, HelpProgram);
  Place(LOGrze, HelpGame);
  Place(LOAutorze, HelpAuthor);
  Place(LZamknij, HelpClose);
  OnShow = [this] { FormShow(); };
  OnKeyDown = [this](TKeyCode key) { FormKeyDown(key); };
  LOProgramie.OnClick = [this] { LOProgramieClick(); };
  LOGrze.OnClick = [this] { LOGrzeClick(); };
  LOAutorze.OnClick = [this] { LOAutorzeClick(); };
  LZamknij.OnClick = [this] { LZamknijClick(); };
}

TFPomoc::~TFPomoc() = default;

void TFPomoc::ShowHelpPage(int page) {
  if (IsPage(page)) {
    DrawHelpPage(page);
    LOProgramie.SetEnabled(page != 1);
    LOGrze.SetEnabled(page != 2);
    LOAutorze.SetEnabled(page != 3);
    page_ = page;
  }
  if (!Visible()) ShowModal();
}

void TFPomoc::DrawHelpPage(int page) {
  TBitmap picture(HelpWidth, HelpHeight);
  LoadJpegPicture(PagePictures[page - 1], picture);
  ImPomoc.Canvas().Draw(0, 0, picture);
}

void TFPomoc::FormShow() {
  CenterOnScreen();
}

void TFPomoc::FormKeyDown(TKeyCode key) {
  // page_ only ever holds 1 to 3, so the arrow keys never ask for a page that ShowHelpPage would
  // ignore.
  if (key == vkLeft && page_ > 1) ShowHelpPage(page_ - 1);
  if (key == vkRight && page_ < 3) ShowHelpPage(page_ + 1);
  if (key == vkEscape) LZamknijClick();
}

void TFPomoc::LOProgramieClick() {
  ShowHelpPage(1);
}

void TFPomoc::LOGrzeClick() {
  ShowHelpPage(2);
}

void TFPomoc::LOAutorzeClick() {
  ShowHelpPage(3);
}

void TFPomoc::LZamknijClick() {
  Close();
}
