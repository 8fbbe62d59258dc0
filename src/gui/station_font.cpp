/*
 * Looks for the font family once, on the first call, and returns a new QFont of it each time.
 */
#include "gui/station_font.h"

#include <QFile>
#include <QFontDatabase>

namespace vantrel {

QFont StationFont() {
  static const QString family = [] {
    const QString wanted = "MS Sans Serif";
    if (QFontDatabase::families().contains(wanted)) return wanted;
    const QString wineCopy = "/usr/share/wine/fonts/ms_sans_serif.ttf";
    if (QFile::exists(wineCopy)) {
      const int id = QFontDatabase::addApplicationFont(wineCopy);
      // A font file that Qt cannot load has no families, so the generic fallback is reached.
      const QStringList loaded = QFontDatabase::applicationFontFamilies(id);
      if (!loaded.isEmpty()) return loaded.front();
    }
    return QString("Sans Serif");
  }();
  QFont font(family);
  font.setPixelSize(11);
  return font;
}

}  // namespace vantrel
