// The settings file: the language index in section "LANGUAGE", key "Default".
#include "Language.h"

#include "Application.h"
#include "IniFile.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <unistd.h>

#include <algorithm>
#include <limits>

namespace {

const QString FileName = QStringLiteral("Clipvane.ini");
const QString SectionName = QStringLiteral("LANGUAGE");
const QString KeyName = QStringLiteral("Default");

QString WithSlash(QString Folder) {
    if (!Folder.endsWith(QLatin1Char('/'))) Folder += QLatin1Char('/');
    return Folder;
}

} // namespace

QString UserSettingsFolder(const QString& XdgConfigHome, const QString& Home) {
    // A relative XDG_CONFIG_HOME is invalid and ignored, as the base directory rules say.
    const QString ConfigHome =
        QDir::isAbsolutePath(XdgConfigHome) ? XdgConfigHome : WithSlash(Home) + QStringLiteral(".config");
    return WithSlash(ConfigHome) + QStringLiteral("clipvane/");
}

TSettingsFiles LocateSettingsFiles(const QString& ProgramFolder, bool ProgramFolderWritable,
                                   const QString& UserFolder) {
    const QString BesideProgram = WithSlash(ProgramFolder) + FileName;
    if (ProgramFolderWritable) return {BesideProgram, BesideProgram};
    const QString UserFile = WithSlash(UserFolder) + FileName;
    // A file beside the program is the default for a user who has none of their own.
    return {QFileInfo::exists(UserFile) ? UserFile : BesideProgram, UserFile};
}

TSettingsFiles CurrentSettingsFiles() {
    const bool Writable = ::access(QFile::encodeName(AppPath).constData(), W_OK) == 0;
    return LocateSettingsFiles(AppPath, Writable,
                               UserSettingsFolder(qEnvironmentVariable("XDG_CONFIG_HOME"), QDir::homePath()));
}

void ReadSettings() {
    const QString Value =
        TIniFile::Load(CurrentSettingsFiles().ReadPath).ReadString(SectionName, KeyName, {});
    // Only a plain decimal integer counts; anything else means no language was chosen.
    static const QRegularExpression Integer(QStringLiteral("^[+-]?[0-9]+$"));
    bool Ok = false;
    qlonglong Index = Integer.match(Value).hasMatch() ? Value.toLongLong(&Ok, 10) : 7;
    if (!Ok || Index < std::numeric_limits<int>::min() || Index > std::numeric_limits<int>::max()) Index = 7;
    LangIndex = static_cast<uint8_t>(std::clamp<qlonglong>(Index, 0, 7));
}

void WriteSettings() {
    const QString Path = CurrentSettingsFiles().WritePath;
    // The user's folder is made on the first write; when it cannot be, the write below
    // reports the file.
    QDir().mkpath(QFileInfo(Path).path());
    WriteIniString(Path, SectionName, KeyName, QString::number(LangIndex));
}
