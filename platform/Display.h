// The screen the game opens on, read before the windowing starts: its work area
// in the screen's own pixels and the scale the desktop asks for. The game
// chooses its whole-number zoom from these before the first window exists.
#pragma once

#include <optional>
#include <string>

#include "platform/Graphics.h"
#include "runtime/Runtime.h"

// There is no display to open, or it cannot be opened. Display is the name
// that was tried (the value of DISPLAY; empty when it is not set).
class EDisplayError : public Exception {
 public:
  explicit EDisplayError(const std::string& display)
      : Exception("Cannot open display '" + display + "'"), Display(display) {}
  std::string Display;
};

struct TDisplay {
  TRect WorkArea;       // the primary monitor less the panels, in device pixels
  double DesktopScale;  // Xft.dpi / 96 times QT_SCALE_FACTOR; 1 when nothing is asked
};

// Reads the X display that the application will open. nullopt on another
// windowing platform (QT_QPA_PLATFORM set to something else), which is then
// left to open as it does. Raises EDisplayError when there is no X display or
// it cannot be opened; its message names the display.
// The connection stays open until CloseDisplayProbe: an X server with no other
// client resets when its last one leaves, and may then refuse the next one,
// the application's own.
std::optional<TDisplay> ProbeDisplay();
void CloseDisplayProbe();

// The desktop's scale from the text of the X resources and the value of
// QT_SCALE_FACTOR (either may be empty): 1 where neither asks for anything.
double DesktopScaleOf(const std::string& resources, const std::string& qtScaleFactor);
