// The board pieces. The geometry is fixed by the water animation: a horizontal
// arm's bore is rows 15..27, a vertical arm's columns 14..26, the bend's centre
// square 14..26 x 15..27; the walls (3 px, outline included) lie outside, on rows
// 12..14 and 28..30 or columns 11..13 and 27..29. Arms run from the cell's
// outline at 1 to the one at 43, so pipes end in flanges on pixels 2 and 42.
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>

#include "Art.h"
#include "rules/Plansza.h"

namespace art {
namespace {

// The sides of a cell, as the rules number them.
constexpr int kTop = sdTop, kRight = sdRight, kBottom = sdBottom, kLeft = sdLeft;

constexpr double kPipeLeft = 11, kPipeRight = 30;  // vertical arm, columns 11..29
constexpr double kPipeTop = 12, kPipeBottom = 31;  // horizontal arm, rows 12..30
constexpr double kEndNear = 2, kEndFar = 43;       // arms cover pixels 2..42
constexpr double kWidth = 19, kWall = 3;
constexpr double kCentreX = 20.5, kCentreY = 21.5;
// Rounded bends: the inner wall turns round a quarter circle of this radius, the
// outer corner is eased by a smaller one (the water's square needs room there).
constexpr double kInnerRadius = 5, kOuterRadius = 4;

// Colour across a pipe, s from 0 (top or left outline) to 19 (bottom or right
// outline); the light comes from the top left. The bore (3..16) stays well
// darker than the cell field so running water always lands on the pipe.
QColor Profile(double s) {
  static const std::vector<std::pair<double, QColor>> stops = {
      {0.3, QColor(52, 56, 64)},     {1.3, QColor(150, 156, 166)},  {1.9, QColor(232, 236, 242)},
      {2.7, QColor(196, 202, 210)},  {3.6, QColor(168, 174, 183)},  {6.5, QColor(156, 162, 171)},
      {10.0, QColor(134, 140, 150)}, {13.5, QColor(108, 113, 122)}, {15.0, QColor(118, 124, 133)},
      {16.2, QColor(100, 105, 114)}, {17.4, QColor(76, 80, 88)},    {18.6, QColor(40, 43, 50)}};
  return Ramp(stops, s);
}

// Wall, stretched bore, wall: keeps both walls 3 px thick where a rounded bend
// widens around its corner.
double AcrossBend(double rho, double depth) {
  if (rho < kWall) return rho;
  if (rho > depth - kWall) return kWidth - (depth - rho);
  return kWall + (rho - kWall) * (kWidth - 2 * kWall) / (depth - 2 * kWall);
}

// Distance from c along unit direction (dx, dy) to the edge of the bend's outline,
// a square [.., 30) x [.., 31) whose far corner is rounded.
double DepthToOuterEdge(double cx, double cy, double dx, double dy) {
  double t = 1e9;
  if (dx > 1e-9) t = std::min(t, (kPipeRight - cx) / dx);
  if (dy > 1e-9) t = std::min(t, (kPipeBottom - cy) / dy);
  const double hx = cx + t * dx, hy = cy + t * dy;
  const double kx = kPipeRight - kOuterRadius, ky = kPipeBottom - kOuterRadius;
  if (hx > kx && hy > ky) {
    const double ox = cx - kx, oy = cy - ky;
    const double b = ox * dx + oy * dy;
    const double c = ox * ox + oy * oy - kOuterRadius * kOuterRadius;
    t = -b + std::sqrt(std::max(0.0, b * b - c));
  }
  return t;
}

// The bend joining left and top, in its own coordinates; s as in Profile.
std::optional<double> RoundBendLeftTop(double x, double y) {
  const double cx = kPipeLeft - kInnerRadius, cy = kPipeTop - kInnerRadius;
  if (x < cx) {
    if (x >= kEndNear && y >= kPipeTop && y < kPipeBottom) return y - kPipeTop;
    return std::nullopt;
  }
  if (y < cy) {
    if (y >= kEndNear && x >= kPipeLeft && x < kPipeRight) return x - kPipeLeft;
    return std::nullopt;
  }
  const double d = std::hypot(x - cx, y - cy);
  const double rho = d - kInnerRadius;
  if (rho < 0 || d < 1e-9) return std::nullopt;
  const double depth = DepthToOuterEdge(cx, cy, (x - cx) / d, (y - cy) / d) - kInnerRadius;
  if (rho >= depth) return std::nullopt;
  return AcrossBend(rho, depth);
}

std::optional<double> Horizontal(double x, double y, double from, double to) {
  if (y >= kPipeTop && y < kPipeBottom && x >= from && x < to) return y - kPipeTop;
  return std::nullopt;
}
std::optional<double> Vertical(double x, double y, double from, double to) {
  if (x >= kPipeLeft && x < kPipeRight && y >= from && y < to) return x - kPipeLeft;
  return std::nullopt;
}

// The shading coordinate of the pipe of a laid piece (codes 1 to 7).
std::optional<double> PipeAt(int code, double x, double y) {
  switch (code) {
    case 1: {  // cross: the four arms meet along the centre square's diagonals
      const bool inSquare = x >= kPipeLeft && x < kPipeRight && y >= kPipeTop && y < kPipeBottom;
      if (inSquare) {
        return std::abs(x - kCentreX) >= std::abs(y - kCentreY) ? y - kPipeTop : x - kPipeLeft;
      }
      if (auto s = Horizontal(x, y, kEndNear, kEndFar)) return s;
      return Vertical(x, y, kEndNear, kEndFar);
    }
    case 2:
      return Horizontal(x, y, kEndNear, kEndFar);
    case 3:
      return Vertical(x, y, kEndNear, kEndFar);
    case 4:  // left and bottom, mitred on the diagonal through the pipe square
      if (x + y < 42) return Horizontal(x, y, kEndNear, kPipeRight);
      return Vertical(x, y, kPipeTop, kEndFar);
    case 7:  // top and right, mitred
      if (x + y < 42) return Vertical(x, y, kEndNear, kPipeBottom);
      return Horizontal(x, y, kPipeLeft, kEndFar);
    case 5:
      return RoundBendLeftTop(x, y);
    case 6: {
      // The left-top bend turned half round; the light stays top left, so the
      // shading runs the other way across the pipe.
      if (x >= kPipeRight + kInnerRadius) return Horizontal(x, y, kPipeRight, kEndFar);
      if (y >= kPipeBottom + kInnerRadius) return Vertical(x, y, kPipeBottom, kEndFar);
      const auto s = RoundBendLeftTop(41 - x, 43 - y);
      if (!s) return std::nullopt;
      return kWidth - *s;
    }
  }
  return std::nullopt;
}

int OpenSides(int code) {
  return PipeSides(TPieceCode(code));
}

// A stub from the body in the cell's middle to one side.
std::optional<double> StubAt(int side, double x, double y) {
  switch (side) {
    case kBottom:
      return Vertical(x, y, kCentreY, kEndFar);
    case kTop:
      return Vertical(x, y, kEndNear, kCentreY);
    case kLeft:
      return Horizontal(x, y, kEndNear, kCentreX);
    case kRight:
      return Horizontal(x, y, kCentreX, kEndFar);
  }
  return std::nullopt;
}

// Flange at the end of an arm: 3 px deep, 2 px proud of the pipe on both sides.
std::optional<QColor> FlangeAt(int sides, double x, double y) {
  constexpr double kProud = 2, kDepth = 3;
  auto across = [](double v, double lo) { return (v - lo) * kWidth / (kWidth + 2 * kProud); };
  auto face = [](double along, double depth) {
    // the outer face and the joint to the pipe read as edges
    if (along < 1) return 0.8;
    if (along > depth - 1) return 0.86;
    return 1.06;
  };
  const double hLo = kPipeTop - kProud, hHi = kPipeBottom + kProud;
  const double vLo = kPipeLeft - kProud, vHi = kPipeRight + kProud;
  if ((sides & kLeft) && x >= kEndNear && x < kEndNear + kDepth && y >= hLo && y < hHi)
    return Scale(Profile(across(y, hLo)), face(x - kEndNear, kDepth));
  if ((sides & kRight) && x >= kEndFar - kDepth && x < kEndFar && y >= hLo && y < hHi)
    return Scale(Profile(across(y, hLo)), face(kEndFar - x, kDepth));
  if ((sides & kTop) && y >= kEndNear && y < kEndNear + kDepth && x >= vLo && x < vHi)
    return Scale(Profile(across(x, vLo)), face(y - kEndNear, kDepth));
  if ((sides & kBottom) && y >= kEndFar - kDepth && y < kEndFar && x >= vLo && x < vHi)
    return Scale(Profile(across(x, vLo)), face(kEndFar - y, kDepth));
  return std::nullopt;
}

void PaintPipes(QImage& img, int code) {
  const int sides = OpenSides(code);
  PaintShader(img, img.rect(), [&](double x, double y) -> std::optional<QColor> {
    if (auto f = FlangeAt(sides, x, y)) return f;
    std::optional<double> s;
    if (code <= 7) {
      s = PipeAt(code, x, y);
    } else {
      s = StubAt(sides, x, y);
    }
    if (!s) return std::nullopt;
    return Profile(*s);
  });
}

// Water in a stub, from the body's rim out to the cell's edge, shaded like the
// running strips.
void PaintStubWater(QImage& img, int side, double bodyRadius) {
  PaintShader(img, img.rect(), [&](double x, double y) -> std::optional<QColor> {
    const double rim = bodyRadius - 1.5;
    switch (side) {
      case kBottom:
      case kTop: {
        const bool in =
            x >= 14 && x < 27 &&
            (side == kBottom ? (y >= kCentreY + rim && y < 42) : (y >= 3 && y < kCentreY - rim));
        if (!in) return std::nullopt;
        return Water((std::floor(x) - 14) / 12.0);
      }
      default: {
        const bool in =
            y >= 15 && y < 28 &&
            (side == kRight ? (x >= kCentreX + rim && x < 42) : (x >= 3 && x < kCentreX - rim));
        if (!in) return std::nullopt;
        return Water((std::floor(y) - 15) / 12.0);
      }
    }
  });
}

constexpr double kBodyRadius = 12.5;

// The round cast body of a valve or a drain, shadowed, lit from the top left.
void DrawCastBody(QPainter& p, QPointF c, const QGradientStops& shade) {
  DrawDiscShadow(p, c + QPointF(1.2, 1.5), kBodyRadius, 70);
  DrawShadedDisc(p, c, kBodyRadius, RadialShade(c - QPointF(4, 4.5), kBodyRadius * 1.5, shade),
                 QPen(QColor(34, 36, 42), 1.1));
}

void PaintValve(QImage& img) {
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  const QPointF c(kCentreX, kCentreY);
  DrawCastBody(p, c,
               {{0, QColor(238, 240, 244)}, {0.4, QColor(160, 166, 176)}, {1, QColor(62, 66, 74)}});
  DrawHandwheel(p, c, 8.6);
}

void PaintDrain(QImage& img, bool flooded) {
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  const QPointF c(kCentreX, kCentreY);
  DrawCastBody(
      p, c, {{0, QColor(232, 236, 240)}, {0.45, QColor(148, 154, 164)}, {1, QColor(58, 62, 70)}});
  // A sunk collar round the hole, lit from the opposite side.
  DrawShadedDisc(p, c, 8.6,
                 LinearShade(c - QPointF(8, 8), c + QPointF(8, 8),
                             {{0, QColor(70, 74, 82)}, {1, QColor(214, 218, 226)}}),
                 QPen(QColor(40, 42, 48), 0.8));
  constexpr double hole = 6.4;
  if (flooded) {
    DrawShadedDisc(p, c, hole,
                   RadialShade(c - QPointF(2.2, 2.4), hole * 1.6,
                               {{0, Water(0.0)}, {0.45, Water(0.35)}, {1, Water(1.0)}}),
                   QPen(QColor(10, 50, 64), 1.0));
    p.setPen(QPen(QColor(255, 255, 255, 200), 1.1, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(c.x() - 4, c.y() - 4, 8, 8), 100 * 16, 70 * 16);
  } else {
    DrawShadedDisc(
        p, c, hole,
        RadialShade(c + QPointF(1.5, 1.5), hole * 1.3,
                    {{0, QColor(4, 4, 6)}, {0.6, QColor(14, 15, 18)}, {1, QColor(48, 50, 56)}}),
        QPen(QColor(8, 8, 10), 1.0));
  }
}

void PaintRedDot(QImage& img) {
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  const QPointF c(6.0, 6.5);
  DrawDiscShadow(p, c + QPointF(0.6, 0.7), 3.0, 60);
  DrawShadedDisc(
      p, c, 2.9,
      RadialShade(
          c - QPointF(1.0, 1.1), 3.6,
          {{0, QColor(255, 170, 160)}, {0.35, QColor(244, 24, 18)}, {1, QColor(150, 0, 0)}}),
      QPen(QColor(96, 0, 0), 0.7));
}

}  // namespace

QImage PieceFrame(int code, bool fixed, bool flooded) {
  QImage img(45, 45, QImage::Format_RGB32);
  DrawEmptyCell(img, 0, 0);
  PaintPipes(img, code);
  if (code >= 8) {
    const int side = OpenSides(code);
    if (flooded) PaintStubWater(img, side, kBodyRadius);
    if (code <= 11) {
      PaintValve(img);
    } else {
      PaintDrain(img, flooded);
    }
  }
  if (fixed) PaintRedDot(img);
  return img;
}

QImage WaterStripHorizontal() {
  QImage img(3, 13, QImage::Format_RGB32);
  for (int y = 0; y < 13; ++y)
    for (int x = 0; x < 3; ++x) img.setPixelColor(x, y, Water(y / 12.0));
  return img;
}

QImage WaterStripVertical() {
  QImage img(13, 3, QImage::Format_RGB32);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 13; ++x) img.setPixelColor(x, y, Water(x / 12.0));
  return img;
}

namespace {

// Shade of centre patch j at pixel column x (0..12, fractional for the bends)
// and row y. Where the horizontal and the vertical shading meet on a diagonal
// they share the pixel half and half.
double PatchShade(int j, double x, int y) {
  const double byRow = y / 12.0, byColumn = x / 12.0;
  auto split = [&](double side) {
    return side < -0.25 ? byRow : side > 0.25 ? byColumn : (byRow + byColumn) / 2;
  };
  switch (j) {
    case 0:  // cross: left and right triangles horizontal, top and bottom vertical
      return split(std::abs(y - 6.0) - std::abs(x - 6.0));
    case 1:  // left and bottom, mitred
      return split(x + y - 12);
    case 4:  // top and right, mitred
      return split(12 - x - y);
    case 2: {  // left and top, round: shade grows with the distance from the inner corner
      const double d = std::hypot(x + 0.5, y + 0.5) - 0.5;
      return std::clamp(d / 12.0, 0.0, 1.0);
    }
    case 3: {  // bottom and right, round about the bottom right corner
      const double d = std::hypot(12.5 - x, 12.5 - y) - 0.5;
      return std::clamp(1.0 - d / 12.0, 0.0, 1.0);
    }
  }
  return 0;
}

}  // namespace

QImage WaterBendPatches() {
  QImage img(65, 13, QImage::Format_RGB32);
  for (int y = 0; y < 13; ++y)
    for (int x = 0; x < 13; ++x) img.setPixelColor(x, y, Water(PatchShade(0, x, y)));
  // The bends' patches are drawn from their columns 1..12 stretched over 13, so
  // column c holds the shade of the board column it will land on.
  for (int j = 1; j < 5; ++j)
    for (int y = 0; y < 13; ++y) {
      img.setPixelColor(13 * j, y, Water(PatchShade(j, 0, y)));
      for (int c = 1; c < 13; ++c) {
        const double landsOn = (c - 0.5) * 13.0 / 12.0 - 0.5;
        img.setPixelColor(13 * j + c, y, Water(PatchShade(j, landsOn, y)));
      }
    }
  return img;
}

}  // namespace art
