// The display tried straight, before Qt opens it: an X server through xcb, a
// Wayland compositor through its socket.
#include "platform/Display.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QByteArray>
#include <cstring>
#include <memory>

namespace {

// Deleter that closes the xcb connection held by probe.
struct Disconnect {
  void operator()(xcb_connection_t* c) const { xcb_disconnect(c); }
};

// The X connection kept open until CloseDisplayProbe.
std::unique_ptr<xcb_connection_t, Disconnect> probe;

std::string Env(const char* name) {
  return qgetenv(name).toStdString();
}

bool X11Answers() {
  // xcb_connect with no name uses DISPLAY; a failed connection is still an object, and reset
  // disconnects it.
  probe.reset(xcb_connect(nullptr, nullptr));
  if (!xcb_connection_has_error(probe.get())) return true;
  probe.reset();
  return false;
}

// The compositor's socket, as libwayland-client finds it.
std::string WaylandSocketPath() {
  // WAYLAND_DISPLAY defaults to wayland-0; an absolute name is the path itself, otherwise it lies
  // in XDG_RUNTIME_DIR, and with that unset there is no path.
  std::string name = Env("WAYLAND_DISPLAY");
  if (name.empty()) name = "wayland-0";
  if (name.front() == '/') return name;
  const std::string runtime = Env("XDG_RUNTIME_DIR");
  return runtime.empty() ? std::string() : runtime + "/" + name;
}

bool WaylandAnswers() {
  if (!Env("WAYLAND_SOCKET").empty()) return true;  // a connection handed over
  const std::string path = WaylandSocketPath();
  sockaddr_un address{};
  // The path and its terminating null must fit in sun_path.
  if (path.empty() || path.size() >= sizeof address.sun_path) return false;
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  // A successful connect means a compositor listens; the socket is closed at once.
  const bool answered =
      connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return answered;
}

bool IsWayland(const std::string& platform) {
  // A prefix test, so any platform name starting with wayland counts.
  return platform.rfind("wayland", 0) == 0;
}

bool IsX11(const std::string& platform) {
  return platform.rfind("xcb", 0) == 0;
}

}  // namespace

std::string EDisplayError::MessageOf(const std::vector<TDisplayName>& tried) {
  std::string text = "Cannot open display";
  for (const TDisplayName& name : tried) text += " " + name.Variable + "='" + name.Value + "'";
  return text;
}

std::vector<std::string> PlatformsToTry(const std::string& qtPlatform,
                                        const std::string& sessionType) {
  std::vector<std::string> platforms;
  const std::string list =
      !qtPlatform.empty() ? qtPlatform : (sessionType == "wayland" ? "wayland;xcb" : "xcb");
  std::size_t from = 0;
  // The list is split at each ';' and empty pieces are dropped: "wayland;;xcb" gives two. The last
  // pass sets from past the end, which stops the loop.
  while (from <= list.size()) {
    const std::size_t end = std::min(list.find(';', from), list.size());
    if (end > from) platforms.push_back(list.substr(from, end - from));
    from = end + 1;
  }
  return platforms;
}

void ProbeDisplay() {
  std::vector<TDisplayName> tried;
  for (const std::string& platform :
       PlatformsToTry(Env("QT_QPA_PLATFORM"), Env("XDG_SESSION_TYPE"))) {
    // A platform other than these ends the probe with QT_QPA_PLATFORM unchanged, even after
    // earlier ones failed.
    if (!IsWayland(platform) && !IsX11(platform)) return;  // another platform: Qt's to open
    if (IsWayland(platform) ? WaylandAnswers() : X11Answers()) {
      qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(platform));
      return;
    }
    // Each failed platform records the variable naming its display and that variable's value, for
    // the error message.
    if (IsWayland(platform))
      tried.push_back({"WAYLAND_DISPLAY", Env("WAYLAND_DISPLAY")});
    else
      tried.push_back({"DISPLAY", Env("DISPLAY")});
  }
  throw EDisplayError(tried);
}

void CloseDisplayProbe() {
  probe.reset();
}
