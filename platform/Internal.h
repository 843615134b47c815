// The platform's own plumbing between its modules: the Qt side of pictures and
// controls, the timers both clocks drive, the event loops and the embedded fonts.
// Only platform sources include this.
#pragma once

#include <QFont>
#include <QImage>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/Forms.h"
#include "platform/Graphics.h"

class QTimer;

// --- Pictures -------------------------------------------------------------------
// A bitmap's picture, or an image control's picture. Pictures are made when
// first drawn on or read, white: a bitmap at its size, a control at its own.
// A picture that covers the whole target is taken over, shared, not copied:
// start-up then decodes each big picture once into the memory it ends in.
// A picture filled whole with a repeated pattern keeps just the pattern until
// something else is drawn on it or read from it; a control paints the pattern.
// Pictures hold R, G, B bytes: nothing needs a fourth byte, and the big
// backgrounds take three quarters of the memory they would with 32-bit pixels.
// A picture in another format is converted when taken over.
constexpr QImage::Format kPictureFormat = QImage::Format_RGB888;

struct CanvasTarget {
  QImage image;                     // kPictureFormat; null until made
  QImage pattern;                   // while unmade: repeated from the corner (RGB32)
  QSize whiteSize;                  // a bitmap's size while its picture is unmade
  QPointer<QWidget> widget;         // the control showing it, if any
  QImage& Picture();                // makes the picture on first use
  QSize Size() const;               // without making the picture
  void Adopt(const QImage& whole);  // takes over a picture of exactly Size()
  void Changed(const QRect& area);  // repaints the area of the control
};

QImage NewPicture(int width, int height);  // white
QColor ToQColor(TColor color);
TColor FromQRgb(QRgb rgb);
// Copies the whole image to (x, y) of the target, clipped, opaque.
void BlitImage(CanvasTarget& target, int x, int y, const QImage& image);
// Decodes a JPEG picture into a picture; raises EInvalidGraphic.
QImage DecodeJpeg(std::span<const std::uint8_t> data);

// The embedded Liberation Sans with the canvas's settings. Whatever lays out
// text calls RegisterEmbeddedFonts first; hints are watched for once
// RegisterEmbeddedFontsBeforeText has run.
void RegisterEmbeddedFonts();
void RegisterEmbeddedFontsBeforeText();
QFont MakeFont(const TFont& font);

// --- Controls -------------------------------------------------------------------
// Owns the control's widget and the controls placed on it. A control freed
// before its parent leaves the parent's list; a parent frees what is left.
struct WidgetHandle {
  explicit WidgetHandle(QWidget* w);
  virtual ~WidgetHandle();
  virtual void SetVisible(bool value);

  QPointer<QWidget> widget;
  TControl* owner = nullptr;
  std::vector<TControl*> children;
  bool visible = true;
  bool windowed = false;  // panels, edits, forms: above images and labels
  std::string hint;
};

// Places a new control's widget in its parent's stacking order: images and
// labels below the parent's panels and edits.
void StackNewControl(WidgetHandle& handle);
QWidget* WidgetOf(const TControl& control);
TForm* FormOf(const TControl& control);

// --- Timers and clocks ----------------------------------------------------------
struct TTimer::Impl {
  TTimer* owner = nullptr;
  bool virtualClock = false;
  // Virtual clock.
  bool armed = false;
  std::int64_t due = 0;
  std::uint64_t order = 0;
  bool inHandler = false;
  bool* destroyed = nullptr;
  // Suspended: the time that was left in the interval.
  bool suspended = false;
  std::int64_t left = 0;
  // Real clock. A resumed timer runs its first interval short.
  std::unique_ptr<QTimer> qtimer;
  bool shortened = false;

  void Fire();  // runs OnTimer guarded, unless it is already running
};

// Virtual clock internals (Clock.cpp).
void ArmVirtualTimer(TTimer::Impl& timer);
void DisarmVirtualTimer(TTimer::Impl& timer);
void ForgetVirtualTimer(TTimer::Impl& timer);
// Pumps events and runs every timer tick and scheduled action that is due now,
// in time order, pumping after each.
void PumpVirtualTime();
// The earliest time anything can happen next, if anything is scheduled.
std::optional<std::int64_t> NextVirtualEvent();
void SetVirtualNow(std::int64_t now);

// --- Event loops (Application.cpp) -----------------------------------------------
// Handles events until finished() holds. Real clock: blocks until input or a
// timer; virtual clock: jumps from one due timer or action to the next.
void RunEventLoop(const std::function<bool()>& finished);
// Lets every running loop re-check its condition (after a close or Terminate).
void WakeEventLoops();
void RequireApplication();
