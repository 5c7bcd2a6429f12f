// Language files: which file belongs to the language, the message texts, and a
// window's section applied to its components by property name.
#include "Language.h"

#include "Components.h"
#include "IniFile.h"

#include <QMetaProperty>
#include <QObject>

#include <limits>
#include <stdexcept>

uint8_t LangIndex = 7;

// Only indices 1 to 4 have a file of their own; 0, 5, 6, 7 and any larger value all fall to the
// English file.
QString LanguageFileName() {
    switch (LangIndex) {
    case 1:
        return QStringLiteral("Languages/Spanish.isl");
    case 2:
        return QStringLiteral("Languages/German.isl");
    case 3:
        return QStringLiteral("Languages/Italian.isl");
    case 4:
        return QStringLiteral("Languages/French.isl");
    default:
        return QStringLiteral("Languages/English.isl");
    }
}

// Every field is overwritten, and a missing key leaves it empty through ReadString's empty
// default; section and key names match in any letter case, and only Ms_NotSaveName has "#13#10"
// turned into a line break.
void LoadMessages(const QString& Path, TMessages& Messages) {
    const TIniFile Ini = TIniFile::Load(Path);
    const auto Read = [&Ini](const char* Key) {
        return Ini.ReadString(QStringLiteral("Messages"), QLatin1String(Key), {});
    };
    Messages.Ms_Opening = Read("Ms_Opening");
    Messages.Ms_Waiting = Read("Ms_Waiting");
    Messages.Ms_Error = Read("Ms_Error");
    Messages.Ms_Unknow = Read("Ms_Unknow");
    Messages.Ms_Mono = Read("Ms_Mono");
    Messages.Ms_Stereo = Read("Ms_Stereo");
    Messages.Ms_Info = Read("Ms_Info");
    Messages.Ms_NotMP3 = Read("Ms_NotMP3");
    Messages.Ms_NotSaveName = ExpandLineBreaks(Read("Ms_NotSaveName"));
    Messages.Ms_NotSave = Read("Ms_NotSave");
    Messages.Ms_NoAudio = Read("Ms_NoAudio");
    Messages.Ms_SaveSourceUnread = Read("Ms_SaveSourceUnread");
    Messages.Ms_SaveNotCreated = Read("Ms_SaveNotCreated");
    Messages.Ms_SaveNotWritten = Read("Ms_SaveNotWritten");
    Messages.Ms_NothingToSave = Read("Ms_NothingToSave");
    Messages.Ms_FormatChange = Read("Ms_FormatChange");
    Messages.Ms_Measuring = Read("Ms_Measuring");
    Messages.Ms_Loudness = Read("Ms_Loudness");
    Messages.Ms_HeldByPeak = Read("Ms_HeldByPeak");
    Messages.Ms_NoLoudness = Read("Ms_NoLoudness");
    Messages.Ms_GainLayer = Read("Ms_GainLayer");
    Messages.Ms_GainFreeFormat = Read("Ms_GainFreeFormat");
    Messages.Ms_NotMeasured = Read("Ms_NotMeasured");
}

namespace {

// A decimal integer with an optional sign, nothing else; throws otherwise.
int ToInteger(const QString& Value) {
    qsizetype I = 0;
    if (I < Value.size() && (Value[I] == u'+' || Value[I] == u'-')) ++I;
    // An empty value or a lone sign fails here, before any digit is checked: "" and "+" throw,
    // while "-12" goes on.
    if (I == Value.size()) throw std::invalid_argument("not an integer");
    for (qsizetype J = I; J < Value.size(); ++J)
        if (Value[J] < u'0' || Value[J] > u'9') throw std::invalid_argument("not an integer");
    bool Ok = false;
    // Digits alone can still overflow: "3000000000" passes the digit loop but lies beyond int, so
    // the range check throws; a number too long for qlonglong makes Ok false and throws the same
    // way.
    const qlonglong Number = Value.toLongLong(&Ok, 10);
    if (!Ok || Number < std::numeric_limits<int>::min() || Number > std::numeric_limits<int>::max())
        throw std::invalid_argument("integer out of range");
    return static_cast<int>(Number);
}

// A refused write becomes an exception so that ApplyLanguageFile's catch ends the section at this
// line.
void Write(QObject* Target, const QMetaProperty& Property, const QVariant& Value) {
    if (!Property.write(Target, Value)) throw std::runtime_error("property refused its value");
}

} // namespace

void SetPropertyByName(QObject* Target, const QString& PropName, const QString& Value) {
    if (Target == nullptr) return;
    QMetaProperty Property;
    // The kind found for the name chooses the conversion; any other kind writes nothing and throws
    // nothing.
    switch (FindPublishedProperty(Target, PropName, &Property)) {
    case TPropKind::Integer:
        Write(Target, Property, ToInteger(Value));
        break;
    case TPropKind::Text:
        Write(Target, Property, Value);
        break;
    // "a||b" gives the lines "a" and "b", a value without "||" gives one line, and an empty value
    // gives one empty line.
    case TPropKind::Lines:
        // Lines are separated by "||", in the order written.
        Write(Target, Property, Value.split(QStringLiteral("||")));
        break;
    default:
        break;
    }
}

void ApplyLanguageFile(QObject* Window, const QString& Path) {
    // The section is named after objectName, so a window without one has none to apply.
    if (Window == nullptr || Window->objectName().isEmpty()) return;
    try {
        const TIniFile Ini = TIniFile::Load(Path);
        // Each entry is a target (before the first "=") and its value, as the line was split.
        for (const auto& [Key, Value] : Ini.ReadSectionValues(Window->objectName())) {
            const QString Target = TrimControls(Key);
            // "Button1.Caption" targets the component Button1; a key with no dot, or with the dot
            // first, targets the window itself.
            const qsizetype Dot = Target.indexOf(u'.');
            const QString ComponentName = Dot > 0 ? TrimControls(Target.left(Dot)) : QString();
            QObject* Object = ComponentName.isEmpty() ? Window : FindComponent(Window, ComponentName);
            // "{version}" in a text stands for the program's version, which the files
            // do not repeat.
            QString Text = TrimControls(Value);
            Text.replace(QLatin1String("{version}"), QLatin1String(CLIPVANE_VERSION));
            // With no dot, Dot is -1 and mid(0) keeps the whole key as the property name; a null
            // Object from FindComponent makes SetPropertyByName ignore the line.
            SetPropertyByName(Object, TrimControls(Target.mid(Dot + 1)), Text);
        }
    } catch (...) {
        // A value the property cannot take ends the section here, silently: the lines
        // before it stay applied.
    }
}

void SplitText(const QString& Text, const QString& Separator, QStringList& List) {
    List.clear();
    // An empty separator counts as absent, so List holds Text alone.
    const qsizetype At = Separator.isEmpty() ? -1 : Text.indexOf(Separator);
    if (At < 0) {
        List.append(Text);
        return;
    }
    // The two parts come back reversed: "a|b" split at "|" gives "b" then "a"; only the first
    // separator splits, so the rest stays in the first entry.
    List.append(Text.mid(At + Separator.size()));
    List.append(Text.left(At));
}

QString ExpandLineBreaks(const QString& Text) {
    QString Result = Text;
    // Only the exact text "#13#10" is replaced; a lone "#13" or "#10" stays as written.
    Result.replace(QStringLiteral("#13#10"), QStringLiteral("\r\n"));
    return Result;
}
