#include <QFile>
#include <QFontDatabase>
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "Art.h"

namespace art {

void PaintShader(QImage& img, const QRect& area, const Shader& shader, int samples) {
  const QRect clipped = area.intersected(img.rect());
  const double step = 1.0 / samples;
  for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
    for (int x = clipped.left(); x <= clipped.right(); ++x) {
      double r = 0, g = 0, b = 0;
      int hits = 0;
      for (int j = 0; j < samples; ++j) {
        for (int i = 0; i < samples; ++i) {
          const auto c = shader(x + (i + 0.5) * step, y + (j + 0.5) * step);
          if (!c) continue;
          r += c->redF();
          g += c->greenF();
          b += c->blueF();
          ++hits;
        }
      }
      if (hits == 0) continue;
      const double cover = double(hits) / (samples * samples);
      const QColor under = img.pixelColor(x, y);
      const QColor over = QColor::fromRgbF(r / hits, g / hits, b / hits);
      img.setPixelColor(x, y, Mix(under, over, cover));
    }
  }
}

QColor Mix(const QColor& a, const QColor& b, double t) {
  t = std::clamp(t, 0.0, 1.0);
  return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t,
                          a.greenF() + (b.greenF() - a.greenF()) * t,
                          a.blueF() + (b.blueF() - a.blueF()) * t);
}

QColor Ramp(const std::vector<std::pair<double, QColor>>& stops, double t) {
  if (t <= stops.front().first) return stops.front().second;
  for (std::size_t i = 1; i < stops.size(); ++i) {
    if (t <= stops[i].first) {
      const auto& [t0, c0] = stops[i - 1];
      const auto& [t1, c1] = stops[i];
      return Mix(c0, c1, (t - t0) / (t1 - t0));
    }
  }
  return stops.back().second;
}

QColor Scale(const QColor& c, double factor) {
  return QColor::fromRgbF(std::clamp(c.redF() * factor, 0.0, 1.0),
                          std::clamp(c.greenF() * factor, 0.0, 1.0),
                          std::clamp(c.blueF() * factor, 0.0, 1.0));
}

QColor Water(double w) {
  static const std::vector<std::pair<double, QColor>> stops = {{0.0, QColor(196, 246, 255)},
                                                               {0.3, QColor(110, 214, 240)},
                                                               {0.65, QColor(34, 150, 190)},
                                                               {1.0, QColor(8, 92, 112)}};
  return Ramp(stops, w);
}

void DrawEmptyCell(QImage& img, int x, int y) {
  for (int j = 0; j < 45; ++j) {
    for (int i = 0; i < 45; ++i) {
      QColor c = kField;
      const bool edge = i == 0 || i == 44 || j == 0 || j == 44;
      const bool outline = !edge && (i == 1 || i == 43 || j == 1 || j == 43);
      if (edge) {
        c = kCellGroove;
      } else if (outline) {
        c = kCellOutline;
      } else if (i == 2 || j == 2) {
        c = QColor(228, 228, 228);  // a faint bevel: the tile looks raised
      } else if (i == 42 || j == 42) {
        c = QColor(208, 208, 208);
      }
      if (img.rect().contains(x + i, y + j)) img.setPixelColor(x + i, y + j, c);
    }
  }
}

void DrawCellField(QPainter& p, const QRect& area, QPoint origin) {
  QImage field(area.size(), QImage::Format_RGB32);
  const int startX = origin.x() - ((origin.x() - area.left()) / 44 + 1) * 44;
  const int startY = origin.y() - ((origin.y() - area.top()) / 44 + 1) * 44;
  for (int y = startY; y < area.bottom() + 1; y += 44)
    for (int x = startX; x < area.right() + 1; x += 44)
      DrawEmptyCell(field, x - area.left(), y - area.top());
  p.drawImage(area.topLeft(), field);
}

namespace {

bool AddFont(const char* file) {
  for (const char* dir :
       {"/usr/share/fonts/opentype/comic-neue/", "/usr/share/fonts/truetype/comic-neue/"}) {
    for (const char* ext : {".otf", ".ttf"}) {
      const QString path = QString(dir) + file + ext;
      if (QFile::exists(path) && QFontDatabase::addApplicationFont(path) >= 0) return true;
    }
  }
  return false;
}

}  // namespace

void LoadFonts() {
  static bool loaded = false;
  if (loaded) return;
  if (!AddFont("ComicNeue-Regular") || !AddFont("ComicNeue-Bold")) {
    std::fprintf(stderr, "artgen: Comic Neue not found (Debian package fonts-comic-neue)\n");
    std::exit(1);
  }
  loaded = true;
}

QFont Comic(double pixelSize, bool bold) {
  LoadFonts();
  QFont f("Comic Neue");
  f.setPixelSize(int(std::lround(pixelSize)));
  f.setBold(bold);
  f.setHintingPreference(QFont::PreferNoHinting);
  f.setStyleStrategy(QFont::PreferAntialias);
  return f;
}

void DrawLettering(QPainter& p, QPointF baseline, const QFont& font, const QString& text,
                   const QColor& top, const QColor& bottom, double outline, QPointF shadowOffset) {
  QPainterPath path;
  path.addText(baseline, font, text);
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath shadow = path.translated(shadowOffset);
  p.setPen(QPen(QColor(0, 0, 0, 110), outline * 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(QColor(0, 0, 0, 110));
  p.drawPath(shadow);
  p.setPen(QPen(QColor(24, 18, 10), outline * 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  p.drawPath(path);
  const QRectF box = path.boundingRect();
  QLinearGradient fill(box.topLeft(), box.bottomLeft());
  fill.setColorAt(0, top);
  fill.setColorAt(1, bottom);
  p.setPen(Qt::NoPen);
  p.setBrush(fill);
  p.drawPath(path);
  p.restore();
}

void DrawLetteringCentred(QPainter& p, const QRectF& box, const QFont& font, const QString& text,
                          const QColor& top, const QColor& bottom, double outline) {
  QPainterPath probe;
  probe.addText(0, 0, font, text);
  const QRectF ink = probe.boundingRect();
  const QPointF base(box.center().x() - ink.center().x(), box.center().y() - ink.center().y());
  DrawLettering(p, base, font, text, top, bottom, outline);
}

double TileNoise(int x, int y, int period, unsigned seed) {
  x = ((x % period) + period) % period;
  y = ((y % period) + period) % period;
  unsigned h = unsigned(x) * 374761393u + unsigned(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return (h & 0xFFFFFF) / double(0x1000000);
}

void DrawMetalFrame(QPainter& p, const QRectF& outer, double width, double radius) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath ring;
  ring.addRoundedRect(outer, radius, radius);
  QPainterPath hole;
  const QRectF inner = outer.adjusted(width, width, -width, -width);
  hole.addRoundedRect(inner, std::max(0.0, radius - width), std::max(0.0, radius - width));
  ring = ring.subtracted(hole);
  QLinearGradient g(outer.topLeft(), outer.bottomRight());
  g.setColorAt(0, QColor(132, 138, 148));
  g.setColorAt(0.45, QColor(84, 89, 98));
  g.setColorAt(0.55, QColor(102, 107, 116));
  g.setColorAt(1, QColor(44, 47, 53));
  p.fillPath(ring, g);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(196, 200, 208), 1.0));
  p.drawRoundedRect(outer.adjusted(1, 1, -1, -1), radius - 1, radius - 1);
  p.setPen(QPen(QColor(16, 18, 22), 1.0));
  p.drawRoundedRect(outer.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
  p.setPen(QPen(QColor(20, 22, 26), 1.2));
  p.drawRoundedRect(inner.adjusted(-0.5, -0.5, 0.5, 0.5), std::max(0.0, radius - width),
                    std::max(0.0, radius - width));
  p.restore();
}

void DrawRivet(QPainter& p, QPointF centre, double radius) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  QRadialGradient g(centre - QPointF(radius * 0.35, radius * 0.35), radius * 1.3);
  g.setColorAt(0, QColor(236, 238, 242));
  g.setColorAt(0.5, QColor(150, 155, 164));
  g.setColorAt(1, QColor(60, 63, 70));
  p.setBrush(g);
  p.setPen(QPen(QColor(24, 26, 30), 0.8));
  p.drawEllipse(centre, radius, radius);
  p.restore();
}

void DrawBullet(QPainter& p, QPointF centre, double radius) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 0, 90));
  p.drawEllipse(centre + QPointF(1.2, 1.4), radius, radius);
  QRadialGradient g(centre - QPointF(radius * 0.35, radius * 0.4), radius * 1.25);
  g.setColorAt(0, QColor(214, 236, 255));
  g.setColorAt(0.35, QColor(92, 160, 240));
  g.setColorAt(0.8, QColor(30, 78, 190));
  g.setColorAt(1, QColor(16, 40, 110));
  p.setBrush(g);
  p.setPen(QPen(QColor(10, 22, 60), 1.0));
  p.drawEllipse(centre, radius, radius);
  p.restore();
}

void DrawSlatePanel(QPainter& p, const QRectF& rect, double radius) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(14, 18, 28), 1.0));
  p.setBrush(kSlate);
  p.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(110, 132, 168), 1.0));
  p.drawRoundedRect(rect.adjusted(1.5, 1.5, -1.5, -1.5), radius - 1, radius - 1);
  p.restore();
}

void DrawTitleBar(QPainter& p, const QRectF& bar, double textSize) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient g(bar.topLeft(), bar.bottomLeft());
  g.setColorAt(0, QColor(70, 96, 150));
  g.setColorAt(0.5, QColor(34, 52, 96));
  g.setColorAt(1, QColor(20, 30, 58));
  p.setPen(QPen(QColor(8, 12, 24), 1.0));
  p.setBrush(g);
  p.drawRoundedRect(bar.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
  p.setPen(QPen(QColor(130, 156, 210), 1.0));
  p.drawLine(QPointF(bar.left() + 4, bar.top() + 1.5), QPointF(bar.right() - 4, bar.top() + 1.5));
  const QFont f = Comic(textSize, true);
  QPainterPath probe;
  probe.addText(0, 0, f, "RURMISTRZ V");
  const double base = bar.center().y() - probe.boundingRect().center().y();
  DrawLettering(p, QPointF(bar.left() + 14, base), f, "RURMISTRZ V", QColor(255, 246, 160),
                QColor(246, 180, 30), 1.8, QPointF(1.2, 1.4));
  p.restore();
}

namespace {

QPainterPath Leaf(double length, double width) {
  QPainterPath leaf;
  leaf.moveTo(0, 0);
  leaf.cubicTo(length * 0.3, -width, length * 0.75, -width * 0.8, length, 0);
  leaf.cubicTo(length * 0.75, width * 0.8, length * 0.3, width, 0, 0);
  return leaf;
}

}  // namespace

void DrawLeafOrnament(QPainter& p, QPointF corner, bool mirrored, double scale) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.translate(corner);
  if (mirrored) p.scale(-1, 1);
  p.scale(scale, scale);
  struct Spray {
    double angle, length, width, along;
  };
  // Leaves fan out from the corner along both edges.
  const Spray leaves[] = {{-8, 44, 9, 0},  {12, 38, 8, 0},  {32, 34, 8, 0},
                          {52, 38, 8, 0},  {74, 44, 9, 0},  {-2, 26, 6, 30},
                          {80, 26, 6, 30}, {26, 22, 5, 14}, {60, 22, 5, 14}};
  for (const Spray& s : leaves) {
    p.save();
    const double rad = s.angle * M_PI / 180.0;
    p.translate(std::cos(rad) * s.along * 0.3, std::sin(rad) * s.along * 0.3);
    p.rotate(s.angle);
    const QPainterPath leaf = Leaf(s.length, s.width);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 80));
    p.drawPath(leaf.translated(1.5, 2));
    QLinearGradient g(0, -s.width, 0, s.width);
    g.setColorAt(0, QColor(250, 252, 255));
    g.setColorAt(0.45, QColor(196, 202, 212));
    g.setColorAt(0.55, QColor(150, 156, 168));
    g.setColorAt(1, QColor(96, 102, 114));
    p.setBrush(g);
    p.setPen(QPen(QColor(40, 44, 52), 0.9));
    p.drawPath(leaf);
    p.setPen(QPen(QColor(90, 96, 108), 0.8));
    p.drawLine(QPointF(2, 0), QPointF(s.length * 0.85, 0));
    for (int v = 1; v <= 3; ++v) {
      const double x = s.length * v / 4.5;
      p.drawLine(QPointF(x, 0), QPointF(x + s.length * 0.12, -s.width * 0.45));
      p.drawLine(QPointF(x, 0), QPointF(x + s.length * 0.12, s.width * 0.45));
    }
    p.restore();
  }
  DrawRivet(p, QPointF(4, 4), 5);
  p.restore();
}

}  // namespace art
