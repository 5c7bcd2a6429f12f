#pragma once
// A small reader and writer of initialization files (settings and language files),
// following the Windows reading rules: sections and keys match without regard to
// case, a key ends at the first "=", blanks around keys and values drop, one pair of
// enclosing quotes is removed, and the first occurrence of a key counts.
//
// A file that is valid UTF-8 (with or without a byte-order mark) is read as UTF-8,
// any other as the user's 8-bit code page. Only the first MaxIniFileBytes are read and
// lines longer than MaxIniLineChars are skipped, so a huge or binary file cannot stall
// the start.

#include <QByteArray>
#include <QList>
#include <QString>

#include <utility>

// Text without the blanks and control characters (codes 0 to 32) at both ends.
QString TrimControls(const QString& Text);

inline constexpr qint64 MaxIniFileBytes = 1024 * 1024;
inline constexpr qsizetype MaxIniLineChars = 4096;

class TIniFile {
public:
    // Reads the file at Path; a missing or unreadable file reads as one without sections.
    static TIniFile Load(const QString& Path);
    // Parses file contents as they lie on disk. CutShort tells that Contents are only the
    // first part of a larger file, so a character may be cut off at their end.
    static TIniFile FromBytes(const QByteArray& Contents, bool CutShort = false);

    // The value of Key in Section, or Default when either is missing.
    QString ReadString(const QString& Section, const QString& Key, const QString& Default) const;

    // The keys of Section in file order, each once, with the value its first occurrence gives.
    QList<std::pair<QString, QString>> ReadSectionValues(const QString& Section) const;

private:
    struct TSection {
        QString Name;
        QList<std::pair<QString, QString>> Values;
    };
    QList<TSection> Sections;

    const TSection* FindSection(const QString& Name) const;
};

// Sets Key in Section of the file at Path to Value, keeping every other section, key,
// comment and line as it was, and creating the file, section or key when missing. The
// file is written aside and renamed over the old one, so an interrupted write leaves
// the old file whole. Throws std::runtime_error("Unable to write to <Path>") on failure.
void WriteIniString(const QString& Path, const QString& Section, const QString& Key, const QString& Value);
