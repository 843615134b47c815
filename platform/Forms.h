// Windows, controls, timers and the application with its event loop: a thin layer
// on Qt Widgets that keeps the classic toolkit's names and rules. Every event
// handler runs guarded: an exception leaving it is reported through the error
// reporter (System.h) and the event loop goes on.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Graphics.h"

enum TMouseButton { mbLeft, mbRight, mbMiddle };

using TNotifyEvent = std::function<void()>;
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
                   vkUp = 0x26, vkRight = 0x27, vkDown = 0x28, vkF1 = 0x70;
using TKeyEvent = std::function<void(TKeyCode key)>;

struct WidgetHandle;  // the Qt side of a control (platform internal)
class TWinControl;

// Position and size are in pixels of the parent (screen pixels for a form).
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
  // The control's pixel (x, y) in screen pixels.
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

// A frameless top-level window placed in screen pixels.
class TForm : public TWinControl {
 public:
  TForm();
  ~TForm() override;

  // Client size; the form has no frame, so this is the window's size.
  void SetClientSize(int width, int height);
  void CenterOnScreen();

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
  // A key pressed while the form has the keyboard and no control of its holds the
  // focus (an edit box with the focus keeps every key). Keys held with Ctrl, Alt
  // or the logo key are left to the system.
  TKeyEvent OnKeyDown;

  // What the form's window shows now, composed with all its children.
  void Grab(TBitmap& into) const;
};

// A timer on the one clock. Enabling starts a new interval; setting the current
// value changes nothing; a handler that disables its own timer gets no further
// tick; late ticks are never made up in bursts.
class TTimer {
 public:
  TTimer();
  ~TTimer();
  TTimer(const TTimer&) = delete;
  TTimer& operator=(const TTimer&) = delete;

  std::int32_t Interval() const { return interval_; }
  void SetInterval(std::int32_t ms);  // restarts the interval when enabled and changed
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool value);
  // Stops an enabled timer and keeps the time left in its interval; Resume
  // ticks after that time, then every Interval again. Disabling the timer drops
  // what was kept; enabling an enabled timer leaves it suspended.
  void Suspend();
  void Resume();
  bool Suspended() const;
  TNotifyEvent OnTimer;

  struct Impl;

 private:
  std::int32_t interval_ = 1000;
  bool enabled_ = true;
  std::unique_ptr<Impl> impl_;
};

class TApplication {
 public:
  // Forms still there when the program ends are left to the system: Qt's own
  // statics may be gone by then.
  ~TApplication();

  // Starts Qt (on the xcb platform unless QT_QPA_PLATFORM says otherwise), the
  // embedded fonts and the sound device. Call once, before any form. Every pixel
  // of the game is then shown as a zoom × zoom block of screen pixels, never
  // smoothed; the game goes on in its own pixels, and sees every position (of a
  // control, the work area, the cursor, the mouse) divided by the zoom, rounded
  // down. The desktop's own scale is not applied on top: the zoom includes it.
  void Initialize(int zoom = 1);
  bool Initialized() const;

  // The first form created is the main form. The application owns its forms.
  template <class T>
  T* CreateForm() {
    auto form = std::make_unique<T>();
    T* raw = form.get();
    AddForm(std::move(form));
    return raw;
  }
  TForm* MainForm() const;

  // Shows the main form (its OnShow comes once), then handles events until the
  // program is told to end; then runs every form's OnDestroy and frees them.
  void Run();
  // The event loops stop once the running handler returns; a modal showing
  // returns at once; the main form's OnClose does not run.
  void Terminate();
  bool Terminated() const;
  // Runs the handlers of all waiting input, timer ticks and repaints, then
  // returns without waiting. Nests.
  void ProcessMessages();
  // Waits for the next event (on the virtual clock: the next timer tick or
  // scheduled action) and handles what has come. Returns at once once the
  // application terminates.
  void HandleMessage();
  // Every visible form goes to the task bar.
  void Minimize();
  // The windows' icon, from a built-in ICON resource, with the pictures of
  // further ICON resources (icon files or PNG pictures) as its other sizes.
  // The main resource's pictures come first.
  void SetIcon(const std::string& resourceName, const std::vector<std::string>& otherSizes = {});

  // Frees all forms (running OnDestroy first) and clears Terminated, so that a
  // test can build a fresh set of windows in the same process.
  void DestroyForms();

 private:
  void AddForm(std::unique_ptr<TForm> form);
  std::vector<std::unique_ptr<TForm>> forms_;
};

extern TApplication Application;
