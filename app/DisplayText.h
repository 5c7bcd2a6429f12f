#pragma once
// The text forms the main window shows: times, file sizes and the MPEG encoding.

#include <QLocale>
#include <QString>
#include <cstdint>

// "hh:mm:ss.mmm" (hours take as many digits as they need). Negative times, which no
// control can hold, are written as zero.
QString FormatPosition(int64_t Milliseconds);

// The size in whole kilobytes, halves rounded away from zero, digits grouped in
// thousands with the locale's separator, then " KB". Below 1024 bytes it is "1 KB".
QString FormatFileSize(int64_t Bytes, const QLocale& Locale = QLocale::system());

// "MPEG 2.5 Layer 3": the version in its shortest decimal form with the locale's
// decimal separator, the layer as a whole number.
QString FormatEncoding(double Version, int32_t Layer, const QLocale& Locale = QLocale::system());

// A time for a file name, without the colons that many file systems refuse: "0m10s",
// "1m05.250s", "1h02m05s" (milliseconds only when there are any).
QString FileNameTime(int64_t Milliseconds);
