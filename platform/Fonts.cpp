// The embedded Liberation Sans, so that text looks the same on every machine
// whatever fonts it has installed. Registering it makes Qt read the system's
// whole font list, which the first frame does not need: it is done just before
// the first text is laid out (a canvas's, an edit's, a hint's, a message's).
#include "platform/Fonts.h"

#include <QApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QResource>
#include <QStringList>

#include "platform/Pictures.h"

namespace {

QString embeddedFamily = QStringLiteral("Liberation Sans");
bool registered = false;

// Hints are laid out by Qt itself; this sees the first one coming.
class HintWatch : public QObject {
 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::ToolTip) RegisterEmbeddedFonts();
    return false;
  }
};
HintWatch* hintWatch = nullptr;

}  // namespace

void RegisterEmbeddedFontsBeforeText() {
  if (registered || hintWatch) return;
  hintWatch = new HintWatch;
  QApplication::instance()->installEventFilter(hintWatch);
}

void RegisterEmbeddedFonts() {
  if (registered) return;
  registered = true;
  if (hintWatch) {
    hintWatch->deleteLater();
    hintWatch = nullptr;
  }
  for (const char* path : {":/platform/fonts/LiberationSans-Regular.ttf",
                           ":/platform/fonts/LiberationSans-Bold.ttf"}) {
    const QResource resource(QString::fromLatin1(path));
    if (!resource.isValid()) continue;
    // The fonts are stored uncompressed: Qt reads them where they lie in the
    // program, only the parts it needs, with no copy on the heap.
    const QByteArray data =
        resource.compressionAlgorithm() == QResource::NoCompression
            ? QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()),
                                      qsizetype(resource.size()))
            : resource.uncompressedData();
    const int id = QFontDatabase::addApplicationFontFromData(data);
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

QFont ZoomedFont() {
  QFont font = QApplication::font();
  if (font.pixelSize() > 0) font.setPixelSize(font.pixelSize() * Zoom());
  return font;
}
