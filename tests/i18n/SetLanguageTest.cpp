/*
 * Checks SetLanguage, the language menu handler and FixUnknownText on a bare window. The fixture
 * gives a TTestControl window named FrmMP3Editor the labels and images these functions touch. It
 * also adds a popup menu of five radio items tagged 0 to 4, and small English, German and French
 * files under a temporary AppPath. The tests show what a language change does. It sets LangIndex
 * and checks the matching menu item. It loads the messages and applies the window section. It
 * replaces placeholder texts with Ms_Unknow but leaves times as they are.
 */
#include "Application.h"
#include "Language.h"
#include "Menus.h"
#include "TestWindow.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {

// A window with the components that making a language current touches, and
// language files in a temporary application folder.
class SetLanguageTest : public ::testing::Test {
protected:
    // The window's object name must match the section name used in the language files.
    SetLanguageTest() : Window("FrmMP3Editor") {
        for (const char* Name :
             {"Label11", "Label1", "Label2", "Label26", "Label28", "ImageStart", "ImageEnd"})
            new TTestControl(Name, &Window);
        // The menu is found by its object name, so it must be PopupMenuView.
        Menu = new TPopupMenu(&Window);
        Menu->setObjectName("PopupMenuView");
        int Tag = 0;
        for (const char* Name : {"PM_English", "PM_Spanish", "PM_German", "PM_Italian", "PM_French"}) {
            auto* Item = new TMenuItem(Menu);
            Item->setObjectName(Name);
            Item->SetRadioItem(true);
            // Each item's tag is the language index it stands for: English 0 up to French 4.
            Item->SetTag(Tag++);
        }
        // Only three files exist, so Spanish and Italian, like any index without a file, have none
        // of their own.
        AppPath = Dir.path() + "/";
        WriteFile(Dir, "Languages/English.isl",
                  "[Messages]\nMs_Unknow=Unknown\n[FrmMP3Editor]\nLabel28.Caption=>> Language\n");
        WriteFile(Dir, "Languages/German.isl",
                  "[Messages]\nMs_Unknow=Unbekannt\n[FrmMP3Editor]\nLabel28.Caption=>> Sprache\n"
                  "Label11.Caption=Clipvane Version 2.0.0\n");
        // The French file has no Ms_Unknow and no window section.
        WriteFile(Dir, "Languages/French.isl", "[Messages]\nMs_Mono=Mono\n");
    }
    // Restores the globals SetLanguage changed, so the next test starts with no folder and
    // LangIndex at 7.
    ~SetLanguageTest() override {
        AppPath.clear();
        LangIndex = 7;
    }

    TTestControl* Control(const char* Name) { return Window.findChild<TTestControl*>(Name); }
    // The named items all exist, so findChild never returns null here.
    bool Checked(const char* Name) { return Window.findChild<TMenuItem*>(Name)->Checked(); }

    QTemporaryDir Dir;
    TTestControl Window;
    TPopupMenu* Menu;
    TMessages Messages;
};

TEST_F(SetLanguageTest, KeepsShownTimesAndReplacesPlaceholders) {
    Control("Label1")->SetCaption("00:01:02.003");
    Control("ImageStart")->SetHint("00:00:00.000");
    Control("Label2")->SetCaption("Unknow");
    // An empty Label26 is not a placeholder, so it stays empty after the change.
    Control("Label26")->SetCaption("");
    Control("ImageEnd")->SetHint("Unknow");

    SetLanguage(&Window, Messages, 2);
    EXPECT_EQ(LangIndex, 2);
    EXPECT_EQ(Messages.Ms_Unknow, "Unbekannt");
    EXPECT_EQ(Control("Label1")->Caption(), "00:01:02.003");
    EXPECT_EQ(Control("ImageStart")->Hint(), "00:00:00.000");
    EXPECT_EQ(Control("Label2")->Caption(), "Unbekannt");
    EXPECT_EQ(Control("Label26")->Caption(), "");
    EXPECT_EQ(Control("ImageEnd")->Hint(), "Unbekannt");
    EXPECT_EQ(Control("Label28")->Caption(), ">> Sprache");
    EXPECT_EQ(Control("Label11")->Caption(), "Clipvane Version 2.0.0"); // the file wins over the title step
    EXPECT_TRUE(Checked("PM_German"));
    EXPECT_FALSE(Checked("PM_English"));

    // English file for an index without a file of its own; its title step stands.
    SetLanguage(&Window, Messages, 6);
    EXPECT_EQ(LangIndex, 6);
    EXPECT_EQ(Control("Label2")->Caption(), "Unknown");
    EXPECT_EQ(Control("Label11")->Caption(), "Clipvane version 2.0.0");
    EXPECT_TRUE(Checked("PM_English"));
    EXPECT_FALSE(Checked("PM_German"));
    // The title is read from a "Title" property if the application class declares one, and
    // otherwise from the display name.
    const QString Title = qApp->metaObject()->indexOfProperty("Title") >= 0
                              ? qApp->property("Title").toString()
                              : QApplication::applicationDisplayName();
    EXPECT_EQ(Title, "Clipvane");

    // A file without Ms_Unknow empties the placeholders, and they stay empty.
    SetLanguage(&Window, Messages, 4);
    EXPECT_EQ(Control("Label2")->Caption(), "");
    SetLanguage(&Window, Messages, 2);
    EXPECT_EQ(Control("Label2")->Caption(), "");
    EXPECT_EQ(Control("Label1")->Caption(), "00:01:02.003");
}

TEST_F(SetLanguageTest, MenuClickSwitchesOnlyToAnotherLanguage) {
    // Index 7 with PM_English checked, so a click on English counts as a change to index 0 and
    // reloads the file.
    SetLanguage(&Window, Messages, 7);
    Control("Label28")->SetCaption("changed by hand");
    TMenuItem* English = Window.findChild<TMenuItem*>("PM_English");
    PM_EnglishClick(&Window, Messages, English); // index 7, English marked: becomes 0 and reloads
    EXPECT_EQ(LangIndex, 0);
    EXPECT_EQ(Control("Label28")->Caption(), ">> Language");

    Control("Label28")->SetCaption("changed by hand");
    // With index 0 already current, the handler loads nothing, so the hand-set caption stays.
    PM_EnglishClick(&Window, Messages, English); // already current: nothing reloads
    EXPECT_EQ(Control("Label28")->Caption(), "changed by hand");

    // The same handler, given the German item, switches by that item's tag, not by which handler
    // was called.
    PM_EnglishClick(&Window, Messages, Window.findChild<TMenuItem*>("PM_German"));
    EXPECT_EQ(LangIndex, 2);
    EXPECT_TRUE(Checked("PM_German"));
}

TEST(FixUnknownTextTest, KeepsTimesAndEmptyTextReplacesTheRest) {
    TMessages Messages;
    Messages.Ms_Unknow = "Sconosciuto";
    // Texts that look like a time or a number are kept, and empty stays empty. "Unknow" is
    // replaced, and so is " 00:00", whose leading space stops it from counting as a time.
    EXPECT_EQ(FixUnknownText("00:00:01.000", Messages), "00:00:01.000");
    EXPECT_EQ(FixUnknownText("9", Messages), "9");
    EXPECT_EQ(FixUnknownText("", Messages), "");
    EXPECT_EQ(FixUnknownText("Unknow", Messages), "Sconosciuto");
    EXPECT_EQ(FixUnknownText(" 00:00", Messages), "Sconosciuto");
}

} // namespace
