/*
 * Checks the language-file code against small files written to a temporary folder. LoadMessages
 * fills a TMessages from the [Messages] section. ApplyLanguageFile sets properties of a window and
 * its components from the section named after the window. SetPropertyByName is also tested on its
 * own. The fixture builds a TTestControl window holding a label, and a button inside a panel. Each
 * starts from known designed values, so a test can tell which file lines took effect and which
 * were skipped.
 */
#include "Language.h"
#include "TestWindow.h"

#include <gtest/gtest.h>

namespace {

// Both Ms_NotMP3 and Ms_NotSaveName hold #13#10 in the file, but only Ms_NotSaveName comes back
// with a real carriage return and line feed; Ms_NotMP3 keeps the six characters as written.
TEST(LoadMessagesTest, ReadsAllTenKeysAndExpandsLineBreaksOnlyInNotSaveName) {
    QTemporaryDir Dir;
    const QString Path =
        WriteFile(Dir, "Lang.isl",
                  "[Messages]\n"
                  "Ms_Opening=Opening......\nMs_Waiting=Waiting......\nMs_Error=Error\n"
                  "Ms_Unknow=Unknown\nMs_Mono=Mono\nMs_Stereo=Stereo\nMs_Info=Information\n"
                  "Ms_NotMP3=#13#10is no MP3 file\nMs_NotSaveName=Choose another name:#13#10\n"
                  "Ms_NotSave=Not saved\n");
    TMessages Messages;
    LoadMessages(Path, Messages);
    EXPECT_EQ(Messages.Ms_Opening, "Opening......");
    EXPECT_EQ(Messages.Ms_Waiting, "Waiting......");
    EXPECT_EQ(Messages.Ms_Error, "Error");
    EXPECT_EQ(Messages.Ms_Unknow, "Unknown");
    EXPECT_EQ(Messages.Ms_Mono, "Mono");
    EXPECT_EQ(Messages.Ms_Stereo, "Stereo");
    EXPECT_EQ(Messages.Ms_Info, "Information");
    EXPECT_EQ(Messages.Ms_NotMP3, "#13#10is no MP3 file");
    EXPECT_EQ(Messages.Ms_NotSaveName, "Choose another name:\r\n");
    EXPECT_EQ(Messages.Ms_NotSave, "Not saved");

    // Every load replaces all ten: a file without them, or no file, empties them.
    LoadMessages(WriteFile(Dir, "Partial.isl", "[Messages]\nMs_Mono=Mono\n"), Messages);
    // The partial file sets only Ms_Mono, and Ms_Info comes back empty instead of keeping
    // "Information" from the load before.
    EXPECT_EQ(Messages.Ms_Mono, "Mono");
    EXPECT_TRUE(Messages.Ms_Info.isEmpty());
    LoadMessages(Dir.filePath("Missing.isl"), Messages);
    EXPECT_TRUE(Messages.Ms_Mono.isEmpty());
}

class ApplyLanguageFileTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so Window exists before Label names it as parent;
    // Dir comes first so Apply can write into it.
    ApplyLanguageFileTest() : Window("FrmTest"), Label(new TTestControl("Label1", &Window)) {
        auto* Panel = new TTestControl("Panel1", &Window);
        Button = new TTestControl("Button1", Panel); // owned through a panel
        // Designed values that the tests compare against, to show that a skipped line left the
        // property alone.
        Label->SetCaption("designed");
        Label->SetLeft(5);
        Window.SetCaption("designed");
    }

    void Apply(const QByteArray& Lines) {
        // Each file opens with an [Other] section holding a bare Caption and names the window's
        // section in lower case. A window caption taken from Lines therefore shows that the
        // section name is matched without case and that keys of other sections are not applied.
        ApplyLanguageFile(&Window,
                          WriteFile(Dir, "Lang.isl", "[Other]\nCaption=wrong section\n[frmtest]\n" + Lines));
    }

    QTemporaryDir Dir;
    TTestControl Window;
    TTestControl* Label;
    TTestControl* Button = nullptr;
};

TEST_F(ApplyLanguageFileTest, SetsPropertiesOfComponentsAndOfTheWindow) {
    // Component and property names match without case, spaces around the target and value are
    // trimmed, a bare property sets the window itself, and '|' or '=' after the first '=' stays
    // text. In Items, "||" splits entries, so "one||two||||three" gives one, two, an empty entry,
    // three.
    Apply("label1.caption = Position \n"
          "Button1.Hint=Open a file\n"
          "Label1.Left=-12\n"
          "Caption=Window title\n"
          "Label1.Hint=MP3(*.mp3)|*.mp3\n"
          "Button1.Caption=a=b\n"
          "Button1.Items=one||two||||three\n");
    EXPECT_EQ(Label->Caption(), "Position");
    EXPECT_EQ(Button->Hint(), "Open a file");
    EXPECT_EQ(Label->Left(), -12);
    EXPECT_EQ(Window.Caption(), "Window title");
    EXPECT_EQ(Label->Hint(), "MP3(*.mp3)|*.mp3");
    EXPECT_EQ(Button->Caption(), "a=b");
    EXPECT_EQ(Button->Items(), QStringList({"one", "two", "", "three"}));

    // A leading dot with an empty component name also targets the window.
    Apply(".Caption=dot title\n");
    EXPECT_EQ(Window.Caption(), "dot title");
}

TEST_F(ApplyLanguageFileTest, IgnoresWhatItCannotOrMustNotSet) {
    // The window named by its own name, nested, bool and double properties, objectName, and
    // unknown components or properties are all skipped. The last line still applies, so none of
    // these stops the section.
    Apply("FrmTest.Caption=own name\n"
          "Label1.Font.Size=20\n"
          "Label1.Enabled=false\n"
          "Label1.Ratio=3\n"
          "Label1.objectName=renamed\n"
          "NoSuchLabel.Caption=x\n"
          "Label1.NoSuchProperty=x\n"
          "Label1.Caption=applied\n");
    EXPECT_EQ(Window.Caption(), "designed");
    EXPECT_TRUE(Label->isEnabled());
    EXPECT_EQ(Label->Ratio, 1.5);
    EXPECT_EQ(Label->objectName(), "Label1");
    EXPECT_EQ(Label->Caption(), "applied");
}

TEST_F(ApplyLanguageFileTest, ValueThatIsNoIntegerEndsTheSection) {
    // A Left value that is not an integer ends the section: the Caption before it is applied, the
    // Hint after it is not, and Left keeps its designed 5.
    Apply("Label1.Caption=before\n"
          "Label1.Left=abc\n"
          "Label1.Hint=after\n");
    EXPECT_EQ(Label->Caption(), "before");
    EXPECT_EQ(Label->Left(), 5);
    EXPECT_EQ(Label->Hint(), "");

    // A number beyond the int range ends the section the same way.
    Apply("Label1.Left=99999999999\nLabel1.Hint=after\n");
    EXPECT_EQ(Label->Left(), 5);
    EXPECT_EQ(Label->Hint(), "");
}

TEST_F(ApplyLanguageFileTest, MissingFileOrSectionChangesNothing) {
    // Neither a missing file nor a file without the window's section touches any caption.
    ApplyLanguageFile(&Window, Dir.filePath("Missing.isl"));
    ApplyLanguageFile(&Window, WriteFile(Dir, "Other.isl", "[FrmAbout]\nCaption=x\n"));
    EXPECT_EQ(Window.Caption(), "designed");
    EXPECT_EQ(Label->Caption(), "designed");
}

TEST(SetPropertyByNameTest, NullTargetDoesNothingAndNoIntegerThrows) {
    // A null target returns without effect, and the property name matches without case ("LEFT").
    // "+7" reads as 7, while "7px" and an empty value throw. An Items value without "||" becomes a
    // one-entry list.
    SetPropertyByName(nullptr, "Caption", "x");
    TTestControl Control("C");
    SetPropertyByName(&Control, "LEFT", "+7");
    EXPECT_EQ(Control.Left(), 7);
    EXPECT_THROW(SetPropertyByName(&Control, "Left", "7px"), std::exception);
    EXPECT_THROW(SetPropertyByName(&Control, "Left", ""), std::exception);
    SetPropertyByName(&Control, "Items", "single");
    EXPECT_EQ(Control.Items(), QStringList({"single"}));
}

} // namespace
