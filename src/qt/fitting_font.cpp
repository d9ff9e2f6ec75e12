#include "qt/fitting_font.h"

#include <QFontDatabase>
#include <QFontInfo>

namespace tarnwick {

namespace {

constexpr int kSmallestPixelSize = 8;

QFont FontOf(const QString& family, int pixel_size) {
  QFont font(family);
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(pixel_size);
  return font;
}

}  // namespace

QStringList SansFamilies(const QString& classic_family) {
  // Liberation Sans, Arimo and Nimbus Sans share Arial's widths; Noto Sans is a little wider,
  // DejaVu Sans much wider (its condensed cut is close to Arial).
  QStringList families = {
      classic_family, "Liberation Sans",       "Arial",      "Arimo", "Nimbus Sans",
      "Noto Sans",    "DejaVu Sans Condensed", "DejaVu Sans"};
  families.removeDuplicates();
  families.append(QFontInfo(FontOf(QString(), 11)).family());
  return families;
}

QFont FittingFont(const QStringList& families, int pixel_size,
                  const std::function<bool(const QFont&)>& fits) {
  const QStringList known = QFontDatabase::families();
  QStringList installed;
  for (const QString& family : families) {
    if (known.contains(family, Qt::CaseInsensitive) && !installed.contains(family)) {
      installed.append(family);
    }
  }
  if (installed.isEmpty()) installed.append(QString());  // whatever the system matches
  for (int size = pixel_size; size >= kSmallestPixelSize; --size) {
    for (const QString& family : installed) {
      QFont font = FontOf(family, size);
      if (fits(font)) return font;
    }
  }
  return FontOf(installed.constFirst(), kSmallestPixelSize);
}

}  // namespace tarnwick
