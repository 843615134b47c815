// The application: Qt start-up, the forms, the main loop, pumping, and the end
// of the program.
#include "platform/Application.h"

#include <QApplication>
#include <QEventLoop>
#include <QIcon>
#include <QIconEngine>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <cmath>

#include "platform/Clock.h"
#include "platform/Controls.h"
#include "platform/Dib.h"
#include "platform/Display.h"
#include "platform/Errors.h"
#include "platform/Fonts.h"
#include "platform/Loop.h"
#include "platform/Pictures.h"
#include "runtime/Runtime.h"

TApplication Application;

namespace {

// Qt's own scaling makes every game pixel a block of screen pixels: one whole
// factor for the whole program, with the desktop's fractional one switched off.
void UseZoom(int zoom) {
  qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
  qunsetenv("QT_SCREEN_SCALE_FACTORS");
  qputenv("QT_SCALE_FACTOR", QByteArray::number(std::max(zoom, 1)));
}

QPointF Floor(QPointF p) {
  return {std::floor(p.x()), std::floor(p.y())};
}

// Under a zoom the pointer lands between game pixels. Each mouse event goes on
// with its positions rounded down to whole game pixels before Qt picks the
// widget under it, so every handler sees the game pixel the pointer is in.
class WholePixelMouse : public QObject {
 protected:
  bool eventFilter(QObject* target, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (!target->isWindowType() ||
        (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
         type != QEvent::MouseButtonDblClick && type != QEvent::MouseMove))
      return false;
    const auto* mouse = static_cast<const QMouseEvent*>(event);
    if (mouse->position() == Floor(mouse->position())) return false;
    QMouseEvent whole(type, Floor(mouse->position()), Floor(mouse->scenePosition()),
                      Floor(mouse->globalPosition()), mouse->button(), mouse->buttons(),
                      mouse->modifiers(), mouse->pointingDevice());
    whole.setTimestamp(mouse->timestamp());
    QCoreApplication::sendEvent(target, &whole);
    event->setAccepted(whole.isAccepted());
    return true;
  }
};

// The window's icon, as its pictures are drawn. Qt asks a window's icon for
// each size times the zoom, and would stretch a picture for each of them every
// time a window is made; a desktop shows window icons in its own pixels, so
// each size is answered with its own picture, never stretched.
class PicturesIcon : public QIconEngine {
 public:
  explicit PicturesIcon(QList<QPixmap> pictures) : pictures_(std::move(pictures)) {
    bySize_ = pictures_;
    std::stable_sort(bySize_.begin(), bySize_.end(),
                     [](const QPixmap& a, const QPixmap& b) { return a.width() < b.width(); });
  }

  QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override { return Best(size); }
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode, QIcon::State, qreal scale) override {
    return Best(size / std::max(scale, 1.0));
  }
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override {
    painter->drawPixmap(rect, Best(rect.size()));
  }
  QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
    QList<QSize> sizes;
    for (const QPixmap& picture : pictures_) sizes.push_back(picture.size());
    return sizes;
  }
  QIconEngine* clone() const override { return new PicturesIcon(pictures_); }

 private:
  // The largest picture that fits the size, or else the smallest there is.
  QPixmap Best(QSize size) const {
    QPixmap best = bySize_.front();
    for (const QPixmap& picture : bySize_)
      if (picture.width() <= size.width() && picture.height() <= size.height()) best = picture;
    return best;
  }

  QList<QPixmap> pictures_;  // in the order given
  QList<QPixmap> bySize_;    // smallest first
};

}  // namespace

void TApplication::Initialize(int zoom) {
  if (Initialized()) return;
  // Windows are placed in screen pixels, which only X11 allows.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "xcb");
  UseZoom(zoom);
  static int argc = 1;
  // Also the windows' class (WM_CLASS), which the desktop entry names as its
  // StartupWMClass so that docks join the window to the menu entry.
  static char name[] = "Rurmistrz";
  static char* argv[] = {name, nullptr};
  // Never freed: widgets of forms still alive at exit need it to the end.
  new QApplication(argc, argv);
  CloseDisplayProbe();
  QApplication::setQuitOnLastWindowClosed(false);
  if (zoom > 1) QApplication::instance()->installEventFilter(new WholePixelMouse);
  RegisterEmbeddedFontsBeforeText();
  QApplication::setFont(MakeFont(TFont{}));
  // The sound device opens with the first sound: probing it here costs the
  // start-up a tenth of a second on a machine without one.
}

TApplication::~TApplication() {
  for (auto& form : forms_) static_cast<void>(form.release());
}

bool TApplication::Initialized() const {
  return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

TForm* TApplication::MainForm() const {
  return forms_.empty() ? nullptr : forms_.front().get();
}

void TApplication::Run() {
  TForm* main = MainForm();
  if (!main) return;
  if (!EventLoopsEnded()) main->Show();
  RunEventLoop([] { return EventLoopsEnded(); });
  DestroyForms();
  EndEventLoops();
}

void TApplication::Terminate() {
  EndEventLoops();
}

bool TApplication::Terminated() const {
  return EventLoopsEnded();
}

void TApplication::ProcessMessages() {
  if (VirtualClockInUse())
    PumpVirtualTime();
  else
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void TApplication::HandleMessage() {
  if (EventLoopsEnded()) return;
  if (!VirtualClockInUse()) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return;
  }
  const auto next = NextVirtualEvent();
  if (!next)
    throw EInvalidOperation(
        "The event loop would wait forever: nothing is scheduled on the virtual clock");
  SetVirtualNow(*next);
  PumpVirtualTime();
}

void TApplication::Minimize() {
  for (const auto& form : forms_)
    if (form->Visible()) WidgetOf(*form)->showMinimized();
}

void TApplication::SetIcon(const std::vector<std::string>& names) {
  RequireApplication();
  QList<QPixmap> pictures;
  for (const std::string& name : names) {
    const QList<QImage> decoded = DecodedIcon(FindResourceData(name, RT_ICON));
    if (decoded.isEmpty()) throw EInvalidGraphic("Icon image is not valid");
    // Kept as read: the desktop gets the icon's own pixels, not premultiplied ones.
    for (const QImage& picture : decoded)
      pictures.push_back(QPixmap::fromImage(picture, Qt::NoFormatConversion));
  }
  if (pictures.isEmpty()) throw EInvalidGraphic("Icon image is not valid");
  QApplication::setWindowIcon(QIcon(new PicturesIcon(pictures)));
}

void TApplication::DestroyForms() {
  while (!forms_.empty()) {
    RunGuarded(TNotifyEvent(forms_.back()->OnDestroy));
    forms_.pop_back();
  }
  RestartEventLoops();
}

void TApplication::AddForm(std::unique_ptr<TForm> form) {
  if (forms_.empty()) MakeMainForm(*form);
  forms_.push_back(std::move(form));
}
