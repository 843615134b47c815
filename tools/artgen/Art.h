// The generator's drawing routines. Every picture is drawn from scratch here;
// the encoders in Encoders.h turn them into the files the game embeds.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace art {

// --- Colours the pictures share ------------------------------------------------
// The piece field and its outline; the board, the queue and every sheet agree on
// them so a piece drawn over an empty cell blends in.
inline const QColor kField{218, 218, 218};
inline const QColor kCellOutline{186, 186, 186};
inline const QColor kCellGroove{204, 204, 204};
// The side panel, the score strip and the digits' background must match exactly:
// the score panel shows the digits over the strip.
inline const QColor kSlate{62, 82, 114};
inline const QColor kSlateDark{36, 48, 68};
inline const QColor kYellow{255, 226, 64};
inline const QColor kTextDark{28, 34, 58};

// --- Canvas.cpp -----------------------------------------------------------------
// A colour for a point of the plane (pixel (i, j) covers [i, i+1) x [j, j+1)), or
// nothing where the shape does not reach.
using Shader = std::function<std::optional<QColor>(double x, double y)>;
// Supersamples shader over area and blends the result over img by coverage.
void PaintShader(QImage& img, const QRect& area, const Shader& shader, int samples = 4);

QColor Mix(const QColor& a, const QColor& b, double t);
// Piecewise linear colour ramp over sorted stops.
QColor Ramp(const std::vector<std::pair<double, QColor>>& stops, double t);
QColor Scale(const QColor& c, double factor);

// Water shade, 0 light cyan .. 1 dark teal; the strips, the patches and the
// flooded frames all take their colours from here.
QColor Water(double w);

// One 45 x 45 empty cell with its top-left corner at (x, y).
void DrawEmptyCell(QImage& img, int x, int y);
// Empty cells at pitch 44 covering area, aligned so one cell starts at origin.
void DrawCellField(QPainter& p, const QRect& area, QPoint origin);

// Comic Neue, registered once from the system's font files.
void LoadFonts();
QFont Comic(double pixelSize, bool bold);
// Hand-lettered caption: soft shadow, dark outline, filled with a vertical
// gradient from top to bottom colour. baseline is the text's left baseline point.
void DrawLettering(QPainter& p, QPointF baseline, const QFont& font, const QString& text,
                   const QColor& top, const QColor& bottom, double outline = 2.2,
                   QPointF shadowOffset = {1.6, 1.8});
// The lettering centred in box (horizontally and on the box's optical middle).
void DrawLetteringCentred(QPainter& p, const QRectF& box, const QFont& font, const QString& text,
                          const QColor& top, const QColor& bottom, double outline = 2.2);

// Seeded noise that repeats every period pixels (for seamless tiles).
double TileNoise(int x, int y, int period, unsigned seed);

// Dark brushed metal over rect with a bevel of the given width.
void DrawMetalFrame(QPainter& p, const QRectF& outer, double width, double radius);
void DrawRivet(QPainter& p, QPointF centre, double radius);
// A radial gradient through the stops given, lit from focus.
QRadialGradient RadialShade(QPointF focus, double reach, const QGradientStops& stops);
// A linear gradient through the stops given, from start to end.
QLinearGradient LinearShade(QPointF start, QPointF end, const QGradientStops& stops);
// A soft round shadow: black at the opacity given, no outline.
void DrawDiscShadow(QPainter& p, QPointF centre, double radius, int alpha);
// A soft rounded-rectangle shadow: black at the opacity given, no outline.
void DrawRoundedShadow(QPainter& p, const QRectF& rect, double radius, int alpha);
// A disc filled with the shade given and outlined.
void DrawShadedDisc(QPainter& p, QPointF centre, double radius, const QGradient& shade,
                    const QPen& outline);
// A valve's red handwheel with five spokes and a brass hub.
void DrawHandwheel(QPainter& p, QPointF centre, double radius);
// A round blue menu bullet.
void DrawBullet(QPainter& p, QPointF centre, double radius);
// A slate blue panel with a soft inner shade and a thin dark rim.
void DrawSlatePanel(QPainter& p, const QRectF& rect, double radius);
// The program's title lettering with the version letter.
void DrawTitleBar(QPainter& p, const QRectF& bar, double textSize);
// Silver leaf ornament; mirrored for the right-hand corner.
void DrawLeafOrnament(QPainter& p, QPointF corner, bool mirrored, double scale);

// --- Pipes.cpp --------------------------------------------------------------------
// Frame of a piece (codes 1 to 15), 45 x 45: fixed adds the red dot, flooded
// fills a source's or an outlet's stub (and the drain's hole) with water.
QImage PieceFrame(int code, bool fixed, bool flooded);
QImage WaterStripHorizontal();  // 3 x 13
QImage WaterStripVertical();    // 13 x 3
QImage WaterBendPatches();      // 65 x 13

// --- Sheets.cpp ---------------------------------------------------------------------
QImage PieceSheet();    // "Elementy"
QImage FixedSheet();    // "Zaznaczone"
QImage FloodedSheet();  // "WylewkiZalane"
QImage BoardPicture();  // "Plansza"

// --- Panels.cpp ------------------------------------------------------------------
QImage DigitSheet();      // "Cyfry"
QImage GaugeBands();      // "Wskaznik"
QImage GaugeBack();       // "TloWskaznik"
QImage QueuePanel();      // "Kolejne"
QImage BackdropTile();    // "TloBig"
QImage NamePanel();       // "PanelPseudo"
QImage NextLevelPanel();  // "PanelNastepny"
void PaintQueuePanel(QPainter& p, QPoint at);
void PaintGaugeBack(QPainter& p, QPoint at);

// --- Backgrounds.cpp ----------------------------------------------------------------
QImage MainBackground();    // "TloRurmistrz"
QImage StatsBackground();   // "Statystyka"
QImage HelpPage(int page);  // 1 "OProgramie", 2 "OGrze", 3 "OAutorze"

// --- Icon.cpp --------------------------------------------------------------------
// The built-in icon's size; the launcher icons are drawn from the same design
// at each of their sizes.
inline constexpr int kIconSize = 32;
inline const std::vector<int> kLauncherIconSizes{16, 22, 24, 48, 64, 128, 256};
QImage IconFace(int size = kIconSize);  // size x size, ARGB

}  // namespace art
