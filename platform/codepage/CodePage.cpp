/*
 * Maps Qt's system locale, or an override set by SetAnsiCodePage, to a code page, and passes Qt
 * strings through the AnsiText conversions. Each conversion and lead-byte test asks AnsiCodePage
 * afresh, so an override takes effect from the next call on, on any thread.
 */
#include "CodePage.h"

#include <QLocale>

#include <atomic>
#include <string>

#include "AnsiText.h"

namespace {

// Zero means no override. It is atomic, so it can be set and read from different threads.
std::atomic<int> OverrideCodePage{0};

} // namespace

int CodePageOfLocale(const QLocale& Locale) {
    return CodePageOfLanguage(QLocale::languageToCode(Locale.language()).toStdString(),
                              QLocale::scriptToCode(Locale.script()).toStdString(),
                              QLocale::territoryToCode(Locale.territory()).toStdString());
}

int AnsiCodePage() {
    const int Override = OverrideCodePage.load();
    // With no override and a Russian system locale, CodePageOfLanguage gets "ru" and returns 1251.
    return Override != 0 ? Override : CodePageOfLocale(QLocale::system());
}

void SetAnsiCodePage(int CodePage) {
    OverrideCodePage.store(CodePage);
}

QByteArray ToAnsi(const QString& Text) {
    // The text is turned into code points first, so a surrogate pair the code page cannot hold
    // becomes a single "?".
    const QList<uint> Points = Text.toUcs4();
    const std::u32string Units(Points.begin(), Points.end());
    const std::string Bytes = EncodeAnsi(AnsiCodePage(), Units);
    return QByteArray(Bytes.data(), static_cast<qsizetype>(Bytes.size()));
}

QString FromAnsi(const QByteArray& Bytes) {
    const std::string Utf8 =
        DecodeAnsi(AnsiCodePage(), std::string_view(Bytes.constData(), static_cast<size_t>(Bytes.size())));
    return QString::fromUtf8(Utf8.data(), static_cast<qsizetype>(Utf8.size()));
}

bool IsDbcsLeadByte(unsigned char Byte) {
    return IsDbcsLeadByteOf(AnsiCodePage(), Byte);
}
