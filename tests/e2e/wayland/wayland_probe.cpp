// A plain Qt window for the Wayland harness's own test: it shows a known
// picture and tells on standard output what reaches it, so the script can check
// that the compositor's screenshots, pointer and keys line up with the window.
// Usage: wayland_probe [maximised | fixed]
//   fixed: the window cannot be resized, as a game's window of a set size.
//   The window is grey with a red square at kMarker; it prints, one line each:
//     painted W H      after its first paint (the window's size)
//     size W H         at each change of size
//     press X Y        a mouse press, in the window's coordinates
//     key TEXT         a key press with text
//   Escape ends the program.
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>
#include <cstdio>

namespace {

constexpr QRect kMarker(100, 60, 20, 20);
constexpr QColor kBackground(90, 90, 90);
constexpr QColor kMarkerColour(220, 20, 30);
constexpr QSize kSize(320, 240);

void Say(const QString& line) {
  std::printf("%s\n", qPrintable(line));
  std::fflush(stdout);
}

class Probe : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), kBackground);
    painter.fillRect(kMarker, kMarkerColour);
    if (!painted_) Say(QString("painted %1 %2").arg(width()).arg(height()));
    painted_ = true;
  }
  void resizeEvent(QResizeEvent*) override {
    Say(QString("size %1 %2").arg(width()).arg(height()));
  }
  void mousePressEvent(QMouseEvent* event) override {
    const QPoint at = event->position().toPoint();
    Say(QString("press %1 %2").arg(at.x()).arg(at.y()));
  }
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Escape) QApplication::quit();
    if (!event->text().isEmpty()) Say("key " + event->text());
  }

 private:
  bool painted_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("wayland_probe");
  QGuiApplication::setDesktopFileName("wayland_probe");
  Probe probe;
  probe.resize(kSize);
  const QString mode = argc > 1 ? argv[1] : "";
  if (mode == "fixed") probe.setFixedSize(kSize);
  if (mode == "maximised")
    probe.showMaximized();
  else
    probe.show();
  Say("platform " + QGuiApplication::platformName());
  return app.exec();
}
