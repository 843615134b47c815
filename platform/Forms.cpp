// Forms: a frameless top-level window, or a panel hosted in another form's
// window and shown modally there. Every handler of the game runs guarded.
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QResizeEvent>
#include <QScreen>
#include <algorithm>

#include "platform/Controls.h"
#include "platform/Errors.h"
#include "platform/Keys.h"
#include "platform/Loop.h"
#include "platform/Pictures.h"
#include "runtime/Runtime.h"

namespace {

class FormWidget : public QWidget {
 public:
  explicit FormWidget(TForm* form)
      : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), form_(form) {
    // Named outright: with no title Qt names the window only in _NET_WM_NAME
    // and leaves WM_NAME, which some desktop tools read instead, empty.
    setWindowTitle(QCoreApplication::applicationName());
  }

 protected:
  // The system's close request: the form decides, the widget never closes itself.
  void closeEvent(QCloseEvent* event) override {
    event->ignore();
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != this) return;  // blocked by a modal window, as all input is
    // A form hosted inside takes no close request of its own: the window's
    // goes to the window's form, modal or not.
    RunGuarded([this] { form_->Close(); });
  }
  void keyPressEvent(QKeyEvent* event) override {
    const QWidget* focus = focusWidget();
    const bool controlHasFocus = focus && focus != this && focus->isVisible();
    const bool chord =
        event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const TKeyCode key = KeyCodeOfQtKey(event->key());
    const TKeyEvent handler = form_->OnKeyDown;
    if (controlHasFocus || chord || key == 0 || !handler) return event->ignore();
    // A held key counts once: its repeats would toggle the pause on and off, or
    // carry an Enter from a closing dialog onto the board.
    if (event->isAutoRepeat()) return event->accept();
    RunGuarded([&] { handler(key); });
  }
  void resizeEvent(QResizeEvent*) override {
    if (isWindow()) RunGuarded(TNotifyEvent(form_->OnResize));
  }

 private:
  TForm* form_;
};

struct FormHandle : WidgetHandle {
  FormHandle(QWidget* w, TForm* f) : WidgetHandle(w), form(f) {
    visible = false;
    windowed = true;
  }
  void SetVisible(bool value) override;
  bool IsWindow() const override { return host == nullptr; }
  void ApplyZoom() override {
    if (host) WidgetHandle::ApplyZoom();
  }

  TForm* form;
  TForm* host = nullptr;
  bool modal = false;
  bool main = false;
};

FormHandle& FormHandleOf(const TForm& form) {
  return static_cast<FormHandle&>(*form.Handle());
}

// Hosted forms shown modally, the last on top. Qt's modality works between
// windows, so input inside one window is kept from what lies below the top
// one here.
std::vector<FormHandle*> hostedModals;

bool IsInputEvent(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::ToolTip:
    case QEvent::ContextMenu:
      return true;
    default:
      return false;
  }
}

// The hosted form shown modally on top; one just hidden blocks nothing, though
// its loop has not returned yet.
QWidget* TopHostedModal() {
  for (auto it = hostedModals.rbegin(); it != hostedModals.rend(); ++it)
    if ((*it)->visible) return (*it)->widget;
  return nullptr;
}

class HostedModalGuard : public QObject {
 protected:
  bool eventFilter(QObject* target, QEvent* event) override {
    if (!target->isWidgetType() || !IsInputEvent(event->type())) return false;
    const QWidget* top = TopHostedModal();
    const auto* widget = static_cast<const QWidget*>(target);
    if (!top || widget->window() != top->window()) return false;
    return widget != top && !top->isAncestorOf(widget);
  }
};

void GuardHostedModals() {
  static HostedModalGuard* guard = nullptr;
  if (guard) return;
  guard = new HostedModalGuard;
  QCoreApplication::instance()->installEventFilter(guard);
}

std::unique_ptr<WidgetHandle> NewFormHandle(TForm* form) {
  RequireApplication();
  auto* widget = new FormWidget(form);
  MarkWindowed(widget, true);
  return std::make_unique<FormHandle>(widget, form);
}

}  // namespace

void FormHandle::SetVisible(bool value) {
  const bool raise = host || QGuiApplication::platformName() != QLatin1String("offscreen");
  if (value == visible) {
    if (value && widget && raise) widget->raise();
    return;
  }
  visible = value;
  if (!value) {
    if (widget && host) WidgetHandle::SetVisible(false);
    if (widget && !host) widget->hide();
    WakeEventLoops();
    return;
  }
  // As the classic toolkit does, the show event comes before the window appears,
  // so that what it draws is in the first picture.
  RunGuarded(TNotifyEvent(form->OnShow));
  if (!visible || !widget) return;
  widget->show();
  if (raise) widget->raise();
  if (!host) return widget->activateWindow();
  // The keys go to the hosted form, unless one of its controls took them.
  QWidget* focus = widget->window()->focusWidget();
  if (!focus || !widget->isAncestorOf(focus)) widget->setFocus(Qt::OtherFocusReason);
}

// --- TForm --------------------------------------------------------------------------

TForm::TForm() : TWinControl(nullptr, NewFormHandle(this)) {}

TForm::~TForm() = default;

void TForm::SetClientSize(int width, int height) {
  SetBounds(Left(), Top(), width, height);
}

int TForm::ClientWidth() const {
  if (Hosted()) return Width();
  return (Width() + Zoom() - 1) / Zoom();
}

int TForm::ClientHeight() const {
  if (Hosted()) return Height();
  return (Height() + Zoom() - 1) / Zoom();
}

void TForm::CenterOnScreen() {
  if (const TForm* host = Host()) {
    SetBounds((host->ClientWidth() - Width()) / 2, (host->ClientHeight() - Height()) / 2, Width(),
              Height());
    return;
  }
  const QScreen* primary = QGuiApplication::primaryScreen();
  if (!primary) return;
  const QRect screen = primary->geometry();
  SetBounds(screen.x() + (screen.width() - Width()) / 2,
            screen.y() + (screen.height() - Height()) / 2, Width(), Height());
}

void TForm::SetHost(TForm* host) {
  FormHandle& handle = FormHandleOf(*this);
  if (handle.visible) throw EInvalidOperation("Cannot change the host of a visible form");
  QWidget* widget = handle.widget;
  const QRect bounds(Left(), Top(), Width(), Height());
  handle.host = host;
  if (host) {
    widget->setParent(WidgetOf(*host), Qt::Widget);
    widget->setAutoFillBackground(true);
  } else {
    widget->setParent(nullptr, Qt::Window | Qt::FramelessWindowHint);
  }
  widget->hide();
  SetBounds(bounds.x(), bounds.y(), bounds.width(), bounds.height());
}

bool TForm::Hosted() const {
  return FormHandleOf(*this).host != nullptr;
}

TForm* TForm::Host() const {
  return FormHandleOf(*this).host;
}

TWindowState TForm::WindowState() const {
  const Qt::WindowStates state = WidgetOf(*this)->windowState();
  if (state & Qt::WindowMinimized) return wsMinimized;
  if (state & Qt::WindowFullScreen) return wsFullScreen;
  if (state & Qt::WindowMaximized) return wsMaximized;
  return wsNormal;
}

void TForm::SetWindowState(TWindowState state) {
  QWidget* widget = WidgetOf(*this);
  if (Hosted()) return;
  switch (state) {
    case wsMinimized:
      return widget->setWindowState(widget->windowState() | Qt::WindowMinimized);
    case wsMaximized:
      return widget->setWindowState(Qt::WindowMaximized);
    case wsFullScreen:
      return widget->setWindowState(Qt::WindowFullScreen);
    case wsNormal:
      return widget->setWindowState(Qt::WindowNoState);
  }
}

void TForm::SetMinimumSize(int width, int height) {
  if (!Hosted()) WidgetOf(*this)->setMinimumSize(std::max(width, 0), std::max(height, 0));
}

void TForm::Show() {
  SetVisible(true);
}
void TForm::Hide() {
  SetVisible(false);
}

void TForm::Close() {
  // An OnClose that raises leaves the form open; the error goes to the caller.
  if (const TNotifyEvent handler = OnClose) handler();
  if (FormHandleOf(*this).main)
    EndEventLoops();
  else
    Hide();
}

void TForm::ShowModal() {
  FormHandle& handle = FormHandleOf(*this);
  if (handle.visible) throw EInvalidOperation("Cannot make a visible window modal");
  if (EventLoopsEnded()) return;
  QPointer<QWidget> widget = handle.widget;
  struct ModalScope {
    FormHandle& handle;
    QPointer<QWidget> widget;
    ~ModalScope() {
      handle.modal = false;
      if (widget && handle.visible) {
        handle.visible = false;
        widget->hide();
      }
      if (handle.host) {
        LeaveHosted();
        return;
      }
      if (widget) widget->setWindowModality(Qt::NonModal);
    }
    void LeaveHosted() {
      std::erase(hostedModals, &handle);
      // The keys go back to the form below, or to the host.
      if (QWidget* below = TopHostedModal())
        below->setFocus(Qt::OtherFocusReason);
      else if (widget && widget->window())
        widget->window()->setFocus(Qt::OtherFocusReason);
    }
  } scope{handle, widget};
  handle.modal = true;
  if (handle.host) {
    GuardHostedModals();
    hostedModals.push_back(&handle);
  } else {
    widget->setWindowModality(Qt::ApplicationModal);
  }
  Show();
  RunEventLoop([&handle] { return !handle.visible || EventLoopsEnded(); });
}

void MakeMainForm(TForm& form) {
  FormHandleOf(form).main = true;
}

bool TForm::IsModal() const {
  return FormHandleOf(*this).modal;
}

void TForm::Grab(TBitmap& into) const {
  const QImage image = WidgetOf(*this)->grab().toImage();
  into.SetSize(0, 0);
  into.SetSize(image.width(), image.height());
  BlitImage(*into.Canvas().Target(), 0, 0, image);  // converted to a picture's format
}
