// The X display read straight from the server, before Qt opens it: Qt chooses
// its scale once, as it starts, so the zoom must be known by then.
#include "platform/Display.h"

#include <xcb/randr.h>
#include <xcb/xcb.h>

#include <QByteArray>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>

namespace {

constexpr double BaseDpi = 96.0;

struct FreeReply {
  void operator()(void* reply) const { std::free(reply); }
};
template <class T>
using Reply = std::unique_ptr<T, FreeReply>;

struct Disconnect {
  void operator()(xcb_connection_t* c) const { xcb_disconnect(c); }
};

xcb_screen_t* ScreenNumber(xcb_connection_t* c, int number) {
  xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
  for (; it.rem; xcb_screen_next(&it), --number)
    if (number == 0) return it.data;
  return nullptr;
}

// The primary monitor, or the first; the whole root where RandR 1.5 is missing.
TRect MonitorOf(xcb_connection_t* c, const xcb_screen_t& screen) {
  const TRect root = Rect(0, 0, screen.width_in_pixels, screen.height_in_pixels);
  const xcb_query_extension_reply_t* randr = xcb_get_extension_data(c, &xcb_randr_id);
  if (!randr || !randr->present) return root;
  Reply<xcb_randr_query_version_reply_t> version(
      xcb_randr_query_version_reply(c, xcb_randr_query_version(c, 1, 5), nullptr));
  if (!version || version->major_version < 1 ||
      (version->major_version == 1 && version->minor_version < 5))
    return root;
  Reply<xcb_randr_get_monitors_reply_t> monitors(
      xcb_randr_get_monitors_reply(c, xcb_randr_get_monitors(c, screen.root, 1), nullptr));
  if (!monitors) return root;
  std::optional<TRect> first;
  for (auto it = xcb_randr_get_monitors_monitors_iterator(monitors.get()); it.rem;
       xcb_randr_monitor_info_next(&it)) {
    const xcb_randr_monitor_info_t& m = *it.data;
    const TRect r = Rect(m.x, m.y, m.x + m.width, m.y + m.height);
    if (m.primary) return r;
    if (!first) first = r;
  }
  return first.value_or(root);
}

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
  Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
      c, xcb_intern_atom(c, 1, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
  return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

Reply<xcb_get_property_reply_t> RootProperty(xcb_connection_t* c, const xcb_screen_t& screen,
                                             xcb_atom_t property, xcb_atom_t type,
                                             std::uint32_t longs) {
  if (property == XCB_ATOM_NONE) return nullptr;
  return Reply<xcb_get_property_reply_t>(xcb_get_property_reply(
      c, xcb_get_property(c, 0, screen.root, property, type, 0, longs), nullptr));
}

// The window manager's work area of the first desktop, cut to the monitor, as
// Qt reads it; the whole monitor where there is none.
TRect WorkAreaOf(xcb_connection_t* c, const xcb_screen_t& screen, const TRect& monitor) {
  const auto reply = RootProperty(c, screen, Atom(c, "_NET_WORKAREA"), XCB_ATOM_CARDINAL, 4);
  if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 16)
    return monitor;
  const auto* v = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
  const TRect area = Rect(int(v[0]), int(v[1]), int(v[0] + v[2]), int(v[1] + v[3]));
  const TRect cut =
      Rect(std::max(area.Left, monitor.Left), std::max(area.Top, monitor.Top),
           std::min(area.Right, monitor.Right), std::min(area.Bottom, monitor.Bottom));
  return cut.Width() > 0 && cut.Height() > 0 ? cut : monitor;
}

std::string ResourcesOf(xcb_connection_t* c, const xcb_screen_t& screen) {
  const auto reply = RootProperty(c, screen, XCB_ATOM_RESOURCE_MANAGER, XCB_ATOM_STRING, 1 << 16);
  if (!reply) return {};
  return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                     std::size_t(xcb_get_property_value_length(reply.get())));
}

std::unique_ptr<xcb_connection_t, Disconnect> probe;

double PositiveNumber(const std::string& text) {
  std::istringstream in(text);
  in.imbue(std::locale::classic());
  double value = 0;
  return in >> value && value > 0 ? value : 0;
}

}  // namespace

double DesktopScaleOf(const std::string& resources, const std::string& qtScaleFactor) {
  double scale = 1;
  std::istringstream lines(resources);
  for (std::string line; std::getline(lines, line);) {
    const std::string key = "Xft.dpi:";
    if (line.compare(0, key.size(), key) != 0) continue;
    if (const double dpi = PositiveNumber(line.substr(key.size()))) scale = dpi / BaseDpi;
  }
  if (const double factor = PositiveNumber(qtScaleFactor)) scale *= factor;
  return scale;
}

std::optional<TDisplay> ProbeDisplay() {
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  if (!platform.isEmpty() && !platform.startsWith("xcb")) return std::nullopt;
  const QByteArray name = qgetenv("DISPLAY");
  int number = 0;
  probe.reset(xcb_connect(nullptr, &number));
  xcb_connection_t* c = probe.get();
  xcb_screen_t* screen = xcb_connection_has_error(c) ? nullptr : ScreenNumber(c, number);
  if (!screen) {
    CloseDisplayProbe();
    throw EDisplayError(name.toStdString());
  }
  const TRect monitor = MonitorOf(c, *screen);
  return TDisplay{
      WorkAreaOf(c, *screen, monitor),
      DesktopScaleOf(ResourcesOf(c, *screen), qgetenv("QT_SCALE_FACTOR").toStdString())};
}

void CloseDisplayProbe() {
  probe.reset();
}
