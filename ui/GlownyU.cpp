/*
 * Lays out and runs the main window. ChooseView picks a zoom and a full or compact layout for a
 * window size, and LayOut applies it by switching the layout, placing the panel and keeping open
 * dialogs beside it. The constructor wires the controls' events and fills GameOutputs, the table
 * through which the rules draw, play sounds and drive the two timers. FormShow starts the game:
 * PrepareMainWindow lays out and draws first, and only then are the settings and players loaded.
 * Key, mouse and timer handlers forward to rule functions such as NewGame, BoardPress and
 * CountdownStep.
 */
#include "ui/GlownyU.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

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

// One control and its place in both layouts, walked by PlaceControls.
struct TPlacement {
  TControl* Control;
  TPlace Place;
};

// The largest zoom ChooseView tries when no zoom is fixed.
constexpr int MostZoom = 4;

// Compares a size in game pixels with the compact or the full panel; both width and height must
// reach it.
bool Holds(double width, double height, bool compact) {
  return compact ? width >= CompactWidth && height >= CompactHeight
                 : width >= FullWidth && height >= FullHeight;
}

// The start-up rule: compact exactly at 800 game pixels wide.
TView WorkAreaView(int width, int zoom) {
  // The comparison is exact, so 1600 screen pixels at zoom 2 give 800 and are compact only when
  // that equals CompactWidth; 1601 would not be.
  const bool compact = double(width) / zoom == CompactWidth;
  return {zoom, compact};
}

// In the start-up work area only the start-up rule's layout is tried at this zoom. Any other size
// tries the full layout first, then the compact one.
std::optional<TView> FittingView(int width, int height, int zoom, bool workArea) {
  if (workArea) {
    const TView view = WorkAreaView(width, zoom);
    if (ViewFits(view, width, height)) return view;
    return std::nullopt;
  }
  for (const bool compact : {false, true})
    if (Holds(double(width) / zoom, double(height) / zoom, compact)) return TView{zoom, compact};
  return std::nullopt;
}

}  // namespace

bool ViewFits(const TView& view, int width, int height) {
  return Holds(double(width) / view.Zoom, double(height) / view.Zoom, view.Compact);
}

// A fixed zoom is kept even when nothing fits. The window then gets the start-up rule's layout or
// the compact one, and is cut.
TView ChooseView(int width, int height, std::optional<int> fixedZoom, bool workArea) {
  if (fixedZoom) {
    if (auto view = FittingView(width, height, *fixedZoom, workArea)) return *view;
    return workArea ? WorkAreaView(width, *fixedZoom) : TView{*fixedZoom, true};
  }
  // Zooms are tried from MostZoom down, so the first one that fits is the largest.
  for (int k = MostZoom; k >= 1; --k)
    if (auto view = FittingView(width, height, k, workArea)) return *view;
  return workArea ? WorkAreaView(width, 1) : TView{1, true};
}

TFGlowny::TFGlowny() {
  // Both timers stay off until the rules turn them on through SetCountdownTimer and SetWaterTimer.
  TCzas.SetEnabled(false);
  TWoda.SetEnabled(false);
  TWoda.SetInterval(WaterStartMs);
  TCzas.SetInterval(CountdownTickMs);
  // Controls must exist before their events are connected and before the game outputs point at
  // them.
  CreateControls();
  ConnectEvents();
  ConnectGameOutputs();
}

TFGlowny::~TFGlowny() = default;

void TFGlowny::CreateControls() {
  // Every control starts at the origin; PlaceControls gives it its place once the layout is known.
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
  PWynik.SetBounds(0, 0, ScoreWidth, ScoreHeight);
  PWynik.Hide();
  ImWynik.SetBounds(0, 0, ScoreWidth, ScoreHeight);
  PKolejne.SetBounds(0, 0, QueueWidth, QueueHeight);
  ImKolejne.SetBounds(0, 0, QueueWidth, QueueHeight);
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
  OnResize = [this] { FormResize(); };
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
  // Wrapped so that SwitchLayout knows when the gauge holds something worth carrying over.
  GameOutputs.DrawGaugeEmpty = [this] {
    gaugeDrawn_ = true;
    ::DrawGaugeEmpty();
  };
  GameOutputs.DrawGaugeStep = ::DrawGaugeStep;
  GameOutputs.DrawQueue = ::DrawQueue;
  GameOutputs.PlayGameSound = ::PlayGameSound;
  GameOutputs.ShowStatsDialog = [](TStatsMode view) { FStatystyka->ShowStatsDialog(view); };
  GameOutputs.SetCountdownTimer = [this](bool enabled) { TCzas.SetEnabled(enabled); };
  GameOutputs.SetWaterTimer = [this](bool enabled) { TWoda.SetEnabled(enabled); };
  GameOutputs.SetNewGameLabel = [this](bool enabled) { LNowaGra.SetEnabled(enabled); };
  // ProcessMessages, Wait and WaitForEvents let the rules run the event loop inside their own
  // steps.
  GameOutputs.ProcessMessages = [] { Application.ProcessMessages(); };
  GameOutputs.Wait = [](std::int32_t ms) { Sleep(ms); };
  GameOutputs.ShowCursor = ::ShowCursor;
  GameOutputs.HideCursor = ::HideCursor;
  GameOutputs.ShowPausePanel = ::ShowPausePanel;
  GameOutputs.HoldTimers = [this](bool held) { HoldTimers(held); };
  // WaitForEvents handles one message and returns false once the application is terminating, so a
  // waiting loop can stop.
  GameOutputs.WaitForEvents = [] {
    Application.HandleMessage();
    return !Application.Terminated();
  };
  // Called after every entry is set.
  CheckGameOutputs();
}

void TFGlowny::PrepareMainWindow() {
  // The layout comes first, because DrawMainBackground draws according to the layout it chose.
  ApplyLayout();
  TileBackground();
  DrawMainBackground();
  DrawEmptyBoard();
  DrawQueuePanel();
  LoadAssets();
  // A --seed value gives the same boards on every run; without it the generator is seeded by
  // Randomize.
  if (StartOptions.Seed)
    RandSeed(*StartOptions.Seed);
  else
    Randomize();
}

bool TFGlowny::CompactLayout() const {
  return compact_;
}

void TFGlowny::ApplyLayout() {
  const TRect area = GetWorkArea();
  SetBounds(area.Left, area.Top, area.Width(), area.Height());
  // startSize_ is only recorded where the window can be placed. On a desktop that maximises it
  // instead, startSize_ stays empty and the start-up rule is never used.
  if (CanPlaceWindows())
    startSize_ = TPoint{Width(), Height()};
  else
    SetWindowState(wsMaximized);
  // The compact panel at zoom 1, unless the work area is smaller still.
  SetMinimumSize(std::min(CompactWidth, Width()), std::min(CompactHeight, Height()));
  LayOut();
}

void TFGlowny::LayOut() {
  // The start-up rule applies only while the window still has exactly the size it was given from
  // the work area.
  const bool workArea = startSize_ && startSize_->X == Width() && startSize_->Y == Height();
  const TView view = ChooseView(Width(), Height(), StartOptions.Scale, workArea);
  const bool forcedAndCut = StartOptions.Scale && !ViewFits(view, Width(), Height());
  // A forced zoom that cuts the game is reported once per run, however often the window is
  // resized.
  if (forcedAndCut && !cutReported_) {
    cutReported_ = true;
    std::fprintf(stderr, "%s\n",
                 ErrorLine("przy --scale " + IntToStr(view.Zoom) +
                           " gra nie mieści się w oknie i jest przycięta")
                     .c_str());
  }
  // The old panel position lets the statistics dialog move by the same offset as the panel.
  const TPoint panelWas{PTlo.Left(), PTlo.Top()};
  Application.SetZoom(view.Zoom);
  ImTloBig.SetBounds(0, 0, ClientWidth(), ClientHeight());
  // The first layout always switches, so the controls get their places even when the layout stays
  // full.
  if (!laidOut_ || view.Compact != compact_) SwitchLayout(view.Compact);
  // Only the start-up work area, when not cut by a forced zoom, keeps a negative offset for the
  // panel.
  PlacePanel(!workArea || forcedAndCut);
  if (laidOut_) FStatystyka->FollowPanel(PTlo.Left() - panelWas.X, PTlo.Top() - panelWas.Y);
  if (laidOut_ && FPomoc->Visible()) FPomoc->CenterOnScreen();
  laidOut_ = true;
}

// The panel centred; a window too small for it shows it from its top-left
// corner, except at start-up, where the work area's rule stands.
void TFGlowny::PlacePanel(bool clamp) {
  const int panelWidth = compact_ ? CompactWidth : FullWidth;
  const int panelHeight = compact_ ? CompactHeight : FullHeight;
  PTlo.SetWidth(panelWidth);
  PTlo.SetHeight(panelHeight);
  // For example, a client width of 1000 and a panel 800 wide give left 100; a client width of 700
  // gives −50, which clamping raises to 0.
  int left = Round((ClientWidth() - panelWidth) / 2.0);
  int top = Round((ClientHeight() - panelHeight) / 2.0) + (compact_ ? CompactExtraTop : 0);
  if (clamp) left = std::max(left, 0), top = std::max(top, 0);
  PTlo.SetLeft(left);
  PTlo.SetTop(top);
}

// A change of layout in a level keeps the gauge and the score as they stand;
// before the first level the gauge's slot is the new layout's background.
void TFGlowny::SwitchLayout(bool compact) {
  // On the first layout nothing has been drawn yet, so only the controls are placed.
  const bool redraw = laidOut_;
  TBitmap gauge;
  // The gauge is copied out before DrawMainBackground paints over its slot, then put back.
  if (redraw && gaugeDrawn_) TakeGauge(gauge);
  const int shiftWas = LayoutShiftX;
  compact_ = compact;
  PlaceControls(compact);
  if (!redraw) return;
  DrawMainBackground();
  if (gaugeDrawn_) PutGauge(gauge);
  // The score panel moves by the change in LayoutShiftX, so a shown score keeps its place on the
  // new background.
  PWynik.SetLeft(PWynik.Left() + shiftWas - LayoutShiftX);
}

void TFGlowny::FormResize() {
  // Resizes before the first layout are ignored; ApplyLayout performs that layout itself.
  if (laidOut_) LayOut();
}

void TFGlowny::ToggleFullScreen() {
  if (WindowState() == wsFullScreen) return SetWindowState(beforeFullScreen_);
  // Only the maximised state is remembered. Any other state, minimised included, comes back as
  // normal.
  beforeFullScreen_ = WindowState() == wsMaximized ? wsMaximized : wsNormal;
  SetWindowState(wsFullScreen);
}

void TFGlowny::PlaceControls(bool compact) {
  // LayoutShiftX and LayoutShiftY are set before the controls move, and SwitchLayout reads the old
  // value to shift the score panel.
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
    // NoLeft leaves the control's left as it is and sets only its top.
    if (left != NoLeft) control->SetLeft(left);
    control->SetTop(compact ? place.CompactTop : place.FullTop);
  }
}

// The tile repeated from the corner over the whole backdrop. A bitmap brush
// does it in one fill, so the backdrop is never a window-sized picture.
void TFGlowny::TileBackground() {
  TBitmap tile(BackdropTileSize, BackdropTileSize);
  LoadJpegPicture("TloBig", tile);
  TCanvas& canvas = ImTloBig.Canvas();
  // The brush points at the local tile, so it is cleared before the tile goes out of scope.
  canvas.Brush.Bitmap = &tile;
  canvas.FillRect(Rect(0, 0, ImTloBig.Width(), ImTloBig.Height()));
  canvas.Brush.Bitmap = nullptr;
}

void TFGlowny::DrawMainBackground() {
  TBitmap background(FullWidth, FullHeight);
  LoadJpegPicture("TloRurmistrz", background);
  if (CompactLayout()) {
    // The compact panel shows a shifted part of the same full-size picture.
    ImTlo.Canvas().Draw(-CompactPictureShiftX, -CompactPictureShiftY, background);
  } else {
    ImTlo.Canvas().Draw(0, 0, background);
  }
}

void TFGlowny::FormShow() {
  PrepareMainWindow();
  StartDirectory = GetCurrentDir();
  ResetSettings();
  Game.BankedScore = 0;
  // Every session starts from a zero score; the running score begins at the banked one.
  Game.RunningScore = Game.BankedScore;
  // A damaged settings file must not keep the top ten from loading.
  RunGuarded(LoadSettings);
  // Each load is guarded separately, so a failure in one does not stop the other.
  RunGuarded(LoadPlayers);
}

// A close request always ends the program: a failed save of the settings is
// reported, and the close goes on (the top ten is not touched here).
void TFGlowny::FormClose() {
  RunGuarded(SaveSettings);
}

void TFGlowny::FormDestroy() {
  FreeAssets();
}

void TFGlowny::LNowaGraClick() {
  NewGame();
}

void TFGlowny::LStatystykaClick() {
  FStatystyka->ShowStatsDialog(smRanking);
}

void TFGlowny::LAboutClick() {
  FStatystyka->ShowStatsDialog(smAbout);
}

void TFGlowny::LPomocClick() {
  FPomoc->ShowHelpPage(1);
}

void TFGlowny::LMinimizeClick() {
  Application.Minimize();
}

void TFGlowny::LCloseClick() {
  // Closing is set before RefreshPlayers and the dialog, so both see that the program is closing.
  // Without a nickname to ask for, the program ends at once.
  Game.Closing = true;
  RefreshPlayers();
  if (CloseAsksForNickname()) {
    FStatystyka->ShowStatsDialog(smGameOver);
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
      // While paused, Space resumes the game; otherwise it presses the cursor's cell.
      return Game.Paused ? ResumeGame() : PressCursorCell();
    case vkReturn:
      return PressCursorCell();
    case 'P':
    case vkPause:
      return TogglePause();
    case 'N':
      // The key follows the label's enabled state, so it is locked whenever the rules lock the
      // click.
      if (LNowaGra.Enabled()) LNowaGraClick();
      return;
    case 'S':
      return LStatystykaClick();
    case 'M':  // kept in the settings file by the close request, as the rest
      SoundOn = SoundOn == sndOn ? sndOff : sndOn;
      return;
    case vkF1:
      return LPomocClick();
    case vkF11:
      return ToggleFullScreen();
    default:
      return;
  }
}

void TFGlowny::HoldTimers(bool held) {
  // Both timers are held or released together, so neither can tick while the other is held.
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
