#include "DisplayText.h"

namespace {

QString TwoDigits(int64_t Value) {
    return QStringLiteral("%1").arg(Value, 2, 10, QLatin1Char('0'));
}

// Digits in groups of three from the right, as the size text has always been grouped,
// whatever grouping the locale itself prefers.
QString GroupThousands(uint64_t Value, const QString& Separator) {
    const QString Digits = QString::number(Value);
    QString Grouped;
    for (qsizetype Index = 0; Index < Digits.size(); ++Index) {
        if (Index > 0 && (Digits.size() - Index) % 3 == 0) Grouped += Separator;
        Grouped += Digits[Index];
    }
    return Grouped;
}

} // namespace

QString FormatPosition(int64_t Milliseconds) {
    int64_t Rest = Milliseconds < 0 ? 0 : Milliseconds;
    const int64_t Hours = Rest / 3600000;
    Rest -= Hours * 3600000;
    const int64_t Minutes = Rest / 60000;
    Rest -= Minutes * 60000;
    const int64_t Seconds = Rest / 1000;
    const int64_t Millis = Rest % 1000;
    return QStringLiteral("%1:%2:%3.%4")
        .arg(TwoDigits(Hours), TwoDigits(Minutes), TwoDigits(Seconds))
        .arg(Millis, 3, 10, QLatin1Char('0'));
}

QString FormatFileSize(int64_t Bytes, const QLocale& Locale) {
    if (Bytes < 1024) return QStringLiteral("1 KB");
    // Whole kilobytes, exactly: a remainder of half a kilobyte or more rounds up.
    uint64_t Kilobytes = static_cast<uint64_t>(Bytes) / 1024;
    if (static_cast<uint64_t>(Bytes) % 1024 >= 512) ++Kilobytes;
    return GroupThousands(Kilobytes, Locale.groupSeparator()) + QStringLiteral(" KB");
}

QString FormatEncoding(double Version, int32_t Layer, const QLocale& Locale) {
    QString VersionText = QString::number(Version, 'g', QLocale::FloatingPointShortest);
    VersionText.replace(QLatin1Char('.'), Locale.decimalPoint());
    return QStringLiteral("MPEG %1 Layer %2").arg(VersionText).arg(Layer);
}

QString FileNameTime(int64_t Milliseconds) {
    int64_t Rest = Milliseconds < 0 ? 0 : Milliseconds;
    const int64_t Hours = Rest / 3600000;
    Rest -= Hours * 3600000;
    const int64_t Minutes = Rest / 60000;
    Rest -= Minutes * 60000;
    const int64_t Seconds = Rest / 1000;
    const int64_t Millis = Rest % 1000;
    QString Text = Hours > 0 ? QString::number(Hours) + QStringLiteral("h") + TwoDigits(Minutes)
                             : QString::number(Minutes);
    Text += QStringLiteral("m") + TwoDigits(Seconds);
    if (Millis > 0) Text += QStringLiteral(".%1").arg(Millis, 3, 10, QLatin1Char('0'));
    return Text + QStringLiteral("s");
}
