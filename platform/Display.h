// The display the game opens, found before the windowing starts: Qt ends the
// program when it cannot open one, so it is tried first, and the game can say
// so in its own words.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "runtime/Runtime.h"

// The variable that names a display, and its value (empty when it is not set).
struct TDisplayName {
  std::string Variable;  // "DISPLAY" or "WAYLAND_DISPLAY"
  std::string Value;
};

// No display can be opened: every one tried is listed, in the order tried.
class EDisplayError : public Exception {
 public:
  explicit EDisplayError(std::vector<TDisplayName> tried)
      : Exception(MessageOf(tried)), Tried(std::move(tried)) {}
  std::vector<TDisplayName> Tried;

 private:
  static std::string MessageOf(const std::vector<TDisplayName>& tried);
};

// The windowing platforms to try, in order, as Qt would: QT_QPA_PLATFORM when
// it is set ("wayland;xcb" tries both); else Wayland then X11 in a Wayland
// session (XDG_SESSION_TYPE=wayland), X11 elsewhere.
std::vector<std::string> PlatformsToTry(const std::string& qtPlatform,
                                        const std::string& sessionType);

// Tries the platforms in turn and settles on the first whose display answers
// (QT_QPA_PLATFORM is then set to it), so that Qt never fails to open it.
// Platforms other than Wayland and X11 (offscreen, in tests) are left to Qt.
// Raises EDisplayError when none answers. An X connection stays open until
// CloseDisplayProbe: an X server with no other client resets when its last
// one leaves, and may then refuse the next one, the application's own.
void ProbeDisplay();
void CloseDisplayProbe();
