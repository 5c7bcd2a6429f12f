// The About box: its layout, texts by language, keys and buttons, dragging, and its shadow.
#include "AboutTestSupport.h"

#include "AboutControls.h"
#include "Buttons.h"
#include "Image.h"
#include "Label.h"
#include "ufrmShadowFrame.h"

#include <QMouseEvent>
#include <QTest>

#include <vector>

namespace {

// ---- Layout ----

QStringList ChildNamesInCreationOrder(const QWidget& Window) {
    // Collects named widget children in the order of children(), which Qt also uses as stacking
    // order; layouts, other non-widget objects and unnamed widgets are skipped.
    QStringList Names;
    for (QObject* Child : Window.children()) {
        if (Child->isWidgetType() && !Child->objectName().isEmpty()) Names += Child->objectName();
    }
    return Names;
}

TEST(AboutLayoutTest, ControlsInTheirPlacesAndOrder) {
    TFrmAbout Box;
    EXPECT_EQ(Box.objectName(), QStringLiteral("FrmAbout"));
    // The box keeps its designed size of 418 by 283.
    EXPECT_EQ(Box.size(), QSize(418, 283));
    EXPECT_TRUE(Box.windowFlags() & Qt::FramelessWindowHint);
    // The order fixes which control lies above which, since later children are drawn over earlier
    // ones.
    EXPECT_EQ(ChildNamesInCreationOrder(Box),
              QStringList({"FS", "RzLabel1", "RzLabel2", "RzURLLabel1", "RzURLLabel2", "RzSeparator1",
                           "Label1", "Label10", "BtnOk", "BtnSysClose"}));

    // Controls with a designed rectangle; the streamed object name tells which one failed.
    const std::vector<std::pair<QWidget*, QRect>> Fixed = {
        {Box.FS, {0, 0, 418, 283}},          {Box.RzLabel1, {16, 32, 385, 45}},
        {Box.RzLabel2, {16, 74, 385, 23}},   {Box.RzSeparator1, {6, 228, 406, 1}},
        {Box.Label10, {0, 0, 418, 105}},     {Box.BtnOk, {172, 244, 75, 23}},
        {Box.BtnSysClose, {366, 1, 40, 20}},
    };
    for (const auto& [Control, Bounds] : Fixed)
        EXPECT_EQ(Control->geometry(), Bounds) << qPrintable(Control->objectName());

    // The links and the notice line are sized to their texts and centred on the middle column.
    const std::vector<std::tuple<TLabel*, int, int>> Centred = {
        {Box.RzURLLabel1, 128, 13}, {Box.RzURLLabel2, 152, 13}, {Box.Label1, 216, 11}};
    // Each link and the notice line must be exactly as wide as its displayed text, with its middle
    // within one pixel of 209, half the box's width.
    for (const auto& [Label, Top, Height] : Centred) {
        const QString Name = Label->objectName();
        EXPECT_EQ(Label->y(), Top) << qPrintable(Name);
        EXPECT_EQ(Label->height(), Height) << qPrintable(Name);
        EXPECT_EQ(Label->width(), Label->fontMetrics().horizontalAdvance(Label->DisplayText()))
            << qPrintable(Name);
        EXPECT_NEAR(Label->x() + Label->width() / 2.0, 209.0, 1.0) << qPrintable(Name);
        // At least 6 keeps the text's left edge no further left than the separator's.
        EXPECT_GE(Label->x(), 6) << qPrintable(Name);
    }

    EXPECT_EQ(Box.RzLabel1->font().pixelSize(), 32);
    EXPECT_TRUE(Box.RzLabel1->font().bold());
    EXPECT_TRUE(Box.RzLabel2->font().bold());
    EXPECT_EQ(Box.RzLabel1->Alignment(), TAlignment::Center);
    EXPECT_TRUE(Box.RzURLLabel1->font().underline());
    EXPECT_EQ(Box.Label1->font().pixelSize(), 9);
    EXPECT_TRUE(Box.BtnOk->isDefault());
    EXPECT_EQ(Box.BtnSysClose->Hint(), QStringLiteral("Close"));
    // Label10 has no caption because it serves as the drag strip over the title texts.
    EXPECT_TRUE(Box.Label10->Caption().isEmpty());
}

TEST(AboutLayoutTest, OutlineKeepsTheFrameLineAndCutsTheMargin) {
    TFrmAbout Box;
    const QRegion Outline = Box.mask();
    // The bottom row (282) and the right column (417) lie outside the mask, while the row and
    // column just inside belong to it; the top row is cut as well.
    EXPECT_TRUE(Outline.contains(QPoint(200, 281)));
    EXPECT_FALSE(Outline.contains(QPoint(200, 282)));
    EXPECT_TRUE(Outline.contains(QPoint(416, 140)));
    EXPECT_FALSE(Outline.contains(QPoint(417, 140)));
    EXPECT_FALSE(Outline.contains(QPoint(200, 0)));
    EXPECT_FALSE(Outline.contains(QPoint(1, 1))); // a rounded corner
}

// What a press at a point of the box reaches: the drag strip lies over the title texts, the
// buttons lie over everything.
TEST(AboutLayoutTest, DragStripCoversTheTitleButNotTheButtons) {
    TFrmAbout Box;
    // Label10 is returned over both title labels, so it lies above them and takes their presses.
    EXPECT_EQ(Box.childAt(200, 50), Box.Label10); // over the program's name
    EXPECT_EQ(Box.childAt(200, 85), Box.Label10); // over the version text
    EXPECT_EQ(Box.childAt(386, 10), Box.BtnSysClose);
    EXPECT_EQ(Box.childAt(209, 255), Box.BtnOk);
    // The program has no home page or mail address: no link is shown, none takes a click.
    EXPECT_FALSE(Box.RzURLLabel1->isVisibleTo(&Box));
    EXPECT_FALSE(Box.RzURLLabel2->isVisibleTo(&Box));
    // A hidden link is skipped by childAt, so a click at its middle reaches whatever lies below.
    EXPECT_NE(Box.childAt(Box.RzURLLabel1->geometry().center()), Box.RzURLLabel1);
}

// ---- Texts by language ----

const QByteArray EnglishFile = "[Messages]\n"
                               "Ms_Info=Information\n"
                               "[FrmAbout]\n"
                               "RzLabel2.Caption=Edition from the English file\n"
                               "BtnOk.Caption=&Close\n";

// The German file fills the {version} placeholder, gives the first link a caption and target, and
// sets the close button's hint; its exact texts are expected in the first case below.
const QByteArray GermanFile = "[Messages]\n"
                              "Ms_Info=Hinweis\n"
                              "[FrmAbout]\n"
                              "RzLabel2.Caption=Kostenlose Version {version}\n"
                              "RzURLLabel1.Caption=Webseite: https://clipvane.example.org/de/\n"
                              "RzURLLabel1.Link=https://clipvane.example.org/de/\n"
                              "BtnOk.Caption=&OK\n"
                              "BtnSysClose.Hint=Schlie\xc3\x9f"
                              "en\n";

// French has a file but no section for the box.
const QByteArray FrenchFile = "[Messages]\nMs_Info=Information\n";

// One language index and the texts the box must show for it; an empty HomeTarget means the first
// link must be hidden.
struct TTextCase {
    uint8_t Index;
    const char* Edition;
    const char* HomeCaption;
    const char* HomeTarget;
    const char* OkCaption;
    const char* CloseHint;
};

class AboutTextsTest : public TAppFolderTest {};

TEST_F(AboutTextsTest, TextsFollowTheLanguageIndex) {
    WriteLanguageFile(QStringLiteral("English.isl"), EnglishFile);
    WriteLanguageFile(QStringLiteral("German.isl"), GermanFile);
    WriteLanguageFile(QStringLiteral("French.isl"), FrenchFile);

    // No address of our own: the designed link has none and is hidden.
    const char* Home = "Homepage: ";
    // The designed first link has no target, so each case without a translated link expects it
    // hidden.
    const char* Url = "";
    // In this order, so that a translated box is followed by an untranslated one.
    const std::vector<TTextCase> Cases = {
        {2, "Kostenlose Version " CLIPVANE_VERSION, "Webseite: https://clipvane.example.org/de/",
         "https://clipvane.example.org/de/", "&OK",
         "Schlie\xc3\x9f"
         "en"},
        {0, "Free version " CLIPVANE_VERSION, Home, Url, "&Ok", "Close"}, // English: designed, not the file
        {5, "Edition from the English file", Home, Url, "&Close", "Close"},
        {7, "Free version " CLIPVANE_VERSION, Home, Url, "&Ok", "Close"}, // none chosen: designed
        {6, "Edition from the English file", Home, Url, "&Close", "Close"},
        {4, "Free version " CLIPVANE_VERSION, Home, Url, "&Ok", "Close"}, // no section for the box
        {3, "Free version " CLIPVANE_VERSION, Home, Url, "&Ok", "Close"}, // no file at all
    };
    // Each case opens a fresh box through ShowAboutBox; WhileModal checks it inside the modal loop
    // and then presses OK.
    for (const TTextCase& Case : Cases) {
        SCOPED_TRACE(testing::Message() << "LangIndex " << int(Case.Index));
        LangIndex = Case.Index;
        // The guard closes a box still open after five seconds, so a failing case cannot hang the
        // loop.
        TModalGuard Guard;
        // Seen proves the checks ran; if no box had opened, none of the expectations would have
        // run.
        bool Seen = false;
        WhileModal([&](TFrmAbout& Box) {
            Seen = true;
            EXPECT_EQ(Box.RzLabel1->Caption(), QStringLiteral("Clipvane"));
            EXPECT_EQ(Box.RzLabel2->Caption(), QString::fromUtf8(Case.Edition));
            EXPECT_EQ(Box.RzURLLabel1->Caption(), QString::fromUtf8(Case.HomeCaption));
            EXPECT_EQ(Box.RzURLLabel1->Link(), QString::fromUtf8(Case.HomeTarget));
            // The first link is visible exactly when its expected target is non-empty.
            EXPECT_EQ(Box.RzURLLabel1->isVisible(), *Case.HomeTarget != '\0');
            EXPECT_FALSE(Box.RzURLLabel2->isVisible());
            EXPECT_EQ(Box.BtnOk->Caption(), QString::fromUtf8(Case.OkCaption));
            EXPECT_EQ(Box.BtnSysClose->Hint(), QString::fromUtf8(Case.CloseHint));
        });
        ShowAboutBox();
        EXPECT_TRUE(Seen);
    }
}

TEST_F(AboutTextsTest, TranslatedLinkKeepsItsLeftEdge) {
    WriteLanguageFile(QStringLiteral("German.isl"), GermanFile);
    TFrmAbout Designed;
    // LangIndex is set only after the designed box is built, and before LanguageFileName() picks
    // the file, so the translated box takes the German texts.
    LangIndex = 2;
    TFrmAbout Translated;
    ApplyLanguageFile(&Translated, AppPath + LanguageFileName());
    // A longer translated caption widens the link to the right; its left edge stays where the
    // design put it.
    EXPECT_EQ(Translated.RzURLLabel1->x(), Designed.RzURLLabel1->x());
    EXPECT_GT(Translated.RzURLLabel1->width(), Designed.RzURLLabel1->width());
}

// ---- Showing, closing and the shadow ----

class AboutShowTest : public TAppFolderTest {};

TEST_F(AboutShowTest, ModalAndCentredOverTheMainWindow) {
    LangIndex = 0;
    QWidget MainWindow(nullptr, Qt::FramelessWindowHint);
    MainWindow.setObjectName(QStringLiteral("FrmMP3Editor"));
    // Worked centring: (592 - 418) / 2 = 87 and (452 - 283) / 2 = 84, so the box must sit at (187,
    // 164).
    MainWindow.setGeometry(100, 80, 592, 452);
    MainWindow.show();
    MainWindow.activateWindow();
    Settle();

    TModalGuard Guard;
    WhileModal([&](TFrmAbout& Box) {
        EXPECT_EQ(QApplication::activeModalWidget(), &Box);
        EXPECT_EQ(Box.pos(), QPoint(100 + (592 - 418) / 2, 80 + (452 - 283) / 2));
        // OK holds the focus when the box opens, so Enter presses it.
        EXPECT_EQ(Box.focusWidget(), Box.BtnOk);
    });
    ShowAboutBox();
    // Once ShowAboutBox returns, no modal widget is left.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(AboutShowTest, EachOpeningMakesOneShadowAndClosingFreesIt) {
    LangIndex = 0;
    const int ShadowsBefore = LivingWidgetsOf<TFormShadow>();
    // Twenty openings would show a shadow or box left behind by each opening as a growing count.
    for (int Opening = 0; Opening < 20; ++Opening) {
        TModalGuard Guard;
        WhileModal([&](TFrmAbout& Box) {
            // While the box is open there is exactly one extra shadow.
            EXPECT_EQ(LivingWidgetsOf<TFormShadow>(), ShadowsBefore + 1);
            ASSERT_NE(Box.Shadow, nullptr);
            EXPECT_EQ(Box.Shadow->Form(), &Box);
            EXPECT_EQ(Box.Shadow->ShadowColor(), 10582346u);
            EXPECT_TRUE(Box.Shadow->Active());
            // Alternate the two ways out.
            if (Opening % 2 == 1) QTest::mouseClick(Box.BtnSysClose, Qt::LeftButton);
        });
        ShowAboutBox();
        // The counts are taken after Settle, once posted events have run.
        Settle();
        ASSERT_EQ(LivingWidgetsOf<TFormShadow>(), ShadowsBefore) << "after opening " << Opening;
        // No box survives, so ShowAboutBox leaves no TFrmAbout behind after it returns.
        ASSERT_EQ(LivingWidgetsOf<TFrmAbout>(), 0) << "after opening " << Opening;
    }
}

// Runs the box modally; While acts on it once it shows.
TModalResult RunModal(TFrmAbout& Box, std::function<void()> While) {
    // The guard lives for the whole modal run, closing a box left open after five seconds.
    TModalGuard Guard;
    // A zero-delay timer fires only once the modal loop runs, so While acts on the shown box.
    QTimer::singleShot(0, std::move(While));
    return Box.ShowModal();
}

TEST(AboutKeysTest, EnterPressesOkAndTheCloseButtonCancels) {
    {
        TFrmAbout Box;
        EXPECT_EQ(RunModal(Box, [&] { QTest::keyClick(Box.focusWidget(), Qt::Key_Return); }),
                  TModalResult::Ok);
    }
    {
        TFrmAbout Box;
        // The keypad's Enter is sent with KeypadModifier, as the keypad key arrives, and must also
        // give Ok.
        EXPECT_EQ(
            RunModal(Box, [&] { QTest::keyClick(Box.focusWidget(), Qt::Key_Enter, Qt::KeypadModifier); }),
            TModalResult::Ok);
    }
    {
        TFrmAbout Box;
        EXPECT_EQ(RunModal(Box, [&] { QTest::mouseClick(Box.BtnSysClose, Qt::LeftButton); }),
                  TModalResult::Cancel);
        // Closing by the close button frees the shadow and clears the pointer to it.
        EXPECT_EQ(Box.Shadow, nullptr);
    }
    {
        // The window system's close command (Alt+F4).
        TFrmAbout Box;
        // Close() stands for the window system's close command and must give Cancel, as the close
        // button does.
        EXPECT_EQ(RunModal(Box, [&] { Box.Close(); }), TModalResult::Cancel);
        EXPECT_EQ(Box.Shadow, nullptr);
    }
}

TEST(AboutKeysTest, EscapeClosesTheBoxAsTheCloseButtonDoes) {
    TFrmAbout Box;
    EXPECT_EQ(RunModal(Box, [&] { QTest::keyClick(Box.focusWidget(), Qt::Key_Escape); }),
              TModalResult::Cancel);
    EXPECT_EQ(Box.Shadow, nullptr);
}

TEST(AboutKeysTest, TabGoesFromOkToTheCloseButton) {
    TFrmAbout Box;
    Box.show();
    Settle();
    EXPECT_EQ(Box.focusWidget(), Box.BtnOk);
    QTest::keyClick(Box.BtnOk, Qt::Key_Tab);
    // Tab from OK reaches the close button and Tab from there wraps back, so no other control is a
    // focus stop between them.
    EXPECT_EQ(Box.focusWidget(), Box.BtnSysClose);
    QTest::keyClick(Box.BtnSysClose, Qt::Key_Tab);
    EXPECT_EQ(Box.focusWidget(), Box.BtnOk);
    // Closing here keeps this box from being found by OpenAboutBox in later tests.
    Box.Close();
}

// ---- Dragging ----

void SendMouse(QWidget* Target, QEvent::Type Type, QPoint Global, Qt::MouseButton Button,
               Qt::MouseButtons Buttons) {
    // The local position is mapped from the global one, and the event goes straight to the given
    // child, bypassing childAt; Button is the button that changed, Buttons those held afterwards.
    QMouseEvent Event(Type, QPointF(Target->mapFromGlobal(Global)), QPointF(Global), Button, Buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(Target, &Event);
}

struct TDragCase {
    QPoint Press; // in the box
    Qt::MouseButton Button;
    bool Moves;
};

TEST(AboutDragTest, TitleTextsMoveTheBoxButtonsDoNot) {
    // Any button drags from the strip or the bare band; a press on a button or on the body below
    // the strip leaves the box in place.
    const std::vector<TDragCase> Cases = {
        {{200, 50}, Qt::LeftButton, true},   // the program's name
        {{200, 85}, Qt::RightButton, true},  // the version text
        {{30, 100}, Qt::MiddleButton, true}, // the bare band
        {{209, 255}, Qt::LeftButton, false}, // BtnOk
        {{386, 10}, Qt::LeftButton, false},  // BtnSysClose
        {{200, 190}, Qt::LeftButton, false}, // the body below the strip
    };
    for (const TDragCase& Case : Cases) {
        SCOPED_TRACE(testing::Message() << "press at " << Case.Press.x() << "," << Case.Press.y());
        TFrmAbout Box;
        Box.move(100, 100);
        Box.show();
        Settle();
        // Every press point must land on some child; the frame FS covers the whole box, so the
        // body press reaches it.
        QWidget* Target = Box.childAt(Case.Press);
        ASSERT_NE(Target, nullptr);
        const QPoint Start = Box.mapToGlobal(Case.Press);
        SendMouse(Target, QEvent::MouseButtonPress, Start, Case.Button, Case.Button);
        // The move keeps the button held and is 40 right and 25 down, so a dragged box ends at
        // (140, 125).
        SendMouse(Target, QEvent::MouseMove, Start + QPoint(40, 25), Qt::NoButton, Case.Button);
        SendMouse(Target, QEvent::MouseButtonRelease, Start + QPoint(40, 25), Case.Button, Qt::NoButton);
        Settle();
        EXPECT_EQ(Box.pos(), Case.Moves ? QPoint(140, 125) : QPoint(100, 100));
        EXPECT_TRUE(Box.isVisible()); // no button was clicked by the drag
        Box.Close();
    }
}

} // namespace
