// Components by name and published properties by name and kind, on the real controls,
// as a language file reaches them.
#include "Components.h"
#include "Controls.h"
#include "Dialogs.h"

#include <gtest/gtest.h>

namespace {

// Page's parent is an unnamed TPageControl under Window, so Label, Edit, Combo and Box sit two
// levels below the form, and Item sits under Menu, which has no name. None of the raw pointers is
// deleted here; each has a parent chain leading back to Window.
class PropertyLookup : public testing::Test {
protected:
    PropertyLookup() {
        Window.setObjectName(QStringLiteral("FrmTest"));
        Page = new TTabSheet(new TPageControl(&Window));
        Page->setObjectName(QStringLiteral("TabSheet1"));
        Label = new TLabel(Page);
        Label->setObjectName(QStringLiteral("Label3"));
        Edit = new TEdit(Page);
        Edit->setObjectName(QStringLiteral("RzEdit1"));
        Combo = new TComboBox(Page);
        Combo->setObjectName(QStringLiteral("RzComboBox1"));
        Box = new TCheckBox(Page);
        Box->setObjectName(QStringLiteral("RzCheckBox1"));
        Button = new TGlyphButton(&Window);
        Button->setObjectName(QStringLiteral("BtnPlayStart"));
        Dialog = new TOpenDialog(&Window);
        Dialog->setObjectName(QStringLiteral("OpenDialog1"));
        Menu = new TPopupMenu(&Window);
        Item = new TMenuItem(Menu);
        Item->setObjectName(QStringLiteral("PM_English"));
    }
    TForm Window;
    TTabSheet* Page;
    TLabel* Label;
    TEdit* Edit;
    TComboBox* Combo;
    TCheckBox* Box;
    TGlyphButton* Button;
    TOpenDialog* Dialog;
    TPopupMenu* Menu;
    TMenuItem* Item;
};

// Names match whatever their case, and children at any depth are found, including Item beneath the
// unnamed menu. The form's own name gives null, so the search covers only the components below the
// root.
TEST_F(PropertyLookup, FindsOwnedComponentsWithoutRegardToCase) {
    EXPECT_EQ(FindComponent(&Window, QStringLiteral("label3")), Label);
    EXPECT_EQ(FindComponent(&Window, QStringLiteral("RZEDIT1")), Edit);
    EXPECT_EQ(FindComponent(&Window, QStringLiteral("OpenDialog1")), Dialog);
    EXPECT_EQ(FindComponent(&Window, QStringLiteral("pm_english")), Item);
    EXPECT_EQ(FindComponent(&Window, QStringLiteral("FrmTest")), nullptr);
    EXPECT_EQ(FindComponent(&Window, QStringLiteral("Label4")), nullptr);
}

// The names vary in case ("caption", "LEFT"), so each row also checks that kind lookup ignores
// case. Enabled and Visible are published but come back as Other, apart from text and integers.
TEST_F(PropertyLookup, PublishedPropertiesHaveTheirKinds) {
    struct {
        QObject* Object;
        const char* Name;
        TPropKind Kind;
    } const Cases[] = {
        {Label, "caption", TPropKind::Text},
        {Label, "Hint", TPropKind::Text},
        {Label, "LEFT", TPropKind::Integer},
        {Label, "Width", TPropKind::Integer},
        {Label, "Enabled", TPropKind::Other},
        {Label, "Visible", TPropKind::Other},
        {Edit, "Text", TPropKind::Text},
        {Edit, "MaxLength", TPropKind::Integer},
        {Combo, "Items", TPropKind::Lines},
        {Combo, "ItemIndex", TPropKind::Integer},
        {Box, "Caption", TPropKind::Text},
        {Box, "Checked", TPropKind::Other},
        {Button, "Caption", TPropKind::Text},
        {Button, "Tag", TPropKind::Integer},
        {Page, "Caption", TPropKind::Text},
        {Dialog, "Title", TPropKind::Text},
        {Dialog, "Filter", TPropKind::Text},
        {Item, "Caption", TPropKind::Text},
        {&Window, "Caption", TPropKind::Text},
        {&Window, "Height", TPropKind::Integer},
        // Qt's own lower-case properties and the chosen file are not published.
        {Label, "objectName", TPropKind::None},
        {Edit, "placeholderText", TPropKind::None},
        {Dialog, "FileName", TPropKind::None},
        {Label, "NoSuchProperty", TPropKind::None},
    };
    // The streamed object and property name identify which row failed, because the loop would
    // otherwise report only the line of the shared check.
    for (const auto& C : Cases) {
        EXPECT_EQ(FindPublishedProperty(C.Object, QLatin1String(C.Name)), C.Kind)
            << C.Object->objectName().toStdString() << "." << C.Name;
    }
}

// The optional out-parameter returns the matching QMetaProperty, so a caller can write through it
// as a language file would.
TEST_F(PropertyLookup, WritingThroughThePropertyReachesTheControl) {
    QMetaProperty Property;
    // These are ASSERT checks because writing through a property that was not found would test
    // nothing.
    ASSERT_EQ(FindPublishedProperty(Label, QStringLiteral("caption"), &Property), TPropKind::Text);
    ASSERT_TRUE(Property.write(Label, QStringLiteral("Título:")));
    EXPECT_EQ(Label->Caption(), QStringLiteral("Título:"));

    // Replacing the items with two new entries also leaves no entry selected, which is why
    // ItemIndex reads -1.
    ASSERT_EQ(FindPublishedProperty(Combo, QStringLiteral("items"), &Property), TPropKind::Lines);
    ASSERT_TRUE(Property.write(Combo, QStringList{QStringLiteral("Uno"), QStringLiteral("Dos")}));
    EXPECT_EQ(Combo->count(), 2);
    EXPECT_EQ(Combo->ItemIndex(), -1);

    // A published Hint on the button ends up as the widget's tool tip, and Left, on the next
    // write, as its x position.
    ASSERT_EQ(FindPublishedProperty(Button, QStringLiteral("hint"), &Property), TPropKind::Text);
    ASSERT_TRUE(Property.write(Button, QStringLiteral("Reproducir")));
    EXPECT_EQ(Button->toolTip(), QStringLiteral("Reproducir"));

    ASSERT_EQ(FindPublishedProperty(Label, QStringLiteral("left"), &Property), TPropKind::Integer);
    ASSERT_TRUE(Property.write(Label, 72));
    EXPECT_EQ(Label->x(), 72);

    ASSERT_EQ(FindPublishedProperty(&Window, QStringLiteral("caption"), &Property), TPropKind::Text);
    ASSERT_TRUE(Property.write(&Window, QStringLiteral("Clipvane")));
    EXPECT_EQ(Window.windowTitle(), QStringLiteral("Clipvane"));
}

// Disabling an ancestor makes Qt report the edit as disabled, yet the published Enabled keeps the
// control's own setting until the edit itself is disabled.
TEST_F(PropertyLookup, EnabledAndVisibleReadTheControlsOwnState) {
    Page->PageControl()->setEnabled(false);
    EXPECT_TRUE(Edit->property("Enabled").toBool());
    EXPECT_FALSE(Edit->isEnabled());
    Edit->SetEnabled(false);
    EXPECT_FALSE(Edit->property("Enabled").toBool());
    // Visible reads as designed before the window shows.
    EXPECT_TRUE(Label->property("Visible").toBool());
    Label->SetVisible(false);
    EXPECT_FALSE(Label->property("Visible").toBool());
}

} // namespace
