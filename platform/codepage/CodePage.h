#pragma once
// The 8-bit "ANSI" code page of the user's language, as a Windows program on the same
// system would use it for ID3v1 text and old settings files, and conversion to and
// from it. Double-byte code pages (932, 936, 949, 950) are supported.

#include <QByteArray>
#include <QString>

class QLocale;

// The code page of the user's locale language (QLocale::system()), or the one set by
// SetAnsiCodePage. 1252 when the language has no code page of its own.
int AnsiCodePage();

// The code page a Windows system set to that locale's language would use.
int CodePageOfLocale(const QLocale& Locale);

// Overrides the code page (tests, or a user's choice); 0 restores the locale's.
void SetAnsiCodePage(int CodePage);

// Text to bytes in the current code page; a character it cannot hold becomes "?".
QByteArray ToAnsi(const QString& Text);

// Bytes in the current code page to text; a byte sequence it does not define becomes "?".
QString FromAnsi(const QByteArray& Bytes);

// Whether the byte starts a two-byte character in the current code page. Always false
// for single-byte code pages.
bool IsDbcsLeadByte(unsigned char Byte);
