/*
 * Runs the statistics dialog. ShowStatsDialog sets the shared StatsMode, rereads the players,
 * repaints the background picture and lets DrawView draw one view's texts over it, each view
 * showing or hiding the nickname and next-level panels. The dialog then waits modally, or is
 * reopened in place when it is open already. Labels, keys and the nickname box end it by saving
 * the nickname, going on to the next level or closing, and they terminate the application instead
 * when the game is closing. Dragging the background moves the dialog, and every move is clamped
 * inside the main window.
 */
#include "ui/StatystykaU.h"

#include <algorithm>
#include <string>

#include "draw/Rysowanie.h"
#include "draw/Zasoby.h"
#include "platform/Application.h"
#include "platform/System.h"
#include "rules/Plansza.h"
#include "runtime/Runtime.h"
#include "store/Gracze.h"
#include "ui/GlownyU.h"

TFStatystyka* FStatystyka = nullptr;
TStatsMode StatsMode = smRanking;

namespace {

// A picture stored with the form: drawn once, unscaled, from its top-left corner.
void DrawPanelPicture(TImage& image, const char* name) {
  TBitmap picture(StatsPanelPictureWidth, StatsPanelPictureHeight);
  LoadJpegPicture(name, picture);
  image.Canvas().Draw(0, 0, picture);
}

struct TTextLine {
  int Y;
  std::string Text;
};

}  // namespace

TFStatystyka::TFStatystyka() {
  SetClientSize(StatsWidth, StatsHeight);
  CreateControls();
  ConnectEvents();
}

TFStatystyka::~TFStatystyka() = default;

void TFStatystyka::CreateControls() {
  ImStatystyka.SetBounds(0, 0, StatsWidth, StatsHeight);
  Place(LCloseStatystyka, StatsClose);
  Place(PPseudoGracza, StatsNamePanel);
  PPseudoGracza.Hide();
  ImPseudoGracza.SetBounds(0, 0, StatsNamePanel.Width, StatsNamePanel.Height);
  Place(EPseudoGracza, StatsNameBox);
  EPseudoGracza.SetMaxLength(12);
  Place(LPseudoGracza, StatsNameOk);
  LPseudoGracza.SetHandCursor(false);
  Place(PNastepnyPoziom, StatsNextPanel);
  Image1.SetBounds(0, 0, StatsNextPanel.Width, StatsNextPanel.Height);
  Place(LNastepnyPoziom, StatsNextLabel);
  // The panel pictures are painted only here; ShowStatsDialog repaints only the dialog's own
  // background.
  DrawPanelPicture(ImPseudoGracza, "PanelPseudo");
  DrawPanelPicture(Image1, "PanelNastepny");
}

void TFStatystyka::ConnectEvents() {
  OnShow = [this] { FormShow(); };
  OnKeyDown = [this](TKeyCode key) { FormKeyDown(key); };
  EPseudoGracza.OnKeyPress = [this](char32_t& key) { EPseudoGraczaKeyPress(key); };
  LPseudoGracza.OnClick = [this] { LPseudoGraczaClick(); };
  LCloseStatystyka.OnClick = [this] { LCloseStatystykaClick(); };
  LNastepnyPoziom.OnClick = [this] { LNastepnyPoziomClick(); };
  ImStatystyka.OnMouseDown = [this](TMouseButton button, int x, int y) {
    ImStatystykaMouseDown(button, x, y);
  };
  ImStatystyka.OnMouseMove = [this](int x, int y) { ImStatystykaMouseMove(x, y); };
  ImStatystyka.OnMouseUp = [this](TMouseButton button, int x, int y) {
    ImStatystykaMouseUp(button, x, y);
  };
}

void TFStatystyka::ShowStatsDialog(TStatsMode view) {
  StatsMode = view;
  // Another copy of the game may have saved into the top ten since it was read.
  RefreshPlayers();
  RunGuarded(ReportPlayersFailure);
  DrawStatsBackground();
  // The nickname panel is hidden before each view, and only a qualifying game-over view shows it
  // again.
  PPseudoGracza.Hide();
  DrawView();
  // ShowModal cannot run on a form that is already shown, so a visible dialog goes through
  // ReopenInPlace instead.
  if (Visible()) {
    ReopenInPlace();
  } else {
    ShowModal();
  }
}

// A shown form cannot be shown modally again, and the caller must not go on
// before the player is done with the new view: hide the dialog and show it
// modally anew where it stands. The modal showing under it ends with it.
void TFStatystyka::ReopenInPlace() {
  // Tells FormShow to keep the dialog where it stands instead of placing it against the main
  // window's panel.
  reopening_ = true;
  Hide();
  ShowModal();
  reopening_ = false;
}

void TFStatystyka::DrawStatsBackground() {
  TBitmap background(StatsWidth, StatsHeight);
  LoadJpegPicture("Statystyka", background);
  ImStatystyka.Canvas().Draw(0, 0, background);
}

void TFStatystyka::DrawView() {
  switch (StatsMode) {
    case smRanking:
      DrawRanking();
      break;
    case smGameOver:
      // Qualifies decides from the banked score whether the game-over view offers the nickname
      // entry.
      DrawGameOver(Qualifies(Game.BankedScore));
      break;
    case smLevelDone:
      DrawLevelDone();
      break;
    default:
      DrawAbout();
      break;
  }
}

void TFStatystyka::BeginTexts(const char* title, TSpot at) {
  TCanvas& canvas = ImStatystyka.Canvas();
  // Titles are drawn bold yellow on a clear brush, so the background picture shows between the
  // letters; the texts drawn after keep the yellow, non-bold font.
  canvas.Font.Color = clYellow;
  canvas.Font.Bold = true;
  canvas.Brush.Style = bsClear;
  canvas.TextOut(at.X, at.Y, title);
  canvas.Font.Bold = false;
}

void TFStatystyka::DrawRanking() {
  BeginTexts("Statystyka", StatsRankingTitle);
  TCanvas& canvas = ImStatystyka.Canvas();
  // A file not written by the game may hold fewer than ten entries.
  const int shown = std::min<int>(10, std::min<int>(PlayerCount, int(PlayerList.size()) - 1));
  // Rows start at index 1, so size - 1 is the number of entries read; for example, PlayerCount 10
  // with seven list items shows six rows, and no count shows more than ten. The score is
  // right-aligned so that its text ends at StatsScoreRight.
  for (int i = 1; i <= shown; ++i) {
    const int y = StatsRowTop + StatsRowPitch * i;
    const std::string score = IntToStr(PlayerList[i].Score);
    canvas.TextOut(StatsRowLeft, y, EntryName(PlayerList[i]));
    canvas.TextOut(StatsScoreRight - canvas.TextWidth(score), y, score);
  }
  PNastepnyPoziom.Hide();
}

void TFStatystyka::DrawGameOver(bool qualifies) {
  static const TTextLine qualifying[] = {
      {60, "Twój wynik jest bardzo wysoki"},    {80, "i kwalifikuje Cię do wpisania"},
      {100, "na listę dziesięciu najlepszych"}, {120, " graczy. Gratulacje."},
      {150, "Podaj imię, pod którym chcesz"},   {170, "być uwieczniony na liście graczy."},
  };
  static const TTextLine notQualifying[] = {
      {60, "Twój wynik niestety nie"},          {80, "kwalifikuje Cię do wpisania"},
      {100, "na listę dziesięciu najlepszych"}, {120, " graczy. Sorry."},
      {150, "Możesz spróbować jeszcze raz"},    {170, " - życzę Ci sukcesu."},
  };
  BeginTexts("Koniec gry", StatsTitle);
  for (const TTextLine& line : qualifies ? qualifying : notQualifying) {
    ImStatystyka.Canvas().TextOut(50, line.Y, line.Text);
  }
  if (qualifies) {
    PPseudoGracza.Show();
    PlayGameSound(gsKoniecGry);
  } else {
    PPseudoGracza.Hide();
  }
  PNastepnyPoziom.Hide();
}

void TFStatystyka::DrawLevelDone() {
  BeginTexts("Gratulacje", StatsTitle);
  TCanvas& canvas = ImStatystyka.Canvas();
  const TTextLine lines[] = {
      {50, "Za Tobą kolejny poziom"},
      {70, "Długość rury: " + IntToStr(Game.PipeLength)},
      {90, "Ilość pominiętych: " + IntToStr(Game.SkippedCount)},
      {110, "Ilość nadpisanych: " + IntToStr(Game.OverwrittenCount)},
  };
  for (const TTextLine& line : lines) canvas.TextOut(50, line.Y, line.Text);
  canvas.Font.Bold = true;
  canvas.TextOut(50, 130, "Aktualny stan: " + IntToStr(Game.RunningScore) + " pkt.");
  canvas.Font.Bold = false;
  canvas.TextOut(50, 160, "Kliknij poniżej, by przejść");
  canvas.TextOut(50, 180, "do następnego poziomu");
  // Showing this panel also switches FormKeyDown to the level-complete keys.
  PNastepnyPoziom.Show();
}

void TFStatystyka::DrawAbout() {
  static const TTextLine lines[] = {
      {70, "\"Rurmistrz v\" - ver. 1.0"},     {90, "Autor: Zespół Rurmistrza"},
      {110, "e-mail: rurmistrz@example.org"}, {130, "https://rurmistrz.example.org"},
      {160, "Autor życzy przyjemnej zabawy"}, {190, "                    Z poważaniem"},
  };
  BeginTexts("O programie", StatsTitle);
  for (const TTextLine& line : lines) ImStatystyka.Canvas().TextOut(40, line.Y, line.Text);
  PPseudoGracza.Hide();
  PNastepnyPoziom.Hide();
}

void TFStatystyka::FocusNameBox() {
  if (PPseudoGracza.Visible()) EPseudoGracza.SetFocus();
}

void TFStatystyka::SaveNickname() {
  EnterNickname(EPseudoGracza.Text());
  // With Game.Closing set, saving the nickname is the last step before the program ends.
  if (Game.Closing) Application.Terminate();
  Close();
}

void TFStatystyka::FormShow() {
  // A fresh showing places the dialog at a fixed offset from the main window's panel, clamped
  // inside the main window.
  if (!reopening_)
    MoveInside(FGlowny->PTlo.Left() + StatsDialogAt.X, FGlowny->PTlo.Top() + StatsDialogAt.Y);
  reopening_ = false;
  // A drag left unfinished when the dialog closed must not move it on the next showing.
  dragging_ = false;
  FocusNameBox();
}

// No single key ends a run: Escape leaves the level-complete view alone.
void TFStatystyka::FormKeyDown(TKeyCode key) {
  // The next-level panel is visible only in the level-complete view, so its visibility tells the
  // views apart.
  const bool levelDone = PNastepnyPoziom.Visible();
  if (levelDone && (key == vkReturn || key == vkSpace)) LNastepnyPoziomClick();
  if (!levelDone && key == vkEscape) LCloseStatystykaClick();
}

void TFStatystyka::EPseudoGraczaKeyPress(char32_t& key) {
  if (key == 27) {  // Escape: the close label, as in the dialog's other views
    key = 0;
    return LCloseStatystykaClick();
  }
  if (key != 13) return;
  // An empty nickname is refused with a beep, and the box stays open for typing.
  if (EPseudoGracza.Text().empty()) {
    MessageBeep();
    return;
  }
  key = 0;
  SaveNickname();
}

void TFStatystyka::LPseudoGraczaClick() {
  SaveNickname();
}

void TFStatystyka::LCloseStatystykaClick() {
  // While the game is closing, closing the dialog skips StatsDialogClosed and ends the
  // application.
  if (Game.Closing) {
    Close();
    Application.Terminate();
    return;
  }
  StatsDialogClosed(StatsMode);
  Close();
}

void TFStatystyka::LNastepnyPoziomClick() {
  NextLevel();
  Close();
}

// The pointer is followed by the events' own positions, in the main window's
// pixels: where the pointer is by the time an event is handled may be further on.
void TFStatystyka::ImStatystykaMouseDown(TMouseButton, int x, int y) {
  dragging_ = true;
  // Press point and dialog corner are both kept in the main window's pixels; for example, Left 100
  // and x 20 give dragFrom_.X 120 and dragStart_.X 100.
  dragFrom_ = {Left() + x, Top() + y};
  dragStart_ = {Left(), Top()};
}

// The dialog follows the pointer's offset since the press, so that no step
// depends on where an earlier one left it.
void TFStatystyka::ImStatystykaMouseMove(int x, int y) {
  if (!dragging_) return;
  const TPoint now{Left() + x, Top() + y};
  // Continuing the example: a move with Left 100 and x 30 gives now.X 130 and left 110; the next
  // one, with Left 110 and x 25, gives 135 and left 115.
  MoveInside(dragStart_.X + now.X - dragFrom_.X, dragStart_.Y + now.Y - dragFrom_.Y);
}

void TFStatystyka::FollowPanel(int dx, int dy) {
  // A hidden dialog ignores the panel's move, since FormShow places it anew when it is shown.
  if (Visible()) MoveInside(Left() + dx, Top() + dy);
}

void TFStatystyka::MoveInside(int left, int top) {
  const TForm* host = Host();
  if (host) {
    // Clamps to the range 0 to host width minus dialog width; with host 640, dialog 300 and left
    // 400, left becomes 340. A dialog wider than the host ends at 0.
    left = std::max(0, std::min(left, host->ClientWidth() - Width()));
    top = std::max(0, std::min(top, host->ClientHeight() - Height()));
  }
  SetLeft(left);
  SetTop(top);
}

void TFStatystyka::ImStatystykaMouseUp(TMouseButton, int, int) {
  dragging_ = false;
}
