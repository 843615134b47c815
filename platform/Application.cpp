// The application: Qt start-up, the forms, the main loop, pumping, and the end
// of the program.
#include "platform/Application.h"

#include <QApplication>
#include <QEventLoop>
#include <QIcon>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QToolTip>
#include <algorithm>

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

// The zoom is the game's own, chosen from the window's size: Qt's scaling
// for the desktop's factor is switched off, so that a window's pixels are the
// screen's (on Wayland the compositor's whole-number output scale still
// applies beneath).
void SwitchOffQtScaling() {
  qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
  qunsetenv("QT_SCALE_FACTOR");
  qunsetenv("QT_SCREEN_SCALE_FACTORS");
}

// On X11 with several monitors Qt counts a monitor's whole area as available,
// under the desktop's panels; the desktop's work area is what the window is
// to cover at start-up.
void HonourWorkArea() {
  qputenv("QT_RELY_ON_NET_WORKAREA_ATOM", "1");
}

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
  SwitchOffQtScaling();
  HonourWorkArea();
  static int argc = 1;
  // Also the windows' class (WM_CLASS), which the desktop entry names as its
  // StartupWMClass so that docks join the window to the menu entry.
  static char name[] = "Rurmistrz";
  static char* argv[] = {name, nullptr};
  // Never freed: widgets of forms still alive at exit need it to the end.
  new QApplication(argc, argv);
  CloseDisplayProbe();
  // The Wayland app id: the desktop entry's name, so docks join the window to it.
  QGuiApplication::setDesktopFileName(QStringLiteral(DESKTOP_FILE_NAME));
  QApplication::setQuitOnLastWindowClosed(false);
  RegisterEmbeddedFontsBeforeText();
  QApplication::setFont(MakeFont(TFont{}));
  SetZoom(zoom);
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
    if (form->Visible() && !form->Hosted()) form->SetWindowState(wsMinimized);
}

int TApplication::Zoom() const {
  return ::Zoom();
}

void TApplication::SetZoom(int zoom) {
  // At the zoom the game starts with (1) nothing is placed or set anew.
  if (zoom == ::Zoom()) return;
  SetZoomValue(zoom);
  QToolTip::setFont(ZoomedFont());
  for (const auto& form : forms_) ApplyZoomToTree(*form);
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
  if (forms_.empty())
    MakeMainForm(*form);
  else
    form->SetHost(forms_.front().get());
  forms_.push_back(std::move(form));
}
