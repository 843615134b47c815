// The program's icon: a grinning cartoon face in a plumber's cap.
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>

#include "Art.h"

namespace art {

namespace {

// The face is designed on a 128-unit square.
constexpr double kDesign = 128;

// Outlines keep at least this much of a pixel at the small sizes, where the
// design's own widths would fade into the fill.
constexpr double kThinnestLine = 0.9;

}  // namespace

QImage IconFace(int size) {
  // Drawn four times larger and scaled down, which antialiases more evenly than
  // drawing at the final size.
  const int big = 4 * size;
  QImage canvas(big, big, QImage::Format_ARGB32_Premultiplied);
  canvas.fill(Qt::transparent);
  QPainter p(&canvas);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(big / kDesign, big / kDesign);
  const double unitsPerPixel = kDesign / size;
  auto line = [&](double width) {
    return size < kIconSize ? std::max(width, kThinnestLine * unitsPerPixel) : width;
  };

  // Face.
  const QPointF c(64, 70);
  DrawShadedDisc(
      p, c, 54,
      RadialShade(
          c - QPointF(18, 22), 70,
          {{0, QColor(255, 246, 170)}, {0.55, QColor(255, 206, 40)}, {1, QColor(214, 128, 0)}}),
      QPen(QColor(70, 36, 0), line(5)));

  // Cap: a blue dome with a peak.
  QPainterPath cap;
  cap.moveTo(14, 52);
  cap.cubicTo(16, 6, 112, 6, 114, 52);
  cap.closeSubpath();
  QLinearGradient blue(0, 10, 0, 52);
  blue.setColorAt(0, QColor(110, 170, 255));
  blue.setColorAt(1, QColor(20, 60, 170));
  p.setBrush(blue);
  p.setPen(QPen(QColor(8, 20, 60), line(5)));
  p.drawPath(cap);
  p.setBrush(QColor(16, 44, 130));
  p.drawRoundedRect(QRectF(8, 46, 112, 13), 6, 6);

  // Eyes looking a little to the side, and raised brows.
  for (double ex : {46.0, 82.0}) {
    p.setBrush(Qt::white);
    p.setPen(QPen(QColor(40, 20, 0), 4));
    p.drawEllipse(QPointF(ex, 72), 11, 13);
    p.setBrush(QColor(20, 20, 30));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(ex + 3, 74), 5.5, 6.5);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(ex + 1, 71), 2, 2);
  }

  // The grin: a wide open mouth full of teeth.
  QPainterPath mouth;
  mouth.moveTo(28, 90);
  mouth.cubicTo(40, 96, 88, 96, 100, 90);
  mouth.cubicTo(96, 122, 32, 122, 28, 90);
  mouth.closeSubpath();
  p.setBrush(QColor(120, 10, 20));
  p.setPen(QPen(QColor(60, 10, 0), 5));
  p.drawPath(mouth);
  p.save();
  p.setClipPath(mouth);
  p.setBrush(Qt::white);
  p.setPen(Qt::NoPen);
  p.drawRect(QRectF(20, 86, 90, 14));
  p.setPen(QPen(QColor(150, 150, 150), 2));
  for (double x = 40; x < 96; x += 12) p.drawLine(QPointF(x, 88), QPointF(x, 100));
  p.restore();
  p.end();

  return canvas.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
      .convertToFormat(QImage::Format_ARGB32);
}

}  // namespace art
