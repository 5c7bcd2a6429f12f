// The settings file: the language index in section "LANGUAGE", key "Default".
#include "Language.h"

#include "Application.h"
#include "IniFile.h"

#include <QRegularExpression>

#include <algorithm>
#include <limits>

namespace {

QString SettingsPath() {
    return AppPath + QStringLiteral("Clipvane.ini");
}

const QString SectionName = QStringLiteral("LANGUAGE");
const QString KeyName = QStringLiteral("Default");

} // namespace

void ReadSettings() {
    const QString Value = TIniFile::Load(SettingsPath()).ReadString(SectionName, KeyName, {});
    // Only a plain decimal integer counts; anything else means no language was chosen.
    static const QRegularExpression Integer(QStringLiteral("^[+-]?[0-9]+$"));
    bool Ok = false;
    qlonglong Index = Integer.match(Value).hasMatch() ? Value.toLongLong(&Ok, 10) : 7;
    if (!Ok || Index < std::numeric_limits<int>::min() || Index > std::numeric_limits<int>::max()) Index = 7;
    LangIndex = static_cast<uint8_t>(std::clamp<qlonglong>(Index, 0, 7));
}

void WriteSettings() {
    WriteIniString(SettingsPath(), SectionName, KeyName, QString::number(LangIndex));
}
