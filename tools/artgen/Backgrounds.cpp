// The window pictures: the main background, the statistics dialog and the help
// pages. Positions are the ones the windows put their click areas and panels at.
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTextLayout>
#include <QTextOption>
#include <cmath>

#include "Art.h"
#include "rules/Plansza.h"
#include "rules/Uklad.h"

namespace art {

namespace {

// A valve wheel on a cast boss, the boss's shadow cast down and right.
void DrawValveWheel(QPainter& p, QPointF centre, double bossRadius, QPointF lightFrom,
                    double lightReach, double wheelRadius) {
  DrawDiscShadow(p, centre + QPointF(3, 4), bossRadius, 70);
  DrawShadedDisc(
      p, centre, bossRadius,
      RadialShade(
          centre - lightFrom, lightReach,
          {{0, QColor(236, 238, 242)}, {0.45, QColor(150, 156, 166)}, {1, QColor(54, 58, 66)}}),
      QPen(QColor(24, 26, 32), 1.2));
  DrawHandwheel(p, centre, wheelRadius);
}

// Where the field reaches beyond the board it is a margin, not cells that can
// be played: the same grey, shaded and without outlines, darkest against the
// board's edge as if the board stood on it.
void DrawFieldMargin(QPainter& p, const QRect& field, const QRect& board) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, false);
  const QRect right(board.right() + 1, field.top(), field.right() - board.right(), field.height());
  const QRect below(field.left(), board.bottom() + 1, board.right() + 1 - field.left(),
                    field.bottom() - board.bottom());
  auto shade = [](double distance) {
    return Scale(kField, 0.82 + 0.06 * std::min(1.0, distance / 6.0));
  };
  for (int x = right.left(); x <= right.right(); ++x)
    p.fillRect(QRect(x, right.top(), 1, right.height()), shade(x - right.left()));
  for (int y = below.top(); y <= below.bottom(); ++y)
    p.fillRect(QRect(below.left(), y, below.width(), 1), shade(y - below.top()));
  // Beyond the board's corner the shade grows with the distance from it.
  for (int y = below.top(); y <= below.bottom(); ++y)
    for (int x = right.left(); x <= right.right(); ++x)
      p.fillRect(QRect(x, y, 1, 1), shade(std::hypot(x - right.left(), y - below.top())));
  p.restore();
}

}  // namespace
namespace {

void FillBackdrop(QImage& img) {
  const QImage tile = BackdropTile();
  QPainter p(&img);
  for (int y = 0; y < img.height(); y += BackdropTileSize)
    for (int x = 0; x < img.width(); x += BackdropTileSize) p.drawImage(x, y, tile);
}

// The small square buttons of a title bar: question mark, underscore, cross.
void DrawCaptionButton(QPainter& p, const QRectF& r, int glyph) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient g = LinearShade(r.topLeft(), r.bottomLeft(),
                                  {{0, QColor(220, 226, 236)}, {1, QColor(120, 128, 142)}});
  p.setBrush(g);
  p.setPen(QPen(QColor(16, 20, 30), 1.0));
  p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 2.5, 2.5);
  p.setPen(QPen(QColor(20, 30, 70), 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  const QPointF c = r.center();
  switch (glyph) {
    case 0: {
      QPainterPath q;
      q.moveTo(c + QPointF(-2.4, -1.6));
      q.cubicTo(c + QPointF(-2.4, -4.6), c + QPointF(2.8, -4.6), c + QPointF(2.6, -1.8));
      q.cubicTo(c + QPointF(2.4, 0.2), c + QPointF(0, 0), c + QPointF(0, 1.6));
      p.setBrush(Qt::NoBrush);
      p.drawPath(q);
      p.drawPoint(c + QPointF(0, 3.8));
      break;
    }
    case 1:
      p.drawLine(c + QPointF(-3.2, 3.2), c + QPointF(3.2, 3.2));
      break;
    default:
      p.drawLine(c + QPointF(-3, -3), c + QPointF(3, 3));
      p.drawLine(c + QPointF(-3, 3), c + QPointF(3, -3));
      break;
  }
  p.restore();
}

// A menu entry: blue bullet left of the label's place, caption over it.
void DrawMenuEntry(QPainter& p, const QRect& label, const QString& text, double size) {
  DrawBullet(p, QPointF(label.left() - 11.5, label.center().y() + 0.5), 6.2);
  QPainterPath probe;
  const QFont f = Comic(size, true);
  probe.addText(0, 0, f, text);
  const double base = label.top() + label.height() / 2.0 - probe.boundingRect().center().y();
  DrawLettering(p, QPointF(label.left() + 2, base), f, text, QColor(255, 248, 160),
                QColor(250, 196, 40), 1.6, QPointF(1.3, 1.5));
}

void YellowLine(QPainter& p, int x0, int x1, int y) {
  p.fillRect(QRect(x0, y, x1 - x0 + 1, 1), kYellow);
  p.fillRect(QRect(x0 + 1, y + 1, x1 - x0 + 1, 1), QColor(20, 28, 44));
}

}  // namespace

QImage MainBackground() {
  QImage img(FullWidth, FullHeight, QImage::Format_RGB32);
  FillBackdrop(img);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);

  // The window: a metal frame whose outer edge the compact layout still shows.
  const QRectF window(31, 43, 798, 571);
  DrawRoundedShadow(p, window.translated(3, 4), 12, 90);
  DrawMetalFrame(p, window, 9, 12);
  p.fillRect(window.adjusted(9, 9, -9, -9), QColor(52, 56, 64));

  // The playing field: empty cells, aligned with the board laid over them.
  // The field starts on the outline of the board's left and top cells.
  const QRect field(216, 82, 605, 523);
  const QPoint board(PlaceBoard.FullLeft, PlaceBoard.FullTop);
  DrawCellField(p, field, board);
  DrawFieldMargin(p, field, QRect(board, QSize(BoardWidth, BoardHeight)));
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(24, 26, 32), 1.0));
  p.drawRect(QRectF(field).adjusted(-0.5, -0.5, 0.5, 0.5));

  // Side panel with its menu, the score strip, the queue and the gauge slot.
  DrawSlatePanel(p, QRectF(44, 74, 160, 529), 8);
  p.setRenderHint(QPainter::Antialiasing, false);
  const auto menuEntry = [](const TPlace& place) {
    return QRect(place.FullLeft, place.FullTop, MenuEntryWidth, MenuEntryHeight);
  };
  DrawMenuEntry(p, menuEntry(PlaceNewGame), "Nowa gra", 17);
  DrawMenuEntry(p, menuEntry(PlaceStatistics), "Statystyka", 17);
  DrawMenuEntry(p, menuEntry(PlaceAbout), "O programie", 17);
  YellowLine(p, 58, 188, 189);
  p.fillRect(QRect(ScoreStripLeft, PlaceScore.FullTop, ScoreWidth, ScoreHeight), kSlate);
  p.setPen(QColor(30, 40, 60));
  p.drawRect(QRect(60, 198, 128, 40));
  p.setPen(QColor(96, 118, 156));
  p.drawLine(61, 238, 188, 238);
  p.drawLine(188, 199, 188, 238);
  YellowLine(p, 58, 188, 250);
  PaintQueuePanel(p, QPoint(67, 270));
  // Gauge slot: outlined on x 192 and 198, y 103..375.
  p.fillRect(QRect(192, 103, 7, 273), QColor(10, 12, 18));
  PaintGaugeBack(p, QPoint(192, 104));
  p.fillRect(QRect(199, 103, 1, 274), QColor(110, 132, 168));

  // A valve wheel fills the foot of the side panel, above the maker's plate.
  p.setRenderHint(QPainter::Antialiasing);
  DrawValveWheel(p, QPointF(124, 460), 42, QPointF(12, 14), 64, 30);
  // A maker's plate at the foot of the side panel.
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF plate(58, 532, 134, 56);
  DrawMetalFrame(p, plate, 4, 6);
  p.fillRect(plate.adjusted(4, 4, -4, -4), QColor(40, 52, 74));
  for (QPointF r : {plate.topLeft() + QPointF(8, 8), plate.topRight() + QPointF(-8, 8),
                    plate.bottomLeft() + QPointF(8, -8), plate.bottomRight() + QPointF(-8, -8)})
    DrawRivet(p, r, 2.2);
  DrawLetteringCentred(p, plate.adjusted(0, -2, 0, -18), Comic(15, true), "Rurmistrz",
                       QColor(230, 236, 246), QColor(150, 160, 178), 1.3);
  DrawLetteringCentred(p, plate.adjusted(0, 26, 0, 0), Comic(11, false), "ver. 1.0",
                       QColor(200, 208, 222), QColor(140, 150, 170), 1.0);

  // Title bar with the caption buttons at the labels' places.
  DrawTitleBar(p, QRectF(44, 45, 776, 22), 17);
  constexpr qreal button = CaptionButtonSize;
  DrawCaptionButton(p, QRectF(PlaceHelp.FullLeft - 0.5, PlaceHelp.FullTop, button, button), 0);
  DrawCaptionButton(p, QRectF(PlaceMinimize.FullLeft, PlaceMinimize.FullTop, button, button), 1);
  DrawCaptionButton(p, QRectF(PlaceClose.FullLeft, PlaceClose.FullTop, button, button), 2);

  DrawLeafOrnament(p, QPointF(34, 46), false, 1.0);
  DrawLeafOrnament(p, QPointF(826, 46), true, 1.0);
  return img;
}

QImage StatsBackground() {
  QImage img(StatsWidth, StatsHeight, QImage::Format_RGB32);
  FillBackdrop(img);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF outer(0, 0, StatsWidth, StatsHeight);
  DrawMetalFrame(p, outer, 9, 10);
  const QRectF field = outer.adjusted(9, 9, -9, -9);
  QLinearGradient g = LinearShade(field.topLeft(), field.bottomLeft(),
                                  {{0, QColor(70, 92, 128)}, {1, QColor(50, 68, 98)}});
  p.fillRect(field, g);
  p.setPen(QPen(QColor(110, 132, 168), 1.0));
  p.drawRect(field.adjusted(1.5, 1.5, -1.5, -1.5));
  for (QPointF r : {QPointF(5, 5), QPointF(237, 5), QPointF(5, 274), QPointF(237, 274)})
    DrawRivet(p, r, 2.6);
  // Close button under the close label.
  const QPointF c(StatsClose.Left + StatsClose.Width / 2, StatsClose.Top + StatsClose.Height / 2);
  DrawDiscShadow(p, c + QPointF(1.2, 1.4), 9.6, 110);
  DrawShadedDisc(p, c, 9.4,
                 LinearShade(c - QPointF(9, 9), c + QPointF(9, 9),
                             {{0, QColor(255, 248, 160)}, {1, QColor(196, 136, 0)}}),
                 QPen(QColor(50, 34, 0), 0.9));
  DrawShadedDisc(
      p, c, 7.0,
      RadialShade(c - QPointF(2.5, 3), 10, {{0, QColor(110, 140, 200)}, {1, QColor(20, 34, 70)}}),
      QPen(QColor(0, 0, 0, 160), 0.8));
  p.setPen(QPen(QColor(255, 240, 120), 2.0, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(c + QPointF(-3, -3), c + QPointF(3, 3));
  p.drawLine(c + QPointF(-3, 3), c + QPointF(3, -3));
  return img;
}

namespace {

struct Paragraph {
  QString text;
  bool bullet = false;
};

struct PageText {
  QString heading;
  std::vector<Paragraph> body;
};

PageText Text(int page) {
  auto u = [](const char* s) { return QString::fromUtf8(s); };
  switch (page) {
    case 1:
      return {u("O programie"),
              {{u("Gra przedstawia starą ideę w nowej szacie.")},
               {u("Budujesz rurociąg – im dłuższy, tym lepiej. Zanim popłynie woda, "
                  "musisz połączyć nim kran z odpływem, a czasem wbudować w niego "
                  "elementy, które już leżą na planszy.")},
               {u("Statystyka przechowuje dziesięć najlepszych wyników.")},
               {u("Grasz myszką: klikasz wybrane pole planszy, a bieżący element "
                  "z kolejki ląduje właśnie tam.")},
               {u("Reszta? Czytaj i myśl!")}}};
    case 2:
      return {u("O grze"),
              {{u("Za każdy ułożony element, przez który przepłynie woda, "
                  "dostajesz 20 punktów.")},
               {u("Tracisz:")},
               {u("10 punktów za każdy ułożony element, którego woda nie odwiedzi,"), true},
               {u("5 punktów za zastąpienie ułożonego już elementu innym,"), true},
               {u("wszystkie punkty zebrane w poziomie, jeśli woda nie dotrze do odpływu."), true},
               {u("Z każdym tysiącem punktów gra staje się trudniejsza: pojawiają się "
                  "elementy oznaczone kropką, przez które woda musi przepłynąć.")},
               {u("Gra kończy się, gdy woda nie dotrze do odpływu.")}}};
    default:
      return {u("O autorze"),
              {{u("Rurmistrz v 1.0")},
               {u("Autor: Zespół Rurmistrza")},
               {u("E-mail: rurmistrz@example.org")},
               {u("Strona: https://rurmistrz.example.org")},
               {u("Status: program darmowy")},
               {u("Autor życzy przyjemnej zabawy i zaprasza do swoich innych programów.")},
               {u("Z poważaniem,\nZespół Rurmistrza")}}};
  }
}

// Lays out the paragraphs from the top of box; returns the y after the last.
double DrawBody(QPainter& p, const QRectF& box, const std::vector<Paragraph>& body,
                const QFont& font, double gap) {
  double y = box.top();
  p.setFont(font);
  const QFontMetricsF fm(font);
  for (const Paragraph& para : body) {
    QRectF area(box.left() + (para.bullet ? 18 : 0), y, box.width() - (para.bullet ? 18 : 0), 1000);
    const QRectF used = p.boundingRect(area, Qt::TextWordWrap | Qt::AlignLeft, para.text);
    if (para.bullet) DrawBullet(p, QPointF(box.left() + 7, y + fm.ascent() * 0.62), 4.2);
    // A pale halo keeps the letters clear of the grid lines behind them.
    p.setPen(QColor(246, 246, 246, 150));
    for (const QPointF& d : {QPointF(-1, 0), QPointF(1, 0), QPointF(0, -1), QPointF(0, 1)})
      p.drawText(area.translated(d), Qt::TextWordWrap | Qt::AlignLeft, para.text);
    p.setPen(kTextDark);
    p.drawText(area, Qt::TextWordWrap | Qt::AlignLeft, para.text);
    y += used.height() + gap;
  }
  return y;
}

}  // namespace

QImage HelpPage(int pageNumber) {
  QImage img(HelpWidth, HelpHeight, QImage::Format_RGB32);
  FillBackdrop(img);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF window(0, 0, HelpWidth, HelpHeight);
  DrawMetalFrame(p, window, 9, 10);
  p.fillRect(window.adjusted(9, 9, -9, -9), QColor(52, 56, 64));
  DrawTitleBar(p, QRectF(14, 13, 588, 24), 18);

  // Menu panel under the window's four labels.
  DrawSlatePanel(p, QRectF(16, 46, 160, 136), 8);
  const auto helpEntry = [](const TBounds& b) { return QRect(b.Left, b.Top, b.Width, b.Height); };
  DrawMenuEntry(p, helpEntry(HelpProgram), "O programie", 16);
  DrawMenuEntry(p, helpEntry(HelpGame), "O grze", 16);
  DrawMenuEntry(p, helpEntry(HelpAuthor), "O autorze", 16);
  YellowLine(p, 30, 160, 138);
  DrawMenuEntry(p, helpEntry(HelpClose), "Zamknij", 16);

  // The page itself on the light grid.
  const QRect field(186, 46, 414, 368);
  DrawCellField(p, field, QPoint(190, 50));
  p.setPen(QPen(QColor(24, 26, 32), 1.0));
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRectF(field).adjusted(-0.5, -0.5, 0.5, 0.5));
  // The menu's foot: the valve wheel of the main window.
  DrawValveWheel(p, QPointF(96, 299), 50, QPointF(16, 17), 76, 36);

  const QRectF page = QRectF(field).adjusted(22, 16, -20, -14);
  const PageText text = Text(pageNumber);
  const QFont headingFont = Comic(26, true);
  QPainterPath probe;
  probe.addText(0, 0, headingFont, text.heading);
  DrawLettering(p, QPointF(page.left(), page.top() - probe.boundingRect().top()), headingFont,
                text.heading, QColor(120, 180, 255), QColor(24, 70, 170), 1.6);
  const double top = page.top() + 14 + probe.boundingRect().height();
  DrawBody(p, QRectF(page.left() + 2, top, page.width() - 4, page.bottom() - top), text.body,
           Comic(15.5, true), pageNumber == 3 ? 13 : 9);
  return img;
}

}  // namespace art
