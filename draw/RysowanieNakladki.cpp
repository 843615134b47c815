// The layers over the board: the keyboard's cursor and the pause panel. Both lie
// above the board picture and never draw into it.
#include "draw/Rysowanie.h"
#include "draw/Zasoby.h"

TShape* ShKursorRamka = nullptr;
TShape* ShKursor = nullptr;
TPanel* PPauza = nullptr;
TImage* ImPauza = nullptr;

namespace {

// A dark outline round an orange ring: it stands out on the light board, on the
// grey pieces, on the water and on a red frame alike.
constexpr TColor kCursorOutline = clBlack;
constexpr TColor kCursorRing = RGBColor(255, 140, 0);
constexpr int kCursorRingWidth = 3;

constexpr int kTileSize = BackdropTileSize;
constexpr int kBoxHeight = 120;
constexpr int kBoxTopEdge = 8;  // rows of the dialog's top frame above its close button
constexpr int kTitlePixelSize = 22;

void DrawCentredText(TCanvas& canvas, int y, const std::string& text) {
  canvas.TextOut((canvas.Width() - canvas.TextWidth(text)) / 2, y, text);
}

// The backdrop's texture, and in the middle a box cut from the statistics
// dialog's frame (its top edge over its bottom part, leaving out the close
// button) with the word in the dialogs' yellow.
void DrawPausePanel() {
  TCanvas& canvas = ImPauza->Canvas();
  TBitmap tile(kTileSize, kTileSize);
  LoadJpegPicture("TloBig", tile);
  canvas.Brush.Bitmap = &tile;
  canvas.FillRect(Rect(0, 0, ImPauza->Width(), ImPauza->Height()));
  canvas.Brush.Bitmap = nullptr;

  TBitmap dialog(StatsWidth, StatsHeight);
  LoadJpegPicture("Statystyka", dialog);
  const int x = (ImPauza->Width() - StatsWidth) / 2;
  const int y = (ImPauza->Height() - kBoxHeight) / 2;
  canvas.CopyRect(Rect(x, y, x + StatsWidth, y + kBoxHeight), dialog.Canvas(),
                  Rect(0, StatsHeight - kBoxHeight, StatsWidth, StatsHeight));
  canvas.CopyRect(Rect(x, y, x + StatsWidth, y + kBoxTopEdge), dialog.Canvas(),
                  Rect(0, 0, StatsWidth, kBoxTopEdge));

  canvas.Brush.Style = bsClear;
  canvas.Font.Color = clYellow;
  canvas.Font.Bold = true;
  canvas.Font.PixelSize = kTitlePixelSize;
  DrawCentredText(canvas, y + 28, "Pauza");
  canvas.Font.Bold = false;
  canvas.Font.PixelSize = TFont{}.PixelSize;
  DrawCentredText(canvas, y + 72, "P, spacja lub kliknięcie: gramy dalej");
}

}  // namespace

void ShowCursor(int c, int r) {
  const TPoint p = CellCorner(c, r);
  ShKursorRamka->SetPen(kCursorOutline, 1);
  ShKursorRamka->SetBounds(p.X, p.Y, CellSize, CellSize);
  ShKursor->SetPen(kCursorRing, kCursorRingWidth);
  ShKursor->SetBounds(p.X + 1, p.Y + 1, CellSize - 2, CellSize - 2);
  ShKursorRamka->Show();
  ShKursor->Show();
}

void HideCursor() {
  ShKursorRamka->Hide();
  ShKursor->Hide();
}

void ShowPausePanel(bool shown) {
  if (shown) DrawPausePanel();
  PPauza->SetVisible(shown);
}
