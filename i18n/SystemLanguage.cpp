// The language of the system locale, as the English name of the language.
#include "Language.h"

#include <QLocale>

#include <array>
#include <utility>

namespace {

std::function<QString()>& LocaleTextProvider() {
    static std::function<QString()> Provider;
    return Provider;
}

// Qt's system locale follows LC_ALL, then LC_MESSAGES, then LANG; "C" and "POSIX"
// give the name "C".
QString SystemLanguageName() {
    return QLocale::languageToString(QLocale::system().language());
}

// The name is read into 19 characters with the closing zero, as the Windows lookup does;
// a longer name counts as unreadable.
constexpr qsizetype MaxLocaleTextChars = 18;

} // namespace

void SetLocaleTextProvider(std::function<QString()> Provider) {
    LocaleTextProvider() = std::move(Provider);
}

QString GetLocaleText() {
    const QString Text = LocaleTextProvider() ? LocaleTextProvider()() : SystemLanguageName();
    return Text.size() <= MaxLocaleTextChars ? Text : QString();
}

uint8_t DetectSystemLanguage() {
    // Searched in this order; the first word found anywhere in the name wins.
    static const std::array<std::pair<const char*, uint8_t>, 7> Words{{
        {"english", 0},
        {"german", 2},
        {"spanish", 1},
        {"french", 4},
        {"italian", 3},
        {"chinese", 5},
        {"japan", 6},
    }};
    QString Name = GetLocaleText();
    // Only A to Z become small letters, whatever else the name holds.
    for (QChar& Letter : Name)
        if (Letter >= u'A' && Letter <= u'Z') Letter = QChar(Letter.unicode() + (u'a' - u'A'));
    for (const auto& [Word, Index] : Words)
        if (Name.contains(QLatin1String(Word))) return Index;
    return 7;
}
