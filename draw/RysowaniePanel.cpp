// The side panel: the score counter, the countdown gauge and the queue panel.
#include <algorithm>
#include <charconv>

#include "draw/Rysowanie.h"
#include "draw/Zasoby.h"

namespace {

constexpr int kDigitWidth = DigitWidth;
constexpr int kDigitHeight = DigitHeight;
constexpr int kScoreStripWidth = ScoreStripWidth;
constexpr int kScoreStripLeft = ScoreStripLeft;

// The gauge's slot is in full-layout coordinates; every use subtracts LayoutShiftX and
// LayoutShiftY so the gauge lands in the right place in the compact layout too.
constexpr int kGaugeLeft = GaugeSlot.Left;
constexpr int kGaugeTop = GaugeSlot.Top;
constexpr int kGaugeBottom = GaugeSlot.Bottom;  // one past the lowest row
constexpr int kGaugeWidth = GaugeWidth;
constexpr int kGaugeCellHeight = GaugeStepHeight;
static_assert(GaugeTicks * GaugeStepHeight == GaugeHeight, "the last tick fills the gauge");

constexpr int kPieceSize = CellSize;

// Green and yellow have seven rows in the band picture, stretched to eight.
TRect GaugeBandFor(int tick) {
  // Ticks 1..12 take the lowest band, ticks 13..24 the middle one and any later tick the top one;
  // tick 20, for example, copies rows 9..15 of GaugeBands.
  if (tick <= 12) return Rect(0, 17, 6, 24);
  if (tick <= 24) return Rect(0, 9, 6, 16);
  return Rect(0, 0, 6, 8);
}

void DrawQueueSlot(TPieceCode piece, TSpot slot) {
  if (piece < 1 || piece > 15) return;  // an empty queue shows the bare squares
  // Pieces 1..15 sit left to right in PieceSheet, so piece 4 starts at x = 3 * kPieceSize. A slot
  // is drawn over without being cleared, so only DrawQueuePanel's repaint removes a piece that has
  // left it.
  const int left = kPieceSize * (piece - 1);
  PieceScratch->Canvas().CopyRect(Rect(0, 0, kPieceSize, kPieceSize), PieceSheet->Canvas(),
                                  Rect(left, 0, left + kPieceSize, kPieceSize));
  ImKolejne->Canvas().Draw(slot.X, slot.Y, *PieceScratch);
}

}  // namespace

void ShowScore(std::int32_t value) {
  char text[12];
  // Negative values show as 0. Twelve characters hold any int32 in decimal, and written.ptr marks
  // the digit count: 305 gives n = 3.
  const auto written = std::to_chars(text, text + sizeof text, std::max(value, 0));
  const int n = int(written.ptr - text);

  TBitmap digits(kDigitWidth * n, kDigitHeight);
  PWynik->SetWidth(kDigitWidth * n);
  // Integer division truncates toward zero, as the layout's centring expects
  // also for numbers wider than the strip.
  PWynik->SetLeft((kScoreStripWidth - kDigitWidth * n) / 2 - LayoutShiftX + kScoreStripLeft);
  // Each character picks its column in DigitSheet: '5' copies x = 5 * kDigitWidth into slot i.
  for (int i = 0; i < n; ++i) {
    const int d = text[i] - '0';
    digits.Canvas().CopyRect(Rect(kDigitWidth * i, 0, kDigitWidth * (i + 1), kDigitHeight),
                             DigitSheet->Canvas(),
                             Rect(kDigitWidth * d, 0, kDigitWidth * (d + 1), kDigitHeight));
  }
  ImWynik->Canvas().Draw(0, 0, digits);
  if (!PWynik->Visible()) PWynik->Show();
}

void DrawGaugeEmpty() {
  ImTlo->Canvas().Draw(kGaugeLeft - LayoutShiftX, kGaugeTop - LayoutShiftY, *GaugeBack);
}

void DrawGaugeStep(std::int32_t tick) {
  if (tick < 1 || tick > GaugeTicks) return;
  const int left = kGaugeLeft - LayoutShiftX;
  // Tick 1 fills the lowest cell and each later tick fills one cell higher, so tick 3 ends two
  // cell heights above the slot's bottom. The static_assert keeps the last tick at the slot's top.
  const int bottom = kGaugeBottom - LayoutShiftY - kGaugeCellHeight * (tick - 1);
  ImTlo->Canvas().CopyRect(Rect(left, bottom - kGaugeCellHeight, left + kGaugeWidth, bottom),
                           GaugeBands->Canvas(), GaugeBandFor(tick));
}

// Call this before the layout shifts change and PutGauge after they change; each uses the shifts
// in force at its call, and that difference is what moves the picture.
void TakeGauge(TBitmap& into) {
  const int left = kGaugeLeft - LayoutShiftX, top = kGaugeTop - LayoutShiftY;
  const int height = kGaugeBottom - kGaugeTop;
  into.SetSize(kGaugeWidth, height);
  into.Canvas().CopyRect(Rect(0, 0, kGaugeWidth, height), ImTlo->Canvas(),
                         Rect(left, top, left + kGaugeWidth, top + height));
}

void PutGauge(const TBitmap& gauge) {
  ImTlo->Canvas().Draw(kGaugeLeft - LayoutShiftX, kGaugeTop - LayoutShiftY, gauge);
}

void DrawQueue() {
  DrawQueueSlot(Game.Queue.NextLeft, QueueNextLeft);
  DrawQueueSlot(Game.Queue.NextRight, QueueNextRight);
  DrawQueueSlot(Game.Queue.Current, QueueCurrent);
}

void DrawQueuePanel() {
  TBitmap panel(QueueWidth, QueueHeight);
  LoadJpegPicture("Kolejne", panel);
  ImKolejne->Canvas().Draw(0, 0, panel);
}
