// Windows and controls: a thin layer on Qt Widgets that keeps the classic
// toolkit's names and rules. Every event handler runs guarded: an exception leaving it is reported
// through the error reporter (System.h) and the event loop goes on.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Graphics.h"
#include "platform/Timer.h"

enum TMouseButton : std::uint8_t { mbLeft, mbRight, mbMiddle };

// Button and position in the control's own pixels.
using TMouseEvent = std::function<void(TMouseButton button, int x, int y)>;
using TMouseMoveEvent = std::function<void(int x, int y)>;
// Key is the typed character (13 for Enter, 8 for Backspace, otherwise the
// Unicode code point); setting it to 0 swallows the key.
using TKeyPressEvent = std::function<void(char32_t& key)>;

// Virtual key codes, as the classic toolkit numbers them; letters and digits are
// their upper-case characters ('N').
using TKeyCode = std::uint16_t;
constexpr TKeyCode vkReturn = 0x0D, vkPause = 0x13, vkEscape = 0x1B, vkSpace = 0x20, vkLeft = 0x25,
                   vkUp = 0x26, vkRight = 0x27, vkDown = 0x28, vkF1 = 0x70, vkF11 = 0x7A;
using TKeyEvent = std::function<void(TKeyCode key)>;

struct WidgetHandle;  // the Qt side of a control (platform internal)
class TWinControl;

// Position and size are in game pixels of the parent; a window's are in screen
// pixels, and a hosted form's in game pixels of its host (see TForm).
// A control belongs to its parent, which frees it: create controls with new.
// A control freed earlier (say, one kept in a unique_ptr) leaves its parent.
class TControl {
 public:
  virtual ~TControl();
  TControl(const TControl&) = delete;
  TControl& operator=(const TControl&) = delete;

  int Left() const;
  int Top() const;
  int Width() const;
  int Height() const;
  void SetLeft(int value);
  void SetTop(int value);
  void SetWidth(int value);
  void SetHeight(int value);
  void SetBounds(int left, int top, int width, int height);

  bool Visible() const;  // its own flag, as set by Show/Hide/SetVisible
  void SetVisible(bool value);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  // A disabled control takes no mouse or keyboard input.
  bool Enabled() const;
  void SetEnabled(bool value);
  // Shown as a tool tip when the mouse rests on the control.
  std::string Hint() const;
  void SetHint(const std::string& text);
  // Hand cursor over the control (labels default to it).
  void SetHandCursor(bool hand);

  TWinControl* Parent() const { return parent_; }
  // The control's pixel (x, y) in game pixels of the screen.
  TPoint ClientToScreen(TPoint p) const;
  WidgetHandle* Handle() const { return handle_.get(); }

 protected:
  TControl(TWinControl* parent, std::unique_ptr<WidgetHandle> handle);

 private:
  TWinControl* parent_;
  std::unique_ptr<WidgetHandle> handle_;
};

// A control that holds other controls and clips them to its bounds.
class TWinControl : public TControl {
 protected:
  using TControl::TControl;
};

// Borderless, no bevel; lies above its parent's images.
class TPanel : public TWinControl {
 public:
  explicit TPanel(TWinControl* parent);
};

// Transparent, captionless click area with a hand cursor. No clicks while disabled.
class TLabel : public TControl {
 public:
  explicit TLabel(TWinControl* parent);
  TNotifyEvent OnClick;
};

// The outline of a rectangle over whatever lies beneath, in the pen's colour and
// width, drawn inside the bounds. It is a layer of its own: it never draws into
// the pictures under it, and clicks go through it to them.
class TShape : public TControl {
 public:
  explicit TShape(TWinControl* parent);
  void SetPen(TColor color, int width);
};

// Keeps a picture, made at the control's size the first time it is drawn on, and
// shows it until it is drawn over. Drawing marks only the changed rectangle.
class TImage : public TControl {
 public:
  explicit TImage(TWinControl* parent);
  ~TImage() override;
  TCanvas& Canvas();
  TMouseEvent OnMouseDown;
  TMouseMoveEvent OnMouseMove;
  TMouseEvent OnMouseUp;

 private:
  std::unique_ptr<CanvasTarget> picture_;
  TCanvas canvas_;
};

// One line of text. Text is UTF-8; characters that Windows-1250 cannot hold are
// refused as they are typed.
class TEdit : public TControl {
 public:
  explicit TEdit(TWinControl* parent);
  std::string Text() const;
  void SetText(const std::string& text);
  int MaxLength() const;
  void SetMaxLength(int value);  // 0: no limit
  void SetFocus();
  bool Focused() const;
  TKeyPressEvent OnKeyPress;
};

enum TWindowState : std::uint8_t { wsNormal, wsMinimized, wsMaximized, wsFullScreen };

// A form is a frameless top-level window, placed and sized in screen pixels
// (where the platform lets a program place windows at all), or hosted: a panel
// inside another form's window, in that form's game pixels, stacked above
// everything there. The application hosts every form after the first in the
// first (Application.h).
class TForm : public TWinControl {
 public:
  TForm();
  ~TForm() override;

  // Client size; the form has no frame, so this is the window's size.
  void SetClientSize(int width, int height);
  // The client area in game pixels: a window's size divided by the zoom,
  // rounded up, so that what covers it covers every screen pixel.
  int ClientWidth() const;
  int ClientHeight() const;
  // A window is centred on its screen; a hosted form on its host.
  void CenterOnScreen();

  // Makes the form a panel of the host's window (nullptr: a window again).
  // Only while it is hidden.
  void SetHost(TForm* host);
  bool Hosted() const;
  TForm* Host() const;

  // A window's state, as the desktop keeps it. Minimising, maximising and
  // fullscreen need a window manager or compositor; without one they are asks
  // that nobody answers.
  TWindowState WindowState() const;
  void SetWindowState(TWindowState state);
  // The smallest size the desktop may give the window, in screen pixels.
  void SetMinimumSize(int width, int height);

  void Show();
  void Hide();
  // Asks to close: runs OnClose; if OnClose raised, the form stays open. A
  // closing main form ends the program; any other form just hides (and a
  // modal showing returns).
  void Close();
  // Shows the form and runs a nested event loop until it closes: other forms
  // take no input (their input is dropped, never delivered later), timers keep
  // ticking, repaints go on. Returns at once once the application terminates.
  // Raises EInvalidOperation ("Cannot make a visible window modal") when the
  // form is already visible.
  void ShowModal();
  bool IsModal() const;

  TNotifyEvent OnShow;     // each time the form is shown (the main form: once)
  TNotifyEvent OnClose;    // a close was asked for, by Close() or by the system
  TNotifyEvent OnDestroy;  // run by the application before it frees the form
  TNotifyEvent OnResize;   // a window was given a new size (by the desktop or by the form)
  // A key pressed while the form has the keyboard and no control of its holds the
  // focus (an edit box with the focus keeps every key). A held key comes once,
  // not with the keyboard's repeats. Keys held with Ctrl, Alt or the logo key
  // are left to the system.
  TKeyEvent OnKeyDown;

  // What the form's window shows now, composed with all its children.
  void Grab(TBitmap& into) const;
};
