// The side panel's pieces: digits, gauge, queue squares; the backdrop tile; the
// two strips of the statistics dialog.
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

#include "Art.h"
#include "rules/Plansza.h"
#include "rules/Uklad.h"

namespace art {

// Ten 25 x 37 cells side by side, with digit d at x = 25d. The clip keeps each digit's outline out
// of its neighbours, and save/restore drops the clip before the next digit.
QImage DigitSheet() {
  QImage img(250, 37, QImage::Format_RGB32);
  img.fill(kSlate);
  QPainter p(&img);
  const QFont font = Comic(35, true);
  for (int d = 0; d < 10; ++d) {
    p.save();
    p.setClipRect(25 * d, 0, 25, 37);
    DrawLetteringCentred(p, QRectF(25 * d - 0.5, 0, 25, 36), font, QString::number(d),
                         QColor(255, 250, 170), QColor(250, 184, 20), 1.7);
    p.restore();
  }
  return img;
}

QImage GaugeBands() {
  // Each band runs light at its top row to dark at its bottom row.
  const QColor bands[3][2] = {{QColor(255, 120, 104), QColor(150, 10, 6)},
                              {QColor(255, 248, 150), QColor(196, 150, 0)},
                              {QColor(150, 246, 130), QColor(20, 120, 24)}};
  QImage img(6, 24, QImage::Format_RGB32);
  for (int y = 0; y < 24; ++y) {
    // Eight rows per band: rows 0..7 red, 8..15 yellow, 16..23 green.
    const auto& band = bands[y / 8];
    // Dividing by 7 makes a band's first row exactly light and its last row exactly dark.
    const QColor c = Mix(band[0], band[1], (y % 8) / 7.0);
    for (int x = 0; x < 6; ++x) {
      // a touch of roundness across the column
      const double across = 1.0 - 0.1 * std::abs(x - 2.0) / 3.0;
      img.setPixelColor(x, y, x == 0 ? Scale(c, 0.7) : Scale(c, across));
    }
  }
  return img;
}

void PaintGaugeBack(QPainter& p, QPoint at) {
  QImage img(6, 272, QImage::Format_RGB32);
  for (int y = 0; y < 272; ++y)
    for (int x = 0; x < 6; ++x) {
      QColor c(40, 50, 68);
      // Later assignments win: the top row and left column are darkest, then the lighter right
      // column, then the grid line on every eighth row.
      if (y % 8 == 0) c = QColor(32, 40, 56);  // the cells show faintly
      if (x == 5) c = QColor(50, 62, 82);
      if (x == 0 || y == 0) c = QColor(10, 12, 18);
      img.setPixelColor(x, y, c);
    }
  p.drawImage(at, img);
}

QImage GaugeBack() {
  QImage img(6, 272, QImage::Format_RGB32);
  QPainter p(&img);
  // Paints the same pixels into an image of its own, at the origin.
  PaintGaugeBack(p, QPoint(0, 0));
  return img;
}

namespace {

// An empty queue square reads as a slot waiting for a piece: a shallow well
// with a faint dashed outline. Kept light (nothing below 243) so the square
// stays white.
void DrawEmptySlot(QPainter& p, const QRect& inner) {
  // The well's shade keeps a pixel off the coloured frame, whose edge the
  // picture's compression already darkens a little.
  constexpr int kWell[] = {243, 246, 249, 252};
  // Four L-shaped lines along the top and left, at offsets 1 to 4 and lighter each step inward;
  // for a 45-pixel square the first line is 42 long.
  for (int i = 0; i < 4; ++i) {
    const QColor c(kWell[i], kWell[i], kWell[i]);
    const int at = i + 1, length = inner.width() - at - 2;
    p.fillRect(QRect(inner.left() + at, inner.top() + at, length, 1), c);
    p.fillRect(QRect(inner.left() + at, inner.top() + at, 1, length), c);
  }
  const QColor dash(243, 243, 243);
  const QRect outline = inner.adjusted(8, 8, -8, -8);
  // Dashes of 3 pixels with 3-pixel gaps on all four sides; k stops at the outline's width so no
  // dash passes the corner. The width also measures the vertical sides, so the square is assumed.
  for (int t = 0; t < outline.width(); t += 6)
    for (int k = 0; k < 3 && t + k < outline.width(); ++k) {
      p.fillRect(QRect(outline.left() + t + k, outline.top(), 1, 1), dash);
      p.fillRect(QRect(outline.left() + t + k, outline.bottom(), 1, 1), dash);
      p.fillRect(QRect(outline.left(), outline.top() + t + k, 1, 1), dash);
      p.fillRect(QRect(outline.right(), outline.top() + t + k, 1, 1), dash);
    }
}

}  // namespace

void PaintQueuePanel(QPainter& p, QPoint at) {
  p.save();
  // The slot positions become relative to at, and save/restore keeps the translation and the
  // render hint from reaching the caller.
  p.translate(at);
  // Without antialiasing every fillRect covers whole pixels.
  p.setRenderHint(QPainter::Antialiasing, false);
  p.fillRect(QRect(12, 6, 92, 1), kYellow);
  struct Slot {
    QPoint inner;
    QColor frame;
  };
  const Slot squares[] = {{{QueueNextLeft.X, QueueNextLeft.Y}, QColor(40, 200, 70)},
                          {{QueueNextRight.X, QueueNextRight.Y}, QColor(250, 240, 160)},
                          {{QueueCurrent.X, QueueCurrent.Y}, QColor(232, 30, 30)}};
  for (const Slot& s : squares) {
    const QRect inner(s.inner, QSize(CellSize, CellSize));
    // Drop shadow, softer further out.
    p.fillRect(inner.translated(4, 4).adjusted(-1, -1, 1, 1), QColor(0, 0, 0, 40));
    p.fillRect(inner.translated(3, 3).adjusted(-1, -1, 0, 0), QColor(0, 0, 0, 70));
    // A frame one pixel wide around the cell, its middle covered by the white fill on the next
    // line.
    p.fillRect(inner.adjusted(-1, -1, 1, 1), s.frame);
    p.fillRect(inner, Qt::white);
    DrawEmptySlot(p, inner);
  }
  p.restore();
}

QImage QueuePanel() {
  QImage img(QueueWidth, QueueHeight, QImage::Format_RGB32);
  img.fill(kSlate);
  QPainter p(&img);
  // The same painting as PaintQueuePanel, onto a slate image the size of the panel.
  PaintQueuePanel(p, QPoint(0, 0));
  return img;
}

QImage BackdropTile() {
  // Fine grain with a faint diagonal weave; wraps at the tile's size both ways.
  constexpr int n = BackdropTileSize;
  QImage img(n, n, QImage::Format_RGB32);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      double v = 0;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) v += TileNoise(x + dx, y + dy, n, 7);
      v /= 9;
      const double fine = TileNoise(x, y, n, 11);
      // Adding n keeps x - y non-negative, so % 4 never sees a negative operand. One diagonal is
      // raised by 3 and the other lowered by 2.
      const double weave = ((x + y) % 4 == 0 ? 3.0 : 0.0) - ((x - y + n) % 4 == 0 ? 2.0 : 0.0);
      // With both noises at 0.5 and no weave, g = 44 and the pixel is (44, 45, 48), a slight blue
      // cast.
      const int g = int(std::lround(44 + (v - 0.5) * 18 + (fine - 0.5) * 10 + weave));
      img.setPixelColor(x, y, QColor(g, g + 1, g + 4));
    }
  return img;
}

namespace {

void DarkStrip(QPainter& p, const QRectF& r) {
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(6, 8, 12), 1.0));
  QLinearGradient g =
      LinearShade(r.topLeft(), r.bottomLeft(),
                  {{0, QColor(50, 58, 74)}, {0.5, QColor(26, 31, 42)}, {1, QColor(18, 22, 30)}});
  p.setBrush(g);
  // The half-pixel inset puts the 1-pixel outline on pixel centres; the lighter inner line one
  // pixel further in reads as a bevel.
  p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
  p.setPen(QPen(QColor(96, 110, 136), 1.0));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(r.adjusted(1.5, 1.5, -1.5, -1.5), 5, 5);
}

void RoundButton(QPainter& p, QPointF c, double r, const QColor& light, const QColor& dark) {
  p.setRenderHint(QPainter::Antialiasing);
  DrawDiscShadow(p, c + QPointF(1, 1.2), r + 1.2, 100);
  // A gold disc 1.2 beyond r, then a coloured disc 1.2 inside it, leaves a gold ring 2.4 wide; the
  // highlight of the coloured disc sits toward the top left.
  DrawShadedDisc(p, c, r + 1.2,
                 LinearShade(c - QPointF(r, r), c + QPointF(r, r),
                             {{0, QColor(255, 246, 150)}, {1, QColor(190, 130, 0)}}),
                 QPen(QColor(50, 34, 0), 0.8));
  DrawShadedDisc(p, c, r - 1.2,
                 RadialShade(c - QPointF(r * 0.4, r * 0.45), r * 1.4, {{0, light}, {1, dark}}),
                 QPen(QColor(0, 0, 0, 160), 0.8));
}

}  // namespace

QImage NamePanel() {
  QImage img(StatsPanelPictureWidth, StatsPanelPictureHeight, QImage::Format_RGB32);
  img.fill(kSlate);
  QPainter p(&img);
  DarkStrip(p, QRectF(0, 0, StatsNamePanel.Width, StatsNamePanel.Height));
  // A sunk well for the edit box.
  p.setPen(QPen(QColor(8, 10, 14), 1.0));
  p.setBrush(QColor(14, 17, 24));
  p.drawRoundedRect(QRectF(6.5, 3.5, 117, 25), 3, 3);
  const QPointF c(142, 16);
  RoundButton(p, c, 8.6, QColor(150, 240, 120), QColor(20, 110, 30));
  QPainterPath tick;
  tick.moveTo(c + QPointF(-4.2, 0.2));
  tick.lineTo(c + QPointF(-1.2, 3.4));
  tick.lineTo(c + QPointF(4.4, -3.6));
  p.setBrush(Qt::NoBrush);
  // The tick is stroked twice, thick dark and then thinner white on top, so the white line gets a
  // dark outline.
  p.setPen(QPen(QColor(0, 50, 0), 3.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPath(tick);
  p.setPen(QPen(Qt::white, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPath(tick);
  return img;
}

QImage NextLevelPanel() {
  QImage img(StatsPanelPictureWidth, StatsPanelPictureHeight, QImage::Format_RGB32);
  img.fill(kSlate);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF button(1, 1, 159, 31);
  DrawRoundedShadow(p, button.translated(1, 1.2), 9, 90);
  // The stops at 0.48 and 0.52 make a sharp step across the middle, giving the button its gloss.
  QLinearGradient g = LinearShade(button.topLeft(), button.bottomLeft(),
                                  {{0, QColor(110, 170, 240)},
                                   {0.48, QColor(40, 96, 190)},
                                   {0.52, QColor(28, 76, 166)},
                                   {1, QColor(18, 48, 112)}});
  p.setBrush(g);
  p.setPen(QPen(QColor(6, 14, 40), 1.0));
  p.drawRoundedRect(button, 9, 9);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(255, 230, 90, 200), 1.0));
  p.drawRoundedRect(button.adjusted(2, 2, -2, -2), 7, 7);
  // fromUtf8 decodes the literal's non-ASCII letters.
  DrawLetteringCentred(p, QRectF(19, 8, 128, 16), Comic(15, true),
                       QString::fromUtf8("Następny poziom"), QColor(255, 250, 170),
                       QColor(250, 190, 30), 1.5);
  return img;
}

}  // namespace art
