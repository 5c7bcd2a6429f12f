/*
 * Registers whichever of two fixed font files exist and keeps one family name that DesignFont
 * builds every font in, so LoadDesignFont must run before DesignFont for a loaded family to take
 * effect.
 */
#include "Fonts.h"

#include <QFile>
#include <QFontDatabase>

namespace skingen {

namespace {

QString& Family() {
    static QString family = QStringLiteral("DejaVu Sans");
    return family;
}

} // namespace

QString LoadDesignFont() {
    const char* const files[] = {"/usr/share/wine/fonts/tahoma.ttf", "/usr/share/wine/fonts/tahomabd.ttf"};
    for (const char* file : files) {
        if (!QFile::exists(QString::fromUtf8(file))) continue;
        const int id = QFontDatabase::addApplicationFont(QString::fromUtf8(file));
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        // A later file that loads overwrites the family an earlier one set.
        if (!families.isEmpty()) Family() = families.first();
    }
    return Family();
}

QFont DesignFont(int pixelSize, bool bold) {
    QFont font(Family());
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

} // namespace skingen
