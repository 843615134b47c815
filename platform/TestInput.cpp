// Test input: events posted to the form's window as the window system would
// deliver them, so Qt finds the control under the point, skips disabled ones and
// drops what a modal form blocks.
#include "platform/TestInput.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWindow>

#include "platform/Internal.h"
#include "platform/Runtime.h"

namespace {

// Buttons pressed by test input and not yet released; every mouse event carries this set, as a
// real window system reports it.
Qt::MouseButtons heldButtons = Qt::NoButton;

// mbLeft, and any value the switch does not name, give the left button.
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
  // Events go to the top-level window, so it must have a window handle and be visible; otherwise
  // EInvalidOperation is raised.
  if (!window || !top->isVisible()) throw EInvalidOperation("Input for a window that is not shown");
  return window;
}

void PostMouse(TControl& control, QEvent::Type type, int x, int y, Qt::MouseButton button) {
  QWidget* widget = WidgetOf(control);
  QWindow* window = WindowOf(control);
  // x and y are in the control's own pixels; local is the same point in the top-level window's
  // pixels, because the event is posted to that window and Qt finds the child under it.
  const QPoint local = widget->mapTo(widget->window(), QPoint(x, y));
  const QPoint global = widget->mapToGlobal(QPoint(x, y));
  // The held set changes before the event is built, so a press includes its own button and a
  // release no longer does.
  if (type == QEvent::MouseButtonPress) heldButtons |= button;
  if (type == QEvent::MouseButtonRelease) heldButtons &= ~Qt::MouseButtons(button);
  QCoreApplication::postEvent(
      window, new QMouseEvent(type, local, global, button, heldButtons, Qt::NoModifier));
}

// Carriage return, backspace and escape get their own Qt keys.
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
  // Other printable ASCII passes through as its own number; space has its own key, and anything
  // else, non-ASCII included, is Key_unknown and arrives only as text.
  if (c > 32 && c < 127) return int(c);
  if (c == 32) return Qt::Key_Space;
  return Qt::Key_unknown;
}

void PostKey(TEdit& edit, char32_t c) {
  QWindow* window = WindowOf(edit);
  const QString text = QString::fromUcs4(&c, 1);
  const int key = KeyCodeOf(c);
  // A press and then a release are posted, both carrying the character as their text.
  QCoreApplication::postEvent(window, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
  QCoreApplication::postEvent(window, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, text));
}

}  // namespace

// Press and release are posted at the same point, in that order.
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
  // The text is converted to UCS-4 so that each character, not each UTF-8 byte, becomes one key
  // press.
  for (const uint c : QString::fromStdString(text).toUcs4()) PostKey(edit, char32_t(c));
}

void PressKey(TEdit& edit, char32_t key) {
  PostKey(edit, key);
}

// The close is posted, not sent, so it arrives only when events are next handled.
void RequestClose(TForm& form) {
  QCoreApplication::postEvent(WindowOf(form), new QCloseEvent);
}
