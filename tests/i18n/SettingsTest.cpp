/*
 * Checks how the chosen language index is stored and found. ReadSettings and WriteSettings work on
 * the settings file. LocateSettingsFiles chooses between the program's folder and the user's
 * folder. UserSettingsFolder follows XDG_CONFIG_HOME. DetectSystemLanguage reads locale text from
 * a provider that tests can replace. For each SettingsTest, TEnvironmentScope points
 * XDG_CONFIG_HOME into the temporary folder, so no test writes the real user configuration. The
 * fixtures put AppPath, LangIndex and the provider back afterwards.
 */
#include "Application.h"
#include "Language.h"
#include "TestWindow.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include <stdexcept>

namespace {

// Sets an environment variable for one test, and restores it.
class TEnvironmentScope {
public:
    // Records whether the variable was set at all, since qgetenv alone cannot tell unset from set
    // to empty.
    TEnvironmentScope(const char* Name, const QByteArray& Value)
        : FName(Name), FHad(qEnvironmentVariableIsSet(Name)), FSaved(qgetenv(Name)) {
        qputenv(Name, Value);
    }
    // Puts back the old value, or removes the variable if it was not set before.
    ~TEnvironmentScope() {
        if (FHad)
            qputenv(FName, FSaved);
        else
            qunsetenv(FName);
    }
    // Not copyable, since two copies would each restore the variable.
    TEnvironmentScope(const TEnvironmentScope&) = delete;
    TEnvironmentScope& operator=(const TEnvironmentScope&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the scope; the string literals used here
    // do.
    const char* FName;
    bool FHad;
    QByteArray FSaved;
};

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override { AppPath = Dir.path() + "/"; }
    void TearDown() override {
        AppPath.clear();
        LangIndex = 7;
    }
    QString SettingsPath() const { return Dir.filePath("Clipvane.ini"); }

    // Dir is built before ConfigHome so the path exists for it, and it is destroyed after
    // ConfigHome has restored the variable.
    QTemporaryDir Dir;
    // No test may touch the settings of the user who runs them.
    TEnvironmentScope ConfigHome{"XDG_CONFIG_HOME", (Dir.path() + "/config").toUtf8()};
};

TEST_F(SettingsTest, ReadClampsAndDefaultsToNoneChosen) {
    struct TCase {
        const char* Contents;
        int Expected;
    };
    // Section and key match without case, and spaces and single quotes around the value are
    // dropped ('4' reads as 4). -3 clamps to 0 and 12 to 7, and "+6" is accepted. Text, an empty
    // value, trailing letters, a missing key or section, and an overflowing number all give 7.
    const TCase Cases[] = {
        {"[LANGUAGE]\nDefault=2\n", 2},
        {"[language]\ndefault = '4' \n", 4},
        {"[LANGUAGE]\nDefault=-3\n", 0},
        {"[LANGUAGE]\nDefault=12\n", 7},
        {"[LANGUAGE]\nDefault=abc\n", 7},
        {"[LANGUAGE]\nDefault=\n", 7},
        {"[LANGUAGE]\nDefault=2x\n", 7},
        {"[LANGUAGE]\nDefault=+6\n", 6},
        {"[LANGUAGE]\nOther=1\n", 7},
        {"[Other]\nDefault=1\n", 7},
        {"[LANGUAGE]\nDefault=99999999999\n", 7},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Contents);
        WriteFile(Dir, "Clipvane.ini", Case.Contents);
        // Set to 3 before each read, so a row expecting 7 shows that ReadSettings set it rather
        // than left it.
        LangIndex = 3;
        ReadSettings();
        EXPECT_EQ(LangIndex, Case.Expected);
    }
    // No file at all also gives 7.
    QFile::remove(SettingsPath());
    LangIndex = 3;
    ReadSettings();
    EXPECT_EQ(LangIndex, 7);
}

TEST_F(SettingsTest, WriteKeepsTheRestOfTheFileAndReadsBack) {
    // Only the Default value changes; the comment, the other section and the key after it stay in
    // place.
    const QByteArray Before = "; Clipvane\n[Window]\nLeft=10\n[LANGUAGE]\nDefault=7\nKeep=me\n";
    WriteFile(Dir, "Clipvane.ini", Before);
    LangIndex = 6;
    WriteSettings();
    EXPECT_EQ(ReadFile(SettingsPath()), "; Clipvane\n[Window]\nLeft=10\n[LANGUAGE]\nDefault=6\nKeep=me\n");
    LangIndex = 0;
    ReadSettings();
    EXPECT_EQ(LangIndex, 6);
}

TEST_F(SettingsTest, WriteCreatesTheFileAndReportsAFailure) {
    LangIndex = 2;
    WriteSettings();
    // A new file holds only the section and the one key.
    EXPECT_EQ(ReadFile(SettingsPath()), "[LANGUAGE]\nDefault=2\n");

    // A program folder that cannot be written, and a configuration folder that cannot be
    // made (its parent is a file).
    AppPath = Dir.filePath("missing folder") + "/";
    // The configuration folder would lie inside a regular file, so it cannot be created.
    const QString NoFolder = WriteFile(Dir, "a file", "") + "/config";
    TEnvironmentScope Unusable("XDG_CONFIG_HOME", NoFolder.toUtf8());
    try {
        WriteSettings();
        FAIL() << "no error";
    } catch (const std::runtime_error& Error) {
        // The error names the full path it tried: the configuration folder, then
        // "clipvane/Clipvane.ini".
        EXPECT_EQ(QString::fromUtf8(Error.what()),
                  "Unable to write to " + NoFolder + "/clipvane/Clipvane.ini");
    }
}

TEST_F(SettingsTest, FilesBesideAWritableProgramElseInTheUsersFolder) {
    const QString Program = Dir.filePath("program") + "/";
    const QString User = Dir.filePath("user") + "/";
    const QString Beside = Program + "Clipvane.ini";
    const QString Own = User + "Clipvane.ini";
    QDir().mkpath(Program);
    QDir().mkpath(User);
    struct TCase {
        const char* Name;
        bool Writable, DefaultBeside, UserHasOne;
        QString Read, Write;
    };
    // With a writable program folder, both reads and writes go beside the program, whatever the
    // user has. When the folder is read-only, writes go to the user's file. Reads use the user's
    // file when it exists and otherwise the path beside the program, even if nothing is there.
    const TCase Cases[] = {
        {"writable program folder", true, false, false, Beside, Beside},
        {"writable, a user file is not looked at", true, true, true, Beside, Beside},
        {"read-only, nothing yet", false, false, false, Beside, Own},
        {"read-only, a default beside the program", false, true, false, Beside, Own},
        {"read-only, the user's own file wins", false, true, true, Own, Own},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        // Both files are removed each round, so no case sees a file left by the one before.
        QFile::remove(Beside);
        QFile::remove(Own);
        if (Case.DefaultBeside) WriteFile(Dir, "program/Clipvane.ini", "[LANGUAGE]\nDefault=2\n");
        if (Case.UserHasOne) WriteFile(Dir, "user/Clipvane.ini", "[LANGUAGE]\nDefault=4\n");
        const TSettingsFiles Files = LocateSettingsFiles(Program, Case.Writable, User);
        EXPECT_EQ(Files.ReadPath, Case.Read);
        EXPECT_EQ(Files.WritePath, Case.Write);
    }
}

TEST_F(SettingsTest, UserFolderFollowsXdgConfigHome) {
    // XDG_CONFIG_HOME is used only when it is absolute; empty or relative falls back to home plus
    // ".config", and a trailing slash is not doubled.
    EXPECT_EQ(UserSettingsFolder("", "/home/ann"), "/home/ann/.config/clipvane/");
    EXPECT_EQ(UserSettingsFolder("", "/home/ann/"), "/home/ann/.config/clipvane/");
    EXPECT_EQ(UserSettingsFolder("/tmp/cfg", "/home/ann"), "/tmp/cfg/clipvane/");
    EXPECT_EQ(UserSettingsFolder("/tmp/cfg/", "/home/ann"), "/tmp/cfg/clipvane/");
    EXPECT_EQ(UserSettingsFolder("relative/cfg", "/home/ann"), "/home/ann/.config/clipvane/");
}

TEST_F(SettingsTest, ProgramThatCannotWriteItsFolderKeepsTheUsersChoice) {
    // A folder this user cannot write to, whatever the user (root may write anywhere).
    AppPath = Dir.filePath("installed") + "/";
    const QString UserFile = Dir.path() + "/config/clipvane/Clipvane.ini";
    // Nothing stored yet reads as 7.
    LangIndex = 3;
    ReadSettings();
    EXPECT_EQ(LangIndex, 7);
    LangIndex = 2;
    WriteSettings(); // makes the user's folder
    EXPECT_EQ(ReadFile(UserFile), "[LANGUAGE]\nDefault=2\n");
    LangIndex = 0;
    ReadSettings();
    EXPECT_EQ(LangIndex, 2);
    // Writing went to the user's folder and never created the program folder.
    EXPECT_FALSE(QFileInfo::exists(AppPath));

    // Without XDG_CONFIG_HOME, the folder under the home folder.
    TEnvironmentScope NoConfigHome("XDG_CONFIG_HOME", "");
    TEnvironmentScope Home("HOME", Dir.filePath("home").toUtf8());
    LangIndex = 4;
    WriteSettings();
    EXPECT_EQ(ReadFile(Dir.filePath("home/.config/clipvane/Clipvane.ini")), "[LANGUAGE]\nDefault=4\n");
}

class SystemLanguageTest : public ::testing::Test {
protected:
    // An empty provider puts back the default locale text.
    void TearDown() override { SetLocaleTextProvider({}); }
};

TEST_F(SystemLanguageTest, DetectsTheLanguageFromItsEnglishName) {
    struct TCase {
        const char* Name;
        int Expected;
    };
    // English language names are matched without case, and a name counts if it contains one:
    // "Swiss German" gives 2. Names that match nothing give 7.
    const TCase Cases[] = {
        {"English", 0},
        {"German", 2},
        {"Swiss German", 2},
        {"Spanish", 1},
        {"French", 4},
        {"Italian", 3},
        {"Chinese", 5},
        {"Japanese", 6},
        {"Russian", 7},
        {"C", 7},
        {"", 7},
        {"GERMAN", 2},
        {"English but far too long", 7}, // over 18 characters: unreadable
        {"Low German English", 0},       // 18 characters; "english" is searched first
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        const QString Name = QString::fromUtf8(Case.Name);
        SetLocaleTextProvider([Name] { return Name; });
        EXPECT_EQ(DetectSystemLanguage(), Case.Expected);
    }
}

TEST_F(SystemLanguageTest, LocaleTextIsAtMostEighteenCharacters) {
    // Text over 18 characters is dropped entirely rather than cut, and the default provider also
    // stays within 18.
    SetLocaleTextProvider([] { return QString(18, u'x'); });
    EXPECT_EQ(GetLocaleText().size(), 18);
    SetLocaleTextProvider([] { return QString(19, u'x'); });
    EXPECT_TRUE(GetLocaleText().isEmpty());
    SetLocaleTextProvider({});
    EXPECT_LE(GetLocaleText().size(), 18);
}

} // namespace
