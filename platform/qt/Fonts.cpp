#include "Fonts.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>

namespace {

const QString FallbackFamily = QStringLiteral("DejaVu Sans");

} // namespace

QStringList LoadDesignFonts(const QString& FontDir) {
    static const char* const Files[] = {"tahoma.ttf", "tahomabd.ttf", "ms_sans_serif.ttf"};
    QStringList Loaded;
    for (const char* File : Files) {
        const QString Path = QDir(FontDir).filePath(QLatin1String(File));
        if (!QFile::exists(Path)) continue;
        const int Id = QFontDatabase::addApplicationFont(Path);
        if (Id >= 0) Loaded += QFontDatabase::applicationFontFamilies(Id);
    }
    for (const QString& Family : {QStringLiteral("Tahoma"), QStringLiteral("MS Sans Serif")}) {
        if (!QFontDatabase::families().contains(Family, Qt::CaseInsensitive))
            QFont::insertSubstitution(Family, FallbackFamily);
    }
    Loaded.removeDuplicates();
    return Loaded;
}

QFont DesignFont(int PixelSize, bool Bold, const QString& Family) {
    QFont Font(Family);
    Font.setPixelSize(PixelSize);
    Font.setBold(Bold);
    Font.setStyleHint(QFont::SansSerif);
    // Crisp glyphs on whole pixels, as the designed small sizes were drawn.
    Font.setHintingPreference(QFont::PreferFullHinting);
    return Font;
}
