// The stand-ins for the operating system: the work area and the cursor.
#include "platform/System.h"

#include <QApplication>
#include <QCursor>
#include <QScreen>

#include "platform/Loop.h"
#include "platform/Pictures.h"

namespace {

std::optional<TRect> workAreaOverride;

}  // namespace

TRect GetWorkArea() {
  // The override answers before the application check, so tests can set it without a QApplication.
  if (workAreaOverride) return *workAreaOverride;
  RequireApplication();
  const QScreen* primary = QGuiApplication::primaryScreen();
  // With no primary screen the area is all zero.
  if (!primary) return Rect(0, 0, 0, 0);
  const QRect r = primary->availableGeometry();
  // Rect takes right and bottom edges: a 1920 x 1040 area at 0, 0 gives Rect(0, 0, 1920, 1040).
  return Rect(r.x(), r.y(), r.x() + r.width(), r.y() + r.height());
}

void SetWorkAreaOverride(std::optional<TRect> area) {
  workAreaOverride = area;
}

bool CanPlaceWindows() {
  RequireApplication();
  const QString platform = QGuiApplication::platformName();
  // A platform named wayland or starting with wayland- counts as Wayland; every other one, X11
  // included, may place windows.
  return platform != QLatin1String("wayland") && !platform.startsWith(QLatin1String("wayland-"));
}

TPoint GetCursorPos() {
  RequireApplication();
  const QPoint p = QCursor::pos();
  return {GamePixel(p.x()), GamePixel(p.y())};
}
