#include "ui/GlownyU.h"

#include <algorithm>
#include <cmath>

#include "draw/Rysowanie.h"
#include "draw/Zasoby.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/System.h"
#include "rules/Plansza.h"
#include "runtime/Runtime.h"
#include "store/Gracze.h"
#include "store/Ustawienia.h"
#include "ui/Parametry.h"
#include "ui/PomocU.h"
#include "ui/StatystykaU.h"

TFGlowny* FGlowny = nullptr;

const std::vector<std::string> FirstFramePictures = {
    "TloBig",     "TloRurmistrz", "Plansza",     "Kolejne",       "Elementy",
    "Zaznaczone", "Wskaznik",     "TloWskaznik", "WylewkiZalane", "Cyfry"};

namespace {

constexpr int TileSize = 100;

struct TPlacement {
  TControl* Control;
  TPlace Place;
};

constexpr int MostZoomOnTop = 4;

// Whether a work area of width × height game pixels (not always whole) holds
// the layout that ApplyLayout picks for it.
bool HoldsLayout(double width, double height) {
  if (width == CompactWidth) return height >= CompactHeight;
  return width >= FullWidth && height >= FullHeight;
}

}  // namespace

int ChooseScale(int width, int height, double desktopScale) {
  const int desktop = std::max(1, int(std::lround(desktopScale)));
  for (int k = MostZoomOnTop; k > 1; --k) {
    const double scale = desktop * k;
    if (HoldsLayout(width / scale, height / scale)) return desktop * k;
  }
  return desktop;
}

TFGlowny::TFGlowny() {
  TCzas.SetEnabled(false);
  TWoda.SetEnabled(false);
  TWoda.SetInterval(1000);
  CreateControls();
  ConnectEvents();
  ConnectGameOutputs();
}

TFGlowny::~TFGlowny() = default;

void TFGlowny::CreateControls() {
  ImTlo.SetBounds(0, 0, FullWidth, FullHeight);
  LClose.SetBounds(0, 0, CaptionButtonSize, CaptionButtonSize);
  LClose.SetHint("Zamknij");
  LMinimize.SetBounds(0, 0, CaptionButtonSize, CaptionButtonSize);
  LMinimize.SetHint("Minimalizuj");
  LPomoc.SetBounds(0, 0, CaptionButtonSize, CaptionButtonSize);
  LPomoc.SetHint("Pomoc");
  LNowaGra.SetBounds(0, 0, MenuEntryWidth, MenuEntryHeight);
  LStatystyka.SetBounds(0, 0, MenuEntryWidth, MenuEntryHeight);
  LAbout.SetBounds(0, 0, MenuEntryWidth, MenuEntryHeight);
  PWynik.SetBounds(0, 0, 125, 37);
  PWynik.Hide();
  ImWynik.SetBounds(0, 0, 125, 37);
  PKolejne.SetBounds(0, 0, 110, 115);
  ImKolejne.SetBounds(0, 0, 110, 115);
  PPlansza.SetBounds(0, 0, BoardWidth, BoardHeight);
  ImPlansza.SetBounds(0, 0, BoardWidth, BoardHeight);
  ShKursorRamka.Hide();
  ShKursor.Hide();
  PPauza.SetBounds(0, 0, BoardWidth, BoardHeight);
  PPauza.Hide();
  ImPauza.SetBounds(0, 0, BoardWidth, BoardHeight);
}

void TFGlowny::ConnectEvents() {
  OnShow = [this] { FormShow(); };
  OnClose = [this] { FormClose(); };
  OnDestroy = [this] { FormDestroy(); };
  LNowaGra.OnClick = [this] { LNowaGraClick(); };
  LStatystyka.OnClick = [this] { LStatystykaClick(); };
  LAbout.OnClick = [this] { LAboutClick(); };
  LPomoc.OnClick = [this] { LPomocClick(); };
  LMinimize.OnClick = [this] { LMinimizeClick(); };
  LClose.OnClick = [this] { LCloseClick(); };
  ImPlansza.OnMouseDown = [this](TMouseButton button, int x, int y) {
    ImPlanszaMouseDown(button, x, y);
  };
  ImPauza.OnMouseDown = [this](TMouseButton button, int x, int y) {
    ImPauzaMouseDown(button, x, y);
  };
  OnKeyDown = [this](TKeyCode key) { FormKeyDown(key); };
  TCzas.OnTimer = [this] { TCzasTimer(); };
  TWoda.OnTimer = [this] { TWodaTimer(); };
}

// The rules see the rest of the program only through this table.
void TFGlowny::ConnectGameOutputs() {
  ::ImPlansza = &ImPlansza;
  ::ImTlo = &ImTlo;
  ::PWynik = &PWynik;
  ::ImWynik = &ImWynik;
  ::ImKolejne = &ImKolejne;
  ::ShKursorRamka = &ShKursorRamka;
  ::ShKursor = &ShKursor;
  ::PPauza = &PPauza;
  ::ImPauza = &ImPauza;

  GameOutputs.DrawEmptyBoard = ::DrawEmptyBoard;
  GameOutputs.DrawPiece = ::DrawPiece;
  GameOutputs.DrawFixedPiece = ::DrawFixedPiece;
  GameOutputs.DrawFlooded = ::DrawFlooded;
  GameOutputs.FrameCellRed = ::FrameCellRed;
  GameOutputs.AnimateWater = ::AnimateWater;
  GameOutputs.ShowScore = ::ShowScore;
  GameOutputs.DrawGaugeEmpty = ::DrawGaugeEmpty;
  GameOutputs.DrawGaugeStep = ::DrawGaugeStep;
  GameOutputs.DrawQueue = ::DrawQueue;
  GameOutputs.PlayGameSound = ::PlayGameSound;
  GameOutputs.ShowStatsDialog = [] { FStatystyka->ShowStatsDialog(); };
  GameOutputs.SetCountdownTimer = [this](bool enabled) { TCzas.SetEnabled(enabled); };
  GameOutputs.SetWaterTimer = [this](bool enabled) { TWoda.SetEnabled(enabled); };
  GameOutputs.SetNewGameLabel = [this](bool enabled) { LNowaGra.SetEnabled(enabled); };
  GameOutputs.ProcessMessages = [] { Application.ProcessMessages(); };
  GameOutputs.Wait = [](std::int32_t ms) { Sleep(ms); };
  GameOutputs.ShowCursor = ::ShowCursor;
  GameOutputs.HideCursor = ::HideCursor;
  GameOutputs.ShowPausePanel = ::ShowPausePanel;
  GameOutputs.HoldTimers = [this](bool held) { HoldTimers(held); };
  GameOutputs.WaitForEvents = [] {
    Application.HandleMessage();
    return !Application.Terminated();
  };
  CheckGameOutputs();
}

void TFGlowny::PrepareMainWindow() {
  ApplyLayout();
  TileBackground();
  DrawMainBackground();
  DrawEmptyBoard();
  DrawQueuePanel();
  LoadAssets();
  CellPitch = BoardPitch;
  if (StartOptions.Seed)
    RandSeed(*StartOptions.Seed);
  else
    Randomize();
}

bool TFGlowny::CompactLayout() const {
  return Width() == CompactWidth;
}

void TFGlowny::ApplyLayout() {
  const TRect area = GetWorkArea();
  SetBounds(area.Left, area.Top, area.Width(), area.Height());
  ImTloBig.SetBounds(0, 0, Width(), Height());
  const bool compact = CompactLayout();
  const int panelWidth = compact ? CompactWidth : FullWidth;
  const int panelHeight = compact ? CompactHeight : FullHeight;
  PTlo.SetWidth(panelWidth);
  PTlo.SetHeight(panelHeight);
  PTlo.SetLeft(Round((Width() - panelWidth) / 2.0));
  PTlo.SetTop(Round((Height() - panelHeight) / 2.0) + (compact ? CompactExtraTop : 0));
  PlaceControls(compact);
}

void TFGlowny::PlaceControls(bool compact) {
  LayoutShiftX = compact ? CompactShiftX : 0;
  LayoutShiftY = compact ? CompactShiftY : 0;
  const TPlacement placements[] = {
      {&LClose, PlaceClose},     {&LMinimize, PlaceMinimize},     {&LPomoc, PlaceHelp},
      {&LNowaGra, PlaceNewGame}, {&LStatystyka, PlaceStatistics}, {&LAbout, PlaceAbout},
      {&PWynik, PlaceScore},     {&PPlansza, PlaceBoard},         {&PKolejne, PlaceQueue},
      {&PPauza, PlaceBoard},
  };
  for (const auto& [control, place] : placements) {
    const int left = compact ? place.CompactLeft : place.FullLeft;
    if (left != NoLeft) control->SetLeft(left);
    control->SetTop(compact ? place.CompactTop : place.FullTop);
  }
  BoardOriginX = 1;
  BoardOriginY = 1;
}

// The tile repeated from the corner over the whole backdrop. A bitmap brush
// does it in one fill, so the backdrop is never a window-sized picture.
void TFGlowny::TileBackground() {
  TBitmap tile(TileSize, TileSize);
  LoadJpegPicture("TloBig", tile);
  TCanvas& canvas = ImTloBig.Canvas();
  canvas.Brush.Bitmap = &tile;
  canvas.FillRect(Rect(0, 0, ImTloBig.Width(), ImTloBig.Height()));
  canvas.Brush.Bitmap = nullptr;
}

void TFGlowny::DrawMainBackground() {
  TBitmap background(FullWidth, FullHeight);
  LoadJpegPicture("TloRurmistrz", background);
  if (CompactLayout()) {
    ImTlo.Canvas().Draw(-CompactPictureShiftX, -CompactPictureShiftY, background);
  } else {
    ImTlo.Canvas().Draw(0, 0, background);
  }
}

void TFGlowny::FormShow() {
  PrepareMainWindow();
  StartDirectory = GetCurrentDir();
  Game.CountdownTick = 2000;
  ScoringMode = scAllPenalties;
  SoundOn = sndOn;
  TCzas.SetInterval(Game.CountdownTick);
  WaterStepDelay = 50;
  Game.BankedScore = 0;
  Game.RunningScore = Game.BankedScore;
  // A damaged settings file must not keep the top ten from loading.
  RunGuarded(LoadSettings);
  RunGuarded(LoadPlayers);
}

void TFGlowny::FormClose() {
  SaveSettings();
}

void TFGlowny::FormDestroy() {
  FreeAssets();
}

void TFGlowny::LNowaGraClick() {
  NewGame();
}

void TFGlowny::LStatystykaClick() {
  Game.StatsMode = smRanking;
  FStatystyka->ShowStatsDialog();
}

void TFGlowny::LAboutClick() {
  Game.StatsMode = smAbout;
  FStatystyka->ShowStatsDialog();
}

void TFGlowny::LPomocClick() {
  FPomoc->ShowHelpPage(1);
}

void TFGlowny::LMinimizeClick() {
  Application.Minimize();
}

void TFGlowny::LCloseClick() {
  Game.Closing = true;
  RefreshPlayers();
  if (Game.GameActive && Qualifies(Game.BankedScore)) {
    Game.StatsMode = smGameOver;
    FStatystyka->ShowStatsDialog();
  } else {
    Application.Terminate();
  }
}

void TFGlowny::ImPlanszaMouseDown(TMouseButton, int x, int y) {
  BoardPress(x, y);
}

void TFGlowny::ImPauzaMouseDown(TMouseButton, int, int) {
  ResumeGame();
}

void TFGlowny::FormKeyDown(TKeyCode key) {
  switch (key) {
    case vkLeft:
      return MoveCursor(dirLeft);
    case vkRight:
      return MoveCursor(dirRight);
    case vkUp:
      return MoveCursor(dirUp);
    case vkDown:
      return MoveCursor(dirDown);
    case vkSpace:
      return Game.Paused ? ResumeGame() : PressCursorCell();
    case vkReturn:
      return PressCursorCell();
    case 'P':
    case vkPause:
      return TogglePause();
    case 'N':
      if (LNowaGra.Enabled()) LNowaGraClick();
      return;
    case 'S':
      return LStatystykaClick();
    case 'M':  // kept in the settings file by the close request, as the rest
      SoundOn = SoundOn == sndOn ? sndOff : sndOn;
      return;
    case vkF1:
      return LPomocClick();
    default:
      return;
  }
}

void TFGlowny::HoldTimers(bool held) {
  for (TTimer* timer : {&TCzas, &TWoda}) {
    if (held)
      timer->Suspend();
    else
      timer->Resume();
  }
}

void TFGlowny::TCzasTimer() {
  CountdownStep();
}

void TFGlowny::TWodaTimer() {
  StartWater();
}
