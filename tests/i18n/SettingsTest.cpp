#include "Application.h"
#include "Language.h"
#include "TestWindow.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override { AppPath = Dir.path() + "/"; }
    void TearDown() override {
        AppPath.clear();
        LangIndex = 7;
    }
    QString SettingsPath() const { return Dir.filePath("Clipvane.ini"); }

    QTemporaryDir Dir;
};

TEST_F(SettingsTest, ReadClampsAndDefaultsToNoneChosen) {
    struct TCase {
        const char* Contents;
        int Expected;
    };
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
        LangIndex = 3;
        ReadSettings();
        EXPECT_EQ(LangIndex, Case.Expected);
    }
    QFile::remove(SettingsPath());
    LangIndex = 3;
    ReadSettings();
    EXPECT_EQ(LangIndex, 7);
}

TEST_F(SettingsTest, WriteKeepsTheRestOfTheFileAndReadsBack) {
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
    EXPECT_EQ(ReadFile(SettingsPath()), "[LANGUAGE]\nDefault=2\n");

    AppPath = Dir.filePath("missing folder") + "/";
    try {
        WriteSettings();
        FAIL() << "no error";
    } catch (const std::runtime_error& Error) {
        EXPECT_EQ(QString::fromUtf8(Error.what()), "Unable to write to " + AppPath + "Clipvane.ini");
    }
}

class SystemLanguageTest : public ::testing::Test {
protected:
    void TearDown() override { SetLocaleTextProvider({}); }
};

TEST_F(SystemLanguageTest, DetectsTheLanguageFromItsEnglishName) {
    struct TCase {
        const char* Name;
        int Expected;
    };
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
    SetLocaleTextProvider([] { return QString(18, u'x'); });
    EXPECT_EQ(GetLocaleText().size(), 18);
    SetLocaleTextProvider([] { return QString(19, u'x'); });
    EXPECT_TRUE(GetLocaleText().isEmpty());
    SetLocaleTextProvider({});
    EXPECT_LE(GetLocaleText().size(), 18);
}

} // namespace
