// The toolkit's own texts (file dialogs, message box buttons, the replace question) follow
// the chosen language, from the translations Qt keeps.
#include "Language.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>

#include <gtest/gtest.h>

namespace {

// This is Qt's own English source text for the file dialog's replace question. Looking it up in
// the QFileDialog context gives something else only while a translation is installed.
const char* const ReplaceQuestion = "%1 already exists.\nDo you want to replace it?";

QString Replace() {
    return QCoreApplication::translate("QFileDialog", ReplaceQuestion);
}

TEST(ToolkitTranslationTest, EachLanguageGetsTheToolkitsOwnTexts) {
    // Skips the test unless Qt's German file is in Qt's translations folder, taking that one file
    // as the sign that Qt's translations are present.
    if (!QDir(QLibraryInfo::path(QLibraryInfo::TranslationsPath)).exists(QStringLiteral("qtbase_de.qm")))
        GTEST_SKIP() << "Qt's translations (qt6-translations-l10n) are not installed";
    // Indexes 1 to 4 must each load, and must each move both the replace question and the Cancel
    // text away from English.
    for (uint8_t Index = 1; Index <= 4; ++Index) {
        ASSERT_TRUE(LoadToolkitTranslation(Index)) << int(Index);
        EXPECT_NE(Replace(), QLatin1String(ReplaceQuestion)) << int(Index);
        EXPECT_NE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"))
            << int(Index);
    }
}

TEST(ToolkitTranslationTest, EnglishAndUnknownLanguagesGoBackToTheToolkitsEnglish) {
    // A translation is installed first, so the cases below show that indexes 0, 5 and 7 report no
    // load and still leave the English text in effect.
    LoadToolkitTranslation(2);
    for (uint8_t Index : {uint8_t(0), uint8_t(5), uint8_t(7)}) {
        EXPECT_FALSE(LoadToolkitTranslation(Index));
        EXPECT_EQ(Replace(), QLatin1String(ReplaceQuestion)) << int(Index);
    }
}

TEST(ToolkitTranslationTest, AFolderWithoutTranslationsLeavesEnglish) {
    // A folder that does not exist holds no translation file, so the load fails and the English
    // text stays.
    EXPECT_FALSE(LoadToolkitTranslation(1, QStringLiteral("/nonexistent")));
    EXPECT_EQ(Replace(), QLatin1String(ReplaceQuestion));
}

} // namespace
