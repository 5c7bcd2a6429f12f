// Behaviours the windows rely on that plain Qt widgets do not give: the check box's
// click on program changes, the drop-down list's -1, the edit box's typing limit, the
// timer's fresh interval, radio menu items, right-aligned growing labels.
#include "CheckBox.h"
#include "ComboBox.h"
#include "Edit.h"
#include "Label.h"
#include "LinkTarget.h"
#include "Menus.h"
#include "Timer.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(CheckBox, ProgramChangesFireClickOnlyWhenTheStateChanges) {
    TCheckBox Box;
    QSignalSpy Clicks(&Box, &TCheckBox::Click);
    Box.SetChecked(false); // already unticked
    EXPECT_EQ(Clicks.count(), 0);
    Box.SetChecked(true);
    EXPECT_EQ(Clicks.count(), 1);
    // The handler sees the new state.
    EXPECT_TRUE(Box.Checked());
    Box.SetChecked(true);
    EXPECT_EQ(Clicks.count(), 1);
    Box.SetChecked(false);
    EXPECT_EQ(Clicks.count(), 2);
}

TEST(CheckBox, AUserClickFiresClickOnce) {
    TCheckBox Box;
    Box.SetCaption(QStringLiteral("Include"));
    Box.resize(105, 17);
    Box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Box));
    QSignalSpy Clicks(&Box, &TCheckBox::Click);
    QTest::mouseClick(&Box, Qt::LeftButton, {}, QPoint(60, 8)); // on the caption
    EXPECT_TRUE(Box.Checked());
    EXPECT_EQ(Clicks.count(), 1);
    QTest::keyClick(&Box, Qt::Key_Space);
    EXPECT_FALSE(Box.Checked());
    EXPECT_EQ(Clicks.count(), 2);
}

TEST(ComboBox, IndexOutsideTheItemsSelectsNothing) {
    TComboBox Combo;
    EXPECT_EQ(Combo.ItemIndex(), -1);
    Combo.AddItems({QStringLiteral("Blues"), QStringLiteral("Classic Rock"), QStringLiteral("Country")});
    // Items arriving in an empty list select nothing.
    EXPECT_EQ(Combo.ItemIndex(), -1);
    EXPECT_EQ(Combo.Text(), QString());
    struct {
        int Set, Want;
    } const Cases[] = {{2, 2}, {-1, -1}, {0, 0}, {3, -1}, {1, 1}, {255, -1}, {-7, -1}};
    for (const auto& C : Cases) {
        Combo.SetItemIndex(C.Set);
        EXPECT_EQ(Combo.ItemIndex(), C.Want) << "set " << C.Set;
    }
    // Appending keeps a selection; replacing the items clears it.
    Combo.SetItemIndex(1);
    Combo.AddItem(QStringLiteral("Dance"));
    EXPECT_EQ(Combo.ItemIndex(), 1);
    Combo.SetItems({QStringLiteral("A"), QStringLiteral("B")});
    EXPECT_EQ(Combo.ItemIndex(), -1);
    EXPECT_EQ(Combo.Items(), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
}

class EditLimit : public testing::Test {
protected:
    void SetUp() override {
        Edit.resize(369, 21);
        Edit.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Edit));
        Edit.setFocus();
    }
    TEdit Edit;
};

TEST_F(EditLimit, TypedTextStopsAtTheLimit) {
    Edit.SetMaxLength(4);
    QTest::keyClicks(&Edit, QStringLiteral("199912"));
    EXPECT_EQ(Edit.Text(), QStringLiteral("1999"));
    // Pasted text is cut to what fits.
    Edit.SetText(QStringLiteral("12"));
    Edit.end(false);
    Edit.insert(QStringLiteral("3456"));
    EXPECT_EQ(Edit.Text(), QStringLiteral("1234"));
}

TEST_F(EditLimit, ProgramTextIsTakenWhole) {
    Edit.SetMaxLength(3);
    const QString Long = QStringLiteral("a comment longer than the limit");
    Edit.SetText(Long);
    EXPECT_EQ(Edit.Text(), Long);
    Edit.setText(Long + QStringLiteral("!")); // Qt's own name takes it whole too
    EXPECT_EQ(Edit.Text(), Long + QStringLiteral("!"));
    // The published property as a language file or the window would write it.
    EXPECT_TRUE(Edit.setProperty("Text", Long));
    EXPECT_EQ(Edit.Text(), Long);
    // Lowering the limit below the text does not cut it either.
    Edit.SetMaxLength(2);
    EXPECT_EQ(Edit.Text(), Long);
    // The user cannot lengthen it, but can shorten it and then type up to the limit.
    Edit.end(false);
    QTest::keyClicks(&Edit, QStringLiteral("xyz"));
    EXPECT_EQ(Edit.Text(), Long);
    Edit.selectAll();
    QTest::keyClicks(&Edit, QStringLiteral("xyz"));
    EXPECT_EQ(Edit.Text(), QStringLiteral("xy"));
}

TEST_F(EditLimit, ZeroMeansNoLimit) {
    Edit.SetMaxLength(0);
    QTest::keyClicks(&Edit, QString(40, QLatin1Char('w')));
    EXPECT_EQ(Edit.Text().size(), 40);
}

TEST(Timer, SwitchingOnStartsAFreshInterval) {
    TTimer Timer;
    EXPECT_FALSE(Timer.Enabled());
    EXPECT_EQ(Timer.Interval(), 1000);
    EXPECT_FALSE(Timer.IsActive());
    Timer.SetEnabled(true);
    EXPECT_TRUE(Timer.IsActive());
    QTest::qWait(400);
    const int Left = Timer.RemainingMs();
    Timer.SetEnabled(false);
    EXPECT_FALSE(Timer.IsActive());
    Timer.SetEnabled(true);
    EXPECT_GT(Timer.RemainingMs(), Left);
    EXPECT_GT(Timer.RemainingMs(), 900);
}

TEST(Timer, TicksWhileOnAndStopsWhenOff) {
    TTimer Timer;
    Timer.SetInterval(20);
    QSignalSpy Ticks(&Timer, &TTimer::Timer);
    Timer.SetEnabled(true);
    EXPECT_TRUE(Ticks.wait(5000));
    Timer.SetEnabled(false);
    const int Count = Ticks.count();
    QTest::qWait(80);
    EXPECT_EQ(Ticks.count(), Count);
}

TEST(Menu, RadioItemsOfAGroupExcludeEachOtherAndClicksLeaveTheStateAlone) {
    TPopupMenu Menu;
    TMenuItem English(&Menu), Spanish(&Menu), Other(&Menu);
    for (TMenuItem* Item : {&English, &Spanish})
        Item->SetRadioItem(true);
    Other.SetRadioItem(true);
    Other.SetGroupIndex(1);
    English.SetChecked(true);
    Other.SetChecked(true);
    Spanish.SetChecked(true);
    EXPECT_FALSE(English.Checked());
    EXPECT_TRUE(Spanish.Checked());
    EXPECT_TRUE(Other.Checked()); // another group
    QSignalSpy Clicks(&English, &TMenuItem::Click);
    English.DoClick();
    EXPECT_EQ(Clicks.count(), 1);
    EXPECT_FALSE(English.Checked());
    EXPECT_FALSE(English.isChecked()); // Qt's own toggle is undone
    EXPECT_TRUE(Spanish.isChecked());  // and so is its radio group's
}

TEST(Label, AutoSizeGrowsAwayFromTheAlignedEdge) {
    TLabel Right, Left;
    Right.SetAlignment(TAlignment::RightJustify);
    for (TLabel* Label : {&Right, &Left}) {
        Label->setGeometry(88, 182, 37, 13);
        Label->SetAutoSize(true);
    }
    Right.SetCaption(QStringLiteral("A much longer position caption"));
    Left.SetCaption(QStringLiteral("A much longer position caption"));
    EXPECT_GT(Right.Width(), 37);
    EXPECT_EQ(Right.Left() + Right.Width(), 125);
    EXPECT_EQ(Left.Left(), 88);
    EXPECT_EQ(Left.Width(), Right.Width());
    EXPECT_EQ(Left.Height(), 13);
}

TEST(Label, AmpersandsMarkAccessKeysUnlessSwitchedOff) {
    TLabel Label;
    Label.setGeometry(30, 431, 3, 13);
    Label.SetAutoSize(true);
    const QString Path = QStringLiteral("/music/Rock & Roll && Blues.mp3");
    Label.SetCaption(Path);
    EXPECT_EQ(Label.DisplayText(), QStringLiteral("/music/Rock  Roll & Blues.mp3"));
    Label.SetShowAccelChar(false);
    EXPECT_EQ(Label.DisplayText(), Path);
    EXPECT_EQ(Label.Width(), Label.fontMetrics().horizontalAdvance(Path));
}

TEST(Label, ATextTooWideForItsBoxIsNeverCut) {
    TLabel Caption;
    Caption.SetAlignment(TAlignment::RightJustify);
    Caption.setGeometry(47, 154, 49, 13); // right edge at x 96
    Caption.SetCaption(QStringLiteral("Comentario largo:"));
    const int TextWidth = Caption.fontMetrics().horizontalAdvance(Caption.Caption());
    EXPECT_EQ(Caption.Width(), TextWidth);
    EXPECT_EQ(Caption.Left() + Caption.Width(), 96);
    // A narrower width given later (by a language file) grows back the same way, at
    // the latest when the label shows.
    Caption.SetWidth(20);
    Caption.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Caption));
    EXPECT_EQ(Caption.Width(), TextWidth);
    Caption.SetWidth(30);
    EXPECT_EQ(Caption.Width(), TextWidth);
    // A text that fits leaves the designed box as it is; an empty one too.
    TLabel Strip;
    Strip.setGeometry(0, 0, 592, 105);
    Strip.SetCaption(QStringLiteral("Fits"));
    Strip.SetCaption(QString());
    EXPECT_EQ(Strip.geometry(), QRect(0, 0, 592, 105));
}

} // namespace

TEST(LinkLabel, OpensOnlyWebAndMailTargets) {
    QStringList Opened;
    SetLinkOpener([&Opened](const QUrl& Url) {
        Opened << Url.toString();
        return true;
    });
    TLinkLabel Link;
    for (const char* Unsafe : {"/usr/bin/xterm", "file:///etc/passwd", "javascript:alert(1)", ""}) {
        Link.SetLink(QString::fromUtf8(Unsafe));
        EXPECT_FALSE(Link.OpenLink()) << Unsafe;
    }
    EXPECT_TRUE(Opened.isEmpty());
    Link.SetLink(QStringLiteral("https://clipvane.example.org/"));
    EXPECT_TRUE(Link.OpenLink());
    EXPECT_EQ(Opened, QStringList{QStringLiteral("https://clipvane.example.org/")});
    SetLinkOpener({});
}
