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

// A time as hours, minutes, seconds and milliseconds; a negative one counts as 0.
struct TClockParts {
    int64_t Hours, Minutes, Seconds, Millis;
};

TClockParts ClockPartsOf(int64_t Milliseconds) {
    const int64_t Rest = Milliseconds < 0 ? 0 : Milliseconds;
    return {Rest / 3600000, Rest / 60000 % 60, Rest / 1000 % 60, Rest % 1000};
}

} // namespace

QString FormatPosition(int64_t Milliseconds) {
    const TClockParts Parts = ClockPartsOf(Milliseconds);
    return QStringLiteral("%1:%2:%3.%4")
        .arg(TwoDigits(Parts.Hours), TwoDigits(Parts.Minutes), TwoDigits(Parts.Seconds))
        .arg(Parts.Millis, 3, 10, QLatin1Char('0'));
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
    const TClockParts Parts = ClockPartsOf(Milliseconds);
    QString Text = Parts.Hours > 0
                       ? QString::number(Parts.Hours) + QStringLiteral("h") + TwoDigits(Parts.Minutes)
                       : QString::number(Parts.Minutes);
    Text += QStringLiteral("m") + TwoDigits(Parts.Seconds);
    if (Parts.Millis > 0) Text += QStringLiteral(".%1").arg(Parts.Millis, 3, 10, QLatin1Char('0'));
    return Text + QStringLiteral("s");
}
