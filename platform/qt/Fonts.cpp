#include "Fonts.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>

namespace {

const QString FallbackFamily = QStringLiteral("DejaVu Sans");

} // namespace

QStringList LoadDesignFonts(const QString& FontDir) {
    // The stand-in of "MS Sans Serif" holds hand-drawn bitmaps for the small pixel sizes of
    // an unscaled screen, which a scaled screen would draw small with wide gaps: there it
    // is left out, and the outline Tahoma stands in.
    const bool Scaled = qGuiApp != nullptr && qGuiApp->devicePixelRatio() > 1.0;
    static const char* const Files[] = {"tahoma.ttf", "tahomabd.ttf", "ms_sans_serif.ttf"};
    QStringList Loaded;
    for (const char* File : Files) {
        if (Scaled && qstrcmp(File, "ms_sans_serif.ttf") == 0) continue;
        const QString Path = QDir(FontDir).filePath(QLatin1String(File));
        if (!QFile::exists(Path)) continue;
        const int Id = QFontDatabase::addApplicationFont(Path);
        if (Id >= 0) Loaded += QFontDatabase::applicationFontFamilies(Id);
    }
    for (const QString& Family : {QStringLiteral("Tahoma"), QStringLiteral("MS Sans Serif")}) {
        if (QFontDatabase::families().contains(Family, Qt::CaseInsensitive)) continue;
        if (Scaled && Family != QLatin1String("Tahoma"))
            QFont::insertSubstitutions(Family, {QStringLiteral("Tahoma"), FallbackFamily});
        else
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
