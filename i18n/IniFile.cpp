#include "IniFile.h"

#include "CodePage.h"

#include <QFile>
#include <QSaveFile>
#include <QSet>
#include <QStringDecoder>

#include <stdexcept>

QString TrimControls(const QString& Text) {
    qsizetype Begin = 0;
    qsizetype End = Text.size();
    while (Begin < End && Text[Begin].unicode() <= 32)
        ++Begin;
    while (End > Begin && Text[End - 1].unicode() <= 32)
        --End;
    return Text.mid(Begin, End - Begin);
}

namespace {

QString StripQuotes(const QString& Value) {
    if (Value.size() >= 2) {
        const QChar First = Value.front();
        if ((First == u'"' || First == u'\'') && Value.back() == First) return Value.mid(1, Value.size() - 2);
    }
    return Value;
}

// The raw lines of a file, split at "\n" (a byte that is never part of a multi-byte
// character in UTF-8 or the double-byte code pages), each with its ending.
QList<QByteArray> SplitRawLines(const QByteArray& Contents) {
    QList<QByteArray> Lines;
    qsizetype Start = 0;
    while (Start < Contents.size()) {
        const qsizetype Break = Contents.indexOf('\n', Start);
        const qsizetype End = Break < 0 ? Contents.size() : Break + 1;
        Lines.append(Contents.mid(Start, End - Start));
        Start = End;
    }
    return Lines;
}

const QByteArray Utf8Bom("\xEF\xBB\xBF");

// Where a huge file was read only in part, a character cut off at the end still counts as
// valid: a stateful decoder keeps it as pending state. A whole file must end on a whole
// character, or an 8-bit file whose last byte is an accented letter would pass for UTF-8.
bool IsValidUtf8(QByteArrayView Bytes, bool CutShort) {
    QStringDecoder Decoder(QStringDecoder::Utf8,
                           CutShort ? QStringDecoder::Flag::Default : QStringDecoder::Flag::Stateless);
    const QString Text = Decoder.decode(Bytes);
    return !Decoder.hasError();
}

// Decodes each raw line with the file's one encoding.
class TLineDecoder {
public:
    explicit TLineDecoder(const QByteArray& Contents, bool CutShort = false)
        : Utf8(Contents.startsWith(Utf8Bom) || IsValidUtf8(Contents, CutShort)) {}

    QString Decode(QByteArray Line, bool First) const {
        if (First && Line.startsWith(Utf8Bom)) Line.remove(0, Utf8Bom.size());
        while (Line.endsWith('\n') || Line.endsWith('\r'))
            Line.chop(1);
        return Utf8 ? QString::fromUtf8(Line) : FromAnsi(Line);
    }

    QByteArray Encode(const QString& Text) const { return Utf8 ? Text.toUtf8() : ToAnsi(Text); }

private:
    bool Utf8;
};

// What one line of an initialization file is.
struct TParsedLine {
    enum { Other, Section, KeyValue } Kind = Other;
    QString Name;  // section name or key
    QString Value; // value of a key, trimmed and unquoted
};

TParsedLine ParseLine(const QString& Line) {
    TParsedLine Parsed;
    if (Line.size() > MaxIniLineChars) return Parsed;
    const QString Trimmed = TrimControls(Line);
    if (Trimmed.isEmpty() || Trimmed.front() == u';') return Parsed;
    if (Trimmed.front() == u'[') {
        const qsizetype Close = Trimmed.indexOf(u']');
        if (Close < 0) return Parsed;
        Parsed.Kind = TParsedLine::Section;
        Parsed.Name = TrimControls(Trimmed.mid(1, Close - 1));
        return Parsed;
    }
    const qsizetype Equals = Trimmed.indexOf(u'=');
    if (Equals < 0) return Parsed;
    Parsed.Kind = TParsedLine::KeyValue;
    Parsed.Name = TrimControls(Trimmed.left(Equals));
    Parsed.Value = StripQuotes(TrimControls(Trimmed.mid(Equals + 1)));
    return Parsed;
}

bool SameName(const QString& A, const QString& B) {
    return A.compare(B, Qt::CaseInsensitive) == 0;
}

// At most Limit bytes of the file; empty when it cannot be read. Unreadable tells
// apart an existing file that cannot be read from a missing one.
QByteArray ReadAtMost(const QString& Path, qint64 Limit, bool* TooLarge, bool* Unreadable = nullptr) {
    QFile File(Path);
    if (!File.open(QIODevice::ReadOnly)) {
        if (Unreadable != nullptr) *Unreadable = File.exists();
        return {};
    }
    QByteArray Contents = File.read(Limit + 1);
    if (TooLarge != nullptr) *TooLarge = Contents.size() > Limit;
    if (Contents.size() > Limit) Contents.truncate(Limit);
    return Contents;
}

} // namespace

TIniFile TIniFile::Load(const QString& Path) {
    bool TooLarge = false;
    const QByteArray Contents = ReadAtMost(Path, MaxIniFileBytes, &TooLarge);
    return FromBytes(Contents, TooLarge);
}

TIniFile TIniFile::FromBytes(const QByteArray& Contents, bool CutShort) {
    TIniFile Ini;
    const TLineDecoder Decoder(Contents, CutShort);
    TSection* Current = nullptr;
    bool First = true;
    for (const QByteArray& Raw : SplitRawLines(Contents)) {
        const TParsedLine Line = ParseLine(Decoder.Decode(Raw, First));
        First = false;
        if (Line.Kind == TParsedLine::Section) {
            Ini.Sections.append(TSection{Line.Name, {}});
            Current = &Ini.Sections.back();
        } else if (Line.Kind == TParsedLine::KeyValue && Current != nullptr) {
            Current->Values.append({Line.Name, Line.Value});
        }
    }
    return Ini;
}

const TIniFile::TSection* TIniFile::FindSection(const QString& Name) const {
    // Like the Windows routines, the first section of a name is the one that counts.
    for (const TSection& Section : Sections)
        if (SameName(Section.Name, Name)) return &Section;
    return nullptr;
}

QString TIniFile::ReadString(const QString& Section, const QString& Key, const QString& Default) const {
    if (const TSection* Found = FindSection(Section))
        for (const auto& [Name, Value] : Found->Values)
            if (SameName(Name, Key)) return Value;
    return Default;
}

QList<std::pair<QString, QString>> TIniFile::ReadSectionValues(const QString& Section) const {
    QList<std::pair<QString, QString>> Result;
    const TSection* Found = FindSection(Section);
    if (Found == nullptr) return Result;
    QSet<QString> Seen; // keys in one letter case, so a big section stays quick
    for (const auto& [Name, Value] : Found->Values) {
        const QString Folded = Name.toCaseFolded();
        if (Seen.contains(Folded)) continue;
        Seen.insert(Folded);
        Result.append({Name, Value});
    }
    return Result;
}

void WriteIniString(const QString& Path, const QString& Section, const QString& Key, const QString& Value) {
    const auto Fail = [&Path]() { throw std::runtime_error("Unable to write to " + Path.toStdString()); };

    bool TooLarge = false, Unreadable = false;
    const QByteArray Old = ReadAtMost(Path, MaxIniFileBytes, &TooLarge, &Unreadable);
    if (TooLarge || Unreadable) Fail(); // rewriting what we could not read would lose it

    QList<QByteArray> Lines = SplitRawLines(Old);
    const TLineDecoder Decoder(Old);
    const QByteArray Newline = !Lines.isEmpty() && Lines.front().endsWith("\r\n") ? "\r\n" : "\n";
    const QByteArray KeyLine = Decoder.Encode(Key + u'=' + Value) + Newline;

    // Find the first section of that name, its key line, and its last non-blank line.
    qsizetype SectionLine = -1, KeyAt = -1, LastInSection = -1;
    for (qsizetype I = 0; I < Lines.size() && KeyAt < 0; ++I) {
        const TParsedLine Line = ParseLine(Decoder.Decode(Lines[I], I == 0));
        if (Line.Kind == TParsedLine::Section) {
            if (SectionLine >= 0) break;
            if (SameName(Line.Name, Section)) SectionLine = LastInSection = I;
        } else if (SectionLine >= 0) {
            if (Line.Kind == TParsedLine::KeyValue && SameName(Line.Name, Key)) KeyAt = I;
            if (!TrimControls(Decoder.Decode(Lines[I], I == 0)).isEmpty()) LastInSection = I;
        }
    }

    // A last line without an ending gets one before anything follows it.
    if (!Lines.isEmpty() && !Lines.back().endsWith('\n')) Lines.back().append(Newline);
    if (KeyAt >= 0) {
        Lines[KeyAt] = KeyLine;
    } else if (SectionLine >= 0) {
        Lines.insert(LastInSection + 1, KeyLine);
    } else {
        if (!Lines.isEmpty() && !TrimControls(Decoder.Decode(Lines.back(), Lines.size() == 1)).isEmpty())
            Lines.append(Newline);
        Lines.append(Decoder.Encode(u'[' + Section + u']') + Newline);
        Lines.append(KeyLine);
    }

    const QByteArray New = Lines.join();
    if (New == Old) return;
    QSaveFile File(Path);
    if (!File.open(QIODevice::WriteOnly)) Fail();
    if (File.write(New) != New.size()) Fail();
    if (!File.commit()) Fail();
}
