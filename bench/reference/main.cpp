// The yardstick for the game's benchmarks: the least a Qt 6 Widgets program does
// to show what the game shows at start-up. One frameless window covering the
// screen's work area, painted in one flat colour, then nothing but waiting for
// events; a mouse press paints one 45-pixel square under the pointer, as the
// game lays a piece. The benchmarks compare the game's start-up time, idle CPU,
// peak memory and reaction to a click with this program's, in the same run.
// Qt picks the platform (QT_QPA_PLATFORM says which): on Wayland, where a
// client places nothing, the compositor sizes the window (sway tiles it over
// its whole output).
#include <QApplication>
#include <QGuiApplication>
#include <QList>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QWidget>

namespace {

// A colour the X server's black root window never shows, so that a screen probe
// can tell when the first frame is on the screen.
constexpr QRgb FrameColour = qRgb(0x2e, 0x7d, 0x32);
constexpr QRgb MarkColour = qRgb(0xf9, 0xa8, 0x25);
constexpr int MarkSize = 45;

class ReferenceWindow : public QWidget {
 public:
  ReferenceWindow() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint) {
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter painter(this);
    painter.fillRect(event->rect(), QColor(FrameColour));
    for (const QRect& mark : marks_)
      if (mark.intersects(event->rect())) painter.fillRect(mark, QColor(MarkColour));
  }

  void mousePressEvent(QMouseEvent* event) override {
    const QPoint at = event->position().toPoint();
    const QRect mark(at.x() - MarkSize / 2, at.y() - MarkSize / 2, MarkSize, MarkSize);
    marks_.push_back(mark);
    update(mark);
  }

 private:
  QList<QRect> marks_;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  ReferenceWindow window;
  window.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
  window.show();
  return QApplication::exec();
}
