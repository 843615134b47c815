// Test input: events posted to the form's window as the window system would
// deliver them, so Qt finds the control under the point, skips disabled ones and
// drops what a modal form blocks.
#include "tests/support/TestInput.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWindow>
#include <functional>

#include "platform/Controls.h"
#include "platform/Keys.h"
#include "platform/Pictures.h"
#include "runtime/Runtime.h"

namespace {

Qt::MouseButtons heldButtons = Qt::NoButton;

// Input waits in the event queue as a delivery order and becomes a Qt event only
// when its turn comes: a Qt 6 mouse event shares its point with the pointing
// device, so several waiting at once would all end up at the last position.
class Delivery : public QEvent {
 public:
  explicit Delivery(std::function<void()> deliver)
      : QEvent(QEvent::Type(QEvent::User + 0x5255)), deliver_(std::move(deliver)) {}
  void Deliver() const { deliver_(); }

 private:
  std::function<void()> deliver_;
};

class Courier : public QObject {
 public:
  bool event(QEvent* event) override {
    if (event->type() != QEvent::Type(QEvent::User + 0x5255)) return QObject::event(event);
    static_cast<Delivery*>(event)->Deliver();
    return true;
  }
};

template <class MakeEvent>
void Post(QWindow* window, MakeEvent make) {
  static Courier courier;
  QCoreApplication::postEvent(&courier, new Delivery([target = QPointer<QWindow>(window), make] {
    if (!target) return;
    auto event = make();
    QCoreApplication::sendEvent(target, &event);
  }));
}

Qt::MouseButton QtButton(TMouseButton button) {
  switch (button) {
    case mbRight:
      return Qt::RightButton;
    case mbMiddle:
      return Qt::MiddleButton;
    case mbLeft:
      break;
  }
  return Qt::LeftButton;
}

QWindow* WindowOf(const TControl& control) {
  QWidget* top = WidgetOf(control)->window();
  QWindow* window = top->windowHandle();
  if (!window || !top->isVisible()) throw EInvalidOperation("Input for a window that is not shown");
  return window;
}

void PostMouse(TControl& control, QEvent::Type type, int x, int y, Qt::MouseButton button) {
  QWidget* widget = WidgetOf(control);
  QWindow* window = WindowOf(control);
  // The last window pixel of the game pixel: only rounding down takes it back.
  const QPoint pixel(x * Zoom() + Zoom() - 1, y * Zoom() + Zoom() - 1);
  const QPoint local = widget->mapTo(widget->window(), pixel);
  const QPoint global = widget->mapToGlobal(pixel);
  if (type == QEvent::MouseButtonPress) heldButtons |= button;
  if (type == QEvent::MouseButtonRelease) heldButtons &= ~Qt::MouseButtons(button);
  const Qt::MouseButtons held = heldButtons;
  Post(window, [=] { return QMouseEvent(type, local, global, button, held, Qt::NoModifier); });
}

int KeyCodeOf(char32_t c) {
  switch (c) {
    case 13:
      return Qt::Key_Return;
    case 8:
      return Qt::Key_Backspace;
    case 27:
      return Qt::Key_Escape;
    default:
      break;
  }
  // Qt's codes for printable ASCII are the upper-case characters.
  if (c >= 'a' && c <= 'z') return int(c - 'a' + 'A');
  if (c > 32 && c < 127) return int(c);
  if (c == 32) return Qt::Key_Space;
  return Qt::Key_unknown;
}

void PostKey(TEdit& edit, char32_t c) {
  QWindow* window = WindowOf(edit);
  const QString text = QString::fromUcs4(&c, 1);
  const int key = KeyCodeOf(c);
  Post(window, [=] { return QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text); });
  Post(window, [=] { return QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, text); });
}

// What a key types: letters their lower-case character, Space, Enter and Escape
// their control characters, other keys nothing.
QString TextOfKeyCode(TKeyCode key) {
  if (key >= 'A' && key <= 'Z') return QString(QChar(key - 'A' + 'a'));
  if ((key >= '0' && key <= '9') || key == vkSpace || key == vkReturn || key == vkEscape)
    return QString(QChar(key == vkReturn ? '\r' : key));
  return QString();
}

}  // namespace

void ClickAt(TControl& control, int x, int y, TMouseButton button) {
  MouseDownAt(control, x, y, button);
  MouseUpAt(control, x, y, button);
}

void MouseDownAt(TControl& control, int x, int y, TMouseButton button) {
  PostMouse(control, QEvent::MouseButtonPress, x, y, QtButton(button));
}

void MouseMoveTo(TControl& control, int x, int y) {
  PostMouse(control, QEvent::MouseMove, x, y, Qt::NoButton);
}

void MouseUpAt(TControl& control, int x, int y, TMouseButton button) {
  PostMouse(control, QEvent::MouseButtonRelease, x, y, QtButton(button));
}

void TypeText(TEdit& edit, const std::string& text) {
  for (const uint c : QString::fromStdString(text).toUcs4()) PostKey(edit, char32_t(c));
}

void PressKey(TEdit& edit, char32_t key) {
  PostKey(edit, key);
}

void PressKey(TForm& form, TKeyCode code, bool repeated) {
  QWindow* window = WindowOf(form);
  const int key = QtKeyOfKeyCode(code);
  const QString text = TextOfKeyCode(code);
  Post(window, [=] { return QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text, repeated); });
  Post(window, [=] { return QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, text, repeated); });
}

void RequestClose(TForm& form) {
  Post(WindowOf(form), [] { return QCloseEvent(); });
}
