#include "ui/PomocU.h"

#include "draw/Zasoby.h"

TFPomoc* FPomoc = nullptr;

namespace {

constexpr int PageWidth = 616;
constexpr int PageHeight = 428;
constexpr const char* PagePictures[] = {"OProgramie", "OGrze", "OAutorze"};

bool IsPage(int page) {
  return page >= 1 && page <= 3;
}

}  // namespace

TFPomoc::TFPomoc() {
  SetClientSize(PageWidth, PageHeight);
  ImPomoc.SetBounds(0, 0, PageWidth, PageHeight);
  LOProgramie.SetBounds(62, 63, 89, 17);
  LOGrze.SetBounds(61, 87, 89, 17);
  LOAutorze.SetBounds(60, 110, 89, 17);
  LZamknij.SetBounds(59, 149, 80, 17);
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
  TBitmap picture(PageWidth, PageHeight);
  LoadJpegPicture(PagePictures[page - 1], picture);
  ImPomoc.Canvas().Draw(0, 0, picture);
}

void TFPomoc::FormShow() {
  CenterOnScreen();
}

void TFPomoc::FormKeyDown(TKeyCode key) {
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
