// The embedded Liberation Sans, registered with Qt at start-up so that text
// looks the same on every machine whatever fonts it has installed.
#include <QFile>
#include <QFontDatabase>
#include <QStringList>

#include "platform/Internal.h"

namespace {

QString embeddedFamily = QStringLiteral("Liberation Sans");

}  // namespace

void RegisterEmbeddedFonts() {
  static bool done = false;
  if (done) return;
  done = true;
  for (const char* path : {":/platform/fonts/LiberationSans-Regular.ttf",
                           ":/platform/fonts/LiberationSans-Bold.ttf"}) {
    QFile file(QString::fromLatin1(path));
    if (!file.open(QIODevice::ReadOnly)) continue;
    const int id = QFontDatabase::addApplicationFontFromData(file.readAll());
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (!families.isEmpty()) embeddedFamily = families.first();
  }
}

QFont MakeFont(const TFont& font) {
  QFont result(embeddedFamily);
  result.setPixelSize(font.PixelSize > 0 ? font.PixelSize : 11);
  result.setBold(font.Bold);
  // Unhinted, greyscale outlines: the same pixels whatever the screen's dpi and
  // the desktop's font settings.
  result.setHintingPreference(QFont::PreferNoHinting);
  result.setStyleStrategy(
      QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoSubpixelAntialias));
  return result;
}
