#pragma once
// The 8-bit "ANSI" code pages that a Windows system would use for a language, and
// conversion of text to and from them through iconv. No Qt: the command-line tool uses
// this directly; the window reaches it through CodePage.h.

#include <string>
#include <string_view>

// The code page a Windows system set to this language would use. Language, script and
// territory are the codes of a locale name ("sr", "Latn", "RS"); the script may be empty,
// and then the language's usual script counts. 1252 for a language without its own.
int CodePageOfLanguage(std::string_view Language, std::string_view Script, std::string_view Territory);

// The code page of a POSIX locale name such as "ru_RU.UTF-8" or "C", as Qt reads the
// name for the window (a modifier such as "@latin" does not count).
int CodePageOfLocaleName(std::string_view LocaleName);

// The code page of this process's locale, named by the environment as Qt reads it:
// LC_ALL, else LC_NUMERIC, else LANG.
int CodePageOfEnvironment();

// Unicode text (code points) to bytes in the code page; a character it cannot hold
// becomes "?".
std::string EncodeAnsi(int CodePage, std::u32string_view Text);

// Bytes in the code page to UTF-8; a byte sequence it does not define becomes "?".
std::string DecodeAnsi(int CodePage, std::string_view Bytes);

// Whether the byte starts a two-byte character in the code page. Always false for
// single-byte code pages.
bool IsDbcsLeadByteOf(int CodePage, unsigned char Byte);

// UTF-8 to code points; a byte that starts no valid sequence becomes U+FFFD.
std::u32string DecodeUtf8(std::string_view Text);
