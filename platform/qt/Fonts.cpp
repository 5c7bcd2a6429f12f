#include "Fonts.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHash>
#include <QRawFont>

#include <algorithm>
#include <cmath>

namespace {

const QString FallbackFamily = QStringLiteral("DejaVu Sans");

// Whether the stand-in of "Tahoma" came from its file, with its hand-made bitmap strikes.
bool TahomaStandInLoaded = false;

// The pixel sizes at which the stand-in of "Tahoma" carries bitmap strikes, drawn for the
// screen: crisp, evenly spaced, a real bold, and room for the accents of capitals. They are
// used only with antialiasing off; its outlines at these sizes, hinted, lose all three.
bool HasBitmapStrike(int PixelSize, bool Bold) {
    switch (PixelSize) {
    case 8:
        return !Bold; // the bold face starts at 9
    case 9:
    case 10:
    case 11:
    case 12:
    case 13:
    case 15:
    case 16:
        return true;
    default:
        return false;
    }
}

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
    TahomaStandInLoaded = Loaded.contains(QStringLiteral("Tahoma"), Qt::CaseInsensitive);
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

int DesignAscent(const QFont& Font) {
    static QHash<QString, int> Known;
    const QString Key = Font.key();
    if (const auto Found = Known.constFind(Key); Found != Known.constEnd()) return *Found;
    const int Ascent = QFontMetrics(Font).ascent();
    int Result = Ascent;
    const QRawFont Raw = QRawFont::fromFont(Font);
    const QByteArray Os2 = Raw.fontTable("OS/2");
    const QByteArray Head = Raw.fontTable("head");
    if (Os2.size() >= 78 && Head.size() >= 20) {
        const auto Word = [](const QByteArray& Table, int Offset) {
            return (static_cast<unsigned char>(Table[Offset]) << 8) |
                   static_cast<unsigned char>(Table[Offset + 1]);
        };
        const int WinAscent = Word(Os2, 74); // usWinAscent
        const int UnitsPerEm = Word(Head, 18);
        if (UnitsPerEm > 0)
            Result =
                std::max(Ascent, static_cast<int>(std::lround(WinAscent * Raw.pixelSize() / UnitsPerEm)));
    }
    Known.insert(Key, Result);
    return Result;
}

QFont DesignFont(int PixelSize, bool Bold, const QString& Family) {
    QFont Font(Family);
    Font.setPixelSize(PixelSize);
    Font.setBold(Bold);
    Font.setStyleHint(QFont::SansSerif);
    // Crisp glyphs on whole pixels, as the designed small sizes were drawn.
    Font.setHintingPreference(QFont::PreferFullHinting);
    // The strikes are whole screen pixels: on a scaled desktop the outlines serve better.
    const bool Unscaled = qGuiApp == nullptr || qGuiApp->devicePixelRatio() <= 1.0;
    if (TahomaStandInLoaded && Unscaled &&
        Family.compare(QLatin1String("Tahoma"), Qt::CaseInsensitive) == 0 && HasBitmapStrike(PixelSize, Bold))
        Font.setStyleStrategy(QFont::NoAntialias);
    return Font;
}
