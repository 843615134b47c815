/*
 * Shared drawing helpers for the art generator: painting a per-pixel shader with supersampling,
 * blending and ramping colours, tiling empty board cells, loading the lettering font, and drawing
 * outlined gradient text and ornaments such as metal frames, rivets, a handwheel, bullets, panels,
 * a title bar and silver leaves. Most QPainter helpers save and restore the painter and switch on
 * antialiasing, so their pen, brush and transform changes stay inside them. DrawDiscShadow,
 * DrawRoundedShadow and DrawShadedDisc do not save or restore, so they leave their pen and brush
 * set on the painter. Fonts are registered lazily by the first Comic call, and the process exits
 * if they cannot be found.
 */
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
#include "rules/Plansza.h"
#include "rules/Uklad.h"

namespace art {

// Averages samples×samples shader probes per pixel, placed at sub-pixel cell centres, and blends
// that average over the existing pixel by the fraction of probes that returned a colour. A probe
// that returns no colour counts as uncovered, which gives antialiased shape edges. A samples value
// of 0 or less takes no probe, so nothing is painted.
void PaintShader(QImage& img, const QRect& area, const Shader& shader, int samples) {
  // Clipping to the image first means area may extend past the image without any out-of-range
  // pixel access.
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
      // A pixel that no probe covered keeps its previous colour untouched.
      if (hits == 0) continue;
      // With samples 2 the probes sit at offsets 0.25 and 0.75, and if 3 of the 4 probes hit, the
      // averaged colour is laid over the old pixel at 75%.
      const double cover = double(hits) / (samples * samples);
      const QColor under = img.pixelColor(x, y);
      const QColor over = QColor::fromRgbF(r / hits, g / hits, b / hits);
      img.setPixelColor(x, y, Mix(under, over, cover));
    }
  }
}

// Linear interpolation per RGB channel, with t clamped to 0..1. The result is built with fromRgbF
// and no alpha argument, so the alpha of both inputs is dropped. For example, t 0.25 between red 0
// and red 1 gives red 0.25.
QColor Mix(const QColor& a, const QColor& b, double t) {
  t = std::clamp(t, 0.0, 1.0);
  return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t,
                          a.greenF() + (b.greenF() - a.greenF()) * t,
                          a.blueF() + (b.blueF() - a.blueF()) * t);
}

// Piecewise-linear colour lookup. stops must be non-empty and sorted by position. A t below the
// first stop returns the first colour, and a t past the last stop returns the last colour.
QColor Ramp(const std::vector<std::pair<double, QColor>>& stops, double t) {
  if (t <= stops.front().first) return stops.front().second;
  // Stop i is reached only once t exceeds stop i-1's position. So two stops at the same position
  // give a hard step, and t0 never equals t1 in the division below.
  for (std::size_t i = 1; i < stops.size(); ++i) {
    if (t <= stops[i].first) {
      const auto& [t0, c0] = stops[i - 1];
      const auto& [t1, c1] = stops[i];
      return Mix(c0, c1, (t - t0) / (t1 - t0));
    }
  }
  return stops.back().second;
}

// Multiplies each channel and clamps it to 1, so factors above 1 brighten until a channel
// saturates, and 0 gives black.
QColor Scale(const QColor& c, double factor) {
  return QColor::fromRgbF(std::clamp(c.redF() * factor, 0.0, 1.0),
                          std::clamp(c.greenF() * factor, 0.0, 1.0),
                          std::clamp(c.blueF() * factor, 0.0, 1.0));
}

// Maps a depth-like value to a blue, pale at 0 and dark at 1. For example, 0.5 lies between stops
// 0.3 and 0.65, so it mixes those two colours at (0.5-0.3)/0.35 ≈ 0.57.
QColor Water(double w) {
  static const std::vector<std::pair<double, QColor>> stops = {{0.0, QColor(196, 246, 255)},
                                                               {0.3, QColor(110, 214, 240)},
                                                               {0.65, QColor(34, 150, 190)},
                                                               {1.0, QColor(8, 92, 112)}};
  return Ramp(stops, w);
}

// Paints one CellSize square with its top-left corner at (x, y). The layers are an outer groove
// ring, an inner outline ring, then a light bevel on the top and left and a darker one on the
// bottom and right.
void DrawEmptyCell(QImage& img, int x, int y) {
  constexpr int last = CellSize - 1;
  for (int j = 0; j <= last; ++j) {
    for (int i = 0; i <= last; ++i) {
      QColor c = kField;
      const bool edge = i == 0 || i == last || j == 0 || j == last;
      // The ring at 1 and 43 and the bevels at 2 and 42 are literal indices, while the outer edge
      // follows CellSize. Because the tests run in order, a corner pixel such as (2, 42) takes the
      // light bevel.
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
      // Pixels outside the image are skipped, so cells may hang partly off any edge.
      if (img.rect().contains(x + i, y + j)) img.setPixelColor(x + i, y + j, c);
    }
  }
}

// Fills area with empty cells laid on a BoardPitch grid that passes through origin, then blits the
// result at area's top-left corner. Cells are drawn into a scratch image in area-local
// coordinates.
void DrawCellField(QPainter& p, const QRect& area, QPoint origin) {
  QImage field(area.size(), QImage::Format_RGB32);
  // The grid starts at least one pitch before area so that a partly visible first cell is drawn.
  // For example, with origin.x 100, area.left 10 and pitch 40, the term is 90/40 + 1 = 3, so the
  // start is 100 - 120 = -20, and the columns fall at -20, 20, 60 and so on, each congruent to
  // origin modulo the pitch.
  const int startX = origin.x() - ((origin.x() - area.left()) / BoardPitch + 1) * BoardPitch;
  const int startY = origin.y() - ((origin.y() - area.top()) / BoardPitch + 1) * BoardPitch;
  for (int y = startY; y < area.bottom() + 1; y += BoardPitch)
    for (int x = startX; x < area.right() + 1; x += BoardPitch)
      DrawEmptyCell(field, x - area.left(), y - area.top());
  p.drawImage(area.topLeft(), field);
}

namespace {

// Tries each directory and extension in turn and stops at the first file that exists and that the
// application font database accepts, which returns a non-negative id.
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

// Registration runs once per process because of the static flag. Both weights are required, and if
// either is missing the process prints a message and exits with status 1 instead of throwing.
void LoadFonts() {
  static bool loaded = false;
  if (loaded) return;
  if (!AddFont("ComicNeue-Regular") || !AddFont("ComicNeue-Bold")) {
    std::fprintf(stderr, "artgen: Comic Neue not found (Debian package fonts-comic-neue)\n");
    std::exit(1);
  }
  loaded = true;
}

// Builds the lettering font at a pixel size rounded to the nearest integer, so 13.5 becomes 14. It
// ensures the fonts are registered first and turns off hinting so glyph outlines scale smoothly.
QFont Comic(double pixelSize, bool bold) {
  LoadFonts();
  QFont f("Comic Neue");
  f.setPixelSize(int(std::lround(pixelSize)));
  f.setBold(bold);
  f.setHintingPreference(QFont::PreferNoHinting);
  f.setStyleStrategy(QFont::PreferAntialias);
  return f;
}

// Draws text as a path in three passes. First comes a translucent shadow, stroked and filled at
// shadowOffset. Next is a dark stroke twice the outline width. Last is a vertical gradient fill
// laid over the inner half of that stroke, so the dark edge that remains visible is outline wide.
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
  // The gradient spans the path's own bounding box, the glyph ink, so top and bottom land on the
  // tallest and lowest strokes rather than on the font's line box.
  const QRectF box = path.boundingRect();
  QLinearGradient fill = LinearShade(box.topLeft(), box.bottomLeft(), {{0, top}, {1, bottom}});
  p.setPen(Qt::NoPen);
  p.setBrush(fill);
  p.drawPath(path);
  p.restore();
}

// Lays the text out once at the origin only to measure its ink box, then moves the baseline so
// that the ink centre meets box's centre.
void DrawLetteringCentred(QPainter& p, const QRectF& box, const QFont& font, const QString& text,
                          const QColor& top, const QColor& bottom, double outline) {
  QPainterPath probe;
  probe.addText(0, 0, font, text);
  const QRectF ink = probe.boundingRect();
  // For example, with an ink centre at (40, -9) and a box centre at (100, 50), the baseline lands
  // at (60, 59).
  const QPointF base(box.center().x() - ink.center().x(), box.center().y() - ink.center().y());
  DrawLettering(p, base, font, text, top, bottom, outline);
}

// A deterministic hash noise in [0, 1) whose pattern repeats every period pixels on both axes, so
// a tile built from it joins without seams. period must be positive.
double TileNoise(int x, int y, int period, unsigned seed) {
  // The double modulo wraps negative coordinates too. For example, x -1 with period 8 gives (-1 +
  // 8) % 8 = 7.
  x = ((x % period) + period) % period;
  y = ((y % period) + period) % period;
  // Unsigned arithmetic wraps modulo 2^32 by definition, so the mixing steps never overflow into
  // undefined behaviour.
  unsigned h = unsigned(x) * 374761393u + unsigned(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  // Only the low 24 bits are kept, divided by 2^24, so the largest result is just under 1.
  return (h & 0xFFFFFF) / double(0x1000000);
}

// Fills a rounded ring of the given width using a diagonal gradient from light at the top-left to
// dark at the bottom-right, with a bright band near the middle. It then adds a light inner
// highlight line, a dark outer edge and a dark line around the hole.
void DrawMetalFrame(QPainter& p, const QRectF& outer, double width, double radius) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath ring;
  ring.addRoundedRect(outer, radius, radius);
  QPainterPath hole;
  const QRectF inner = outer.adjusted(width, width, -width, -width);
  // The hole's corner radius shrinks by the ring width, floored at 0, so the inner and outer
  // corners stay concentric.
  hole.addRoundedRect(inner, std::max(0.0, radius - width), std::max(0.0, radius - width));
  ring = ring.subtracted(hole);
  QLinearGradient g = LinearShade(outer.topLeft(), outer.bottomRight(),
                                  {{0, QColor(132, 138, 148)},
                                   {0.45, QColor(84, 89, 98)},
                                   {0.55, QColor(102, 107, 116)},
                                   {1, QColor(44, 47, 53)}});
  p.fillPath(ring, g);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(196, 200, 208), 1.0));
  p.drawRoundedRect(outer.adjusted(1, 1, -1, -1), radius - 1, radius - 1);
  p.setPen(QPen(QColor(16, 18, 22), 1.0));
  // The half-pixel inset puts a 1-pixel pen exactly on pixel centres, so the edge stays crisp
  // instead of spreading over two pixels.
  p.drawRoundedRect(outer.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
  p.setPen(QPen(QColor(20, 22, 26), 1.2));
  p.drawRoundedRect(inner.adjusted(-0.5, -0.5, 0.5, 0.5), std::max(0.0, radius - width),
                    std::max(0.0, radius - width));
  p.restore();
}

QRadialGradient RadialShade(QPointF focus, double reach, const QGradientStops& stops) {
  QRadialGradient g(focus, reach);
  for (const QGradientStop& stop : stops) g.setColorAt(stop.first, stop.second);
  return g;
}

QLinearGradient LinearShade(QPointF start, QPointF end, const QGradientStops& stops) {
  QLinearGradient g(start, end);
  for (const QGradientStop& stop : stops) g.setColorAt(stop.first, stop.second);
  return g;
}

// These shadow helpers set the pen and brush without saving or restoring them and do not switch on
// antialiasing, so they rely on the caller's painter state.
void DrawDiscShadow(QPainter& p, QPointF centre, double radius, int alpha) {
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 0, alpha));
  p.drawEllipse(centre, radius, radius);
}

void DrawRoundedShadow(QPainter& p, const QRectF& rect, double radius, int alpha) {
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 0, alpha));
  p.drawRoundedRect(rect, radius, radius);
}

// Leaves the painter's brush and pen set to shade and outline afterwards.
void DrawShadedDisc(QPainter& p, QPointF centre, double radius, const QGradient& shade,
                    const QPen& outline) {
  p.setBrush(shade);
  p.setPen(outline);
  p.drawEllipse(centre, radius, radius);
}

void DrawRivet(QPainter& p, QPointF centre, double radius) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  DrawShadedDisc(
      p, centre, radius,
      RadialShade(
          centre - QPointF(radius * 0.35, radius * 0.35), radius * 1.3,
          {{0, QColor(236, 238, 242)}, {0.5, QColor(150, 155, 164)}, {1, QColor(60, 63, 70)}}),
      QPen(QColor(24, 26, 30), 0.8));
  p.restore();
}

// Every width is scaled by k, so a wheel of radius 18 has k 2 and draws its dark spokes 4.4 wide.
// The layering goes dark spokes, red spokes, dark rim, gradient rim, then the hub, each drawn over
// the last.
void DrawHandwheel(QPainter& p, QPointF c, double radius) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  const double k = radius / 9.0;  // line widths were chosen for a 9 px wheel
  auto spokes = [&](const QPen& pen, double reach) {
    p.setPen(pen);
    for (int i = 0; i < 5; ++i) {
      // Five spokes 72° apart, the first at -90°, which points straight up because y grows
      // downwards.
      const double a = (-90 + 72 * i) * M_PI / 180;
      p.drawLine(c, c + QPointF(std::cos(a), std::sin(a)) * reach);
    }
  };
  p.setBrush(Qt::NoBrush);
  spokes(QPen(QColor(60, 0, 0), 2.2 * k, Qt::SolidLine, Qt::RoundCap), radius);
  // The narrower, slightly shorter red spokes sit on the dark ones, so the dark layer shows as an
  // edge on both sides and at the tip.
  spokes(QPen(QColor(222, 70, 56), 1.1 * k, Qt::SolidLine, Qt::RoundCap), radius - 0.5 * k);
  // The dark rim is 4k wide and the gradient rim on top of it is 2.4k, which leaves a dark band
  // 0.8k wide inside and outside.
  p.setPen(QPen(QColor(70, 4, 4), 4.0 * k));
  p.drawEllipse(c, radius, radius);
  QLinearGradient rim =
      LinearShade(c - QPointF(radius, radius), c + QPointF(radius, radius),
                  {{0, QColor(255, 150, 130)}, {0.5, QColor(214, 38, 30)}, {1, QColor(120, 8, 8)}});
  p.setPen(QPen(QBrush(rim), 2.4 * k));
  p.drawEllipse(c, radius, radius);
  // The hub is drawn last and covers the point where all spokes meet.
  DrawShadedDisc(
      p, c, 2.8 * k,
      RadialShade(
          c - QPointF(0.8, 0.8) * k, 3.2 * k,
          {{0, QColor(255, 250, 230)}, {0.5, QColor(210, 170, 60)}, {1, QColor(110, 80, 20)}}),
      QPen(QColor(50, 34, 8), 0.8 * k));
  p.restore();
}

// The shadow offset is fixed in pixels and does not scale with radius.
void DrawBullet(QPainter& p, QPointF centre, double radius) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  DrawDiscShadow(p, centre + QPointF(1.2, 1.4), radius, 90);
  DrawShadedDisc(p, centre, radius,
                 RadialShade(centre - QPointF(radius * 0.35, radius * 0.4), radius * 1.25,
                             {{0, QColor(214, 236, 255)},
                              {0.35, QColor(92, 160, 240)},
                              {0.8, QColor(30, 78, 190)},
                              {1, QColor(16, 40, 110)}}),
                 QPen(QColor(10, 22, 60), 1.0));
  p.restore();
}

// The outer dark edge sits on half-pixel centres, and a lighter line runs one pixel further in
// with its radius reduced by 1 to stay concentric.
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

// A vertical blue gradient bar with a 4-pixel corner radius and a highlight line near the top
// edge, with the fixed title string drawn bold 14 pixels from the left.
void DrawTitleBar(QPainter& p, const QRectF& bar, double textSize) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient g =
      LinearShade(bar.topLeft(), bar.bottomLeft(),
                  {{0, QColor(70, 96, 150)}, {0.5, QColor(34, 52, 96)}, {1, QColor(20, 30, 58)}});
  p.setPen(QPen(QColor(8, 12, 24), 1.0));
  p.setBrush(g);
  p.drawRoundedRect(bar.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
  p.setPen(QPen(QColor(130, 156, 210), 1.0));
  p.drawLine(QPointF(bar.left() + 4, bar.top() + 1.5), QPointF(bar.right() - 4, bar.top() + 1.5));
  const QFont f = Comic(textSize, true);
  QPainterPath probe;
  probe.addText(0, 0, f, "RURMISTRZ V");
  // The baseline is chosen so that the ink's vertical centre, measured at the origin, matches the
  // bar's centre, the same method DrawLetteringCentred uses.
  const double base = bar.center().y() - probe.boundingRect().center().y();
  DrawLettering(p, QPointF(bar.left() + 14, base), f, "RURMISTRZ V", QColor(255, 246, 160),
                QColor(246, 180, 30), 1.8, QPointF(1.2, 1.4));
  p.restore();
}

namespace {

// A pointed leaf along +x from the origin, its tip bent a little to one side.
QPainterPath Leaf(double length, double width, double bend) {
  // Two cubic curves make a closed outline: the upper side bulges towards -width out to the tip at
  // (length, 1.6·bend), and the lower side bulges towards +width back to the stem.
  QPainterPath leaf;
  leaf.moveTo(0, 0);
  leaf.cubicTo(length * 0.25, -width * 1.1, length * 0.7, -width * 0.9 + bend, length, bend * 1.6);
  leaf.cubicTo(length * 0.72, width * 0.7 + bend, length * 0.3, width, 0, 0);
  return leaf;
}

// Drawn in leaf-local coordinates after the translate and rotate, with angle in degrees turning
// clockwise on screen.
void DrawSilverLeaf(QPainter& p, QPointF at, double angle, double length, double width,
                    double bend) {
  p.save();
  p.translate(at);
  p.rotate(angle);
  const QPainterPath leaf = Leaf(length, width, bend);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 0, 90));
  // The shadow offset is applied in rotated coordinates, so its direction turns with the leaf
  // rather than staying fixed on screen.
  p.drawPath(leaf.translated(1.6, 2.0));
  // The gradient runs across the leaf's width, bright on the -y side and dark on the +y side.
  QLinearGradient g(0, -width, 0, width);
  g.setColorAt(0, QColor(252, 253, 255));
  g.setColorAt(0.4, QColor(210, 215, 224));
  g.setColorAt(0.6, QColor(150, 157, 170));
  g.setColorAt(1, QColor(92, 98, 110));
  p.setBrush(g);
  p.setPen(QPen(QColor(36, 40, 48), 1.0));
  p.drawPath(leaf);
  // The midrib and a few veins.
  QPainterPath rib;
  rib.moveTo(1.5, 0);
  rib.quadTo(length * 0.6, bend * 0.4, length * 0.92, bend * 1.4);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(84, 90, 104), 0.9));
  p.drawPath(rib);
  for (int v = 1; v <= 3; ++v) {
    // The veins sit at 0.38, 0.58 and 0.78 of the length. Each pair forms a V pointing back to the
    // stem, starting on a straight line that roughly follows the midrib's bend.
    const double x = length * (0.18 + 0.2 * v);
    const double y = bend * 0.4 * x / length;
    p.drawLine(QPointF(x - length * 0.1, y), QPointF(x + length * 0.02, y - width * 0.55));
    p.drawLine(QPointF(x - length * 0.1, y), QPointF(x + length * 0.02, y + width * 0.55));
  }
  p.restore();
}

}  // namespace

// The ornament is drawn with the corner point as its origin. When mirrored is set, x is flipped
// before scaling, so the same leaf table serves the opposite corner.
void DrawLeafOrnament(QPainter& p, QPointF corner, bool mirrored, double scale) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.translate(corner);
  if (mirrored) p.scale(-1, 1);
  p.scale(scale, scale);
  // Inside this function the name Leaf refers to this struct, which hides the path-building
  // function Leaf. The call in DrawSilverLeaf is not affected.
  struct Leaf {
    double x, y, angle, length, width, bend;
  };
  // Sprays along the top edge (and, mirrored over the diagonal, down the side),
  // and a crest of three leaves pointing out of the corner.
  const Leaf edge[] = {{52, -2, -2, 17, 4.5, 1}, {30, -4, -7, 25, 6, -2}, {7, -5, -15, 32, 8, 3}};
  for (const Leaf& s : edge) {
    DrawSilverLeaf(p, QPointF(s.x, s.y), s.angle, s.length, s.width, s.bend);
    // Swapping x and y, using 90 - angle and negating bend reflects each leaf across the diagonal
    // y = x. For example, the leaf at (52, -2) with angle -2 reappears at (-2, 52) with angle 92,
    // and the flipped bend keeps its curl mirrored.
    DrawSilverLeaf(p, QPointF(s.y, s.x), 90 - s.angle, s.length, s.width, -s.bend);
  }
  // The crest angles are -135 and ±28° around it, which points them diagonally up and away from
  // the corner.
  const Leaf crest[] = {{0, 0, -163, 22, 6, 2}, {0, 0, -107, 22, 6, -2}, {0, 0, -135, 34, 9, 0}};
  for (const Leaf& s : crest)
    DrawSilverLeaf(p, QPointF(s.x, s.y), s.angle, s.length, s.width, s.bend);
  // The rivet is drawn last so that it covers the stems of the crest leaves.
  DrawRivet(p, QPointF(0, 0), 5.5);
  p.restore();
}

}  // namespace art
