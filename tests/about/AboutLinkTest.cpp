// The About box's links: which targets are ever handed to the desktop, and how a link looks
// once it has been opened.
#include "AboutTestSupport.h"

#include "AboutControls.h"
#include "DesktopRecorder.h"

#include <QTest>

#include <vector>

namespace {

struct TTargetCase {
    // Target is the raw text given to IsSafeLinkTarget, surrounding spaces included.
    const char* Target;
    // Safe is what IsSafeLinkTarget must answer, and whether a click on a link with this target
    // must reach the opener.
    bool Safe;
};

// Accepted: http or https with a host in any letter case, and mailto with an address, with spaces
// around allowed; rejected: other schemes, bare paths and host names, empty text, a scheme with no
// host or address, and a host containing a space.
const std::vector<TTargetCase> TargetCases = {
    {"https://clipvane.example.org/", true},
    {"http://clipvane.example.org/help?topic=cut#marks", true},
    {"HTTPS://CLIPVANE.EXAMPLE.ORG/", true},
    {"mailto:clipvane@example.org", true},
    {"mailto:clipvane@example.org?subject=Clipvane", true},
    {"  https://clipvane.example.org/  ", true},
    {"file:///etc/passwd", false},
    {"javascript:alert(1)", false},
    {"/usr/bin/xterm", false},
    {"xterm", false},
    {"clipvane.example.org", false},
    {"", false},
    {"http:", false},
    {"https:///etc/passwd", false},
    {"mailto:", false},
    {"mailto://host/x", false},
    {"smb://server/share", false},
    {"data:text/html,<b>x</b>", false},
    {"ftp://example.org/", false},
    {"https://exa mple.org/", false},
};

TEST(LinkTargetTest, OnlyWebAndMailAddressesAreSafe) {
    for (const TTargetCase& Case : TargetCases)
        EXPECT_EQ(IsSafeLinkTarget(QString::fromUtf8(Case.Target)), Case.Safe) << Case.Target;
}

// Records what reaches the desktop instead of opening a browser or a mail program.
class LinkClickTest : public TAppFolderTest {
protected:
    void SetUp() override {
        TAppFolderTest::SetUp();
        Desktop().Requests.clear();
        // The opener records each URL and answers with DesktopSucceeds, so each test decides
        // whether the desktop managed to open it.
        SetLinkOpener([this](const QUrl& Url) {
            Opened += Url.toString();
            return DesktopSucceeds;
        });
    }
    void TearDown() override {
        // An empty opener again goes the default way, so later tests do not record into this
        // fixture.
        SetLinkOpener({});
        TAppFolderTest::TearDown();
    }

    // Clicking at (3, 3) lands inside the label's text.
    static void ClickOn(TLinkLabel* Link) { QTest::mouseClick(Link, Qt::LeftButton, {}, QPoint(3, 3)); }

    QStringList Opened;
    bool DesktopSucceeds = true;
};

// The program ships no addresses; a language file may give the links theirs.
void GiveLinksAddresses(TFrmAbout& Box) {
    Box.RzURLLabel1->SetLink(QStringLiteral("https://clipvane.example.org/"));
    Box.RzURLLabel2->SetLink(QStringLiteral("mailto:clipvane@example.org"));
    ShowLinksWithAddresses(Box);
}

TEST_F(LinkClickTest, LinksWithAddressesOpenAndTurnPurple) {
    TFrmAbout Box;
    GiveLinksAddresses(Box);
    Box.show();
    Settle();
    EXPECT_TRUE(Box.RzURLLabel1->isVisible());
    const QColor Designed = Box.RzURLLabel1->LinkColor();
    ClickOn(Box.RzURLLabel1);
    ClickOn(Box.RzURLLabel2);
    EXPECT_EQ(Opened, QStringList({"https://clipvane.example.org/", "mailto:clipvane@example.org"}));
    // The designed colour must differ from the visited one, or the checks below could not tell a
    // change.
    EXPECT_NE(Designed, TURLLabel::VisitedColor());
    EXPECT_EQ(Box.RzURLLabel1->LinkColor(), TURLLabel::VisitedColor());
    EXPECT_EQ(Box.RzURLLabel2->LinkColor(), TURLLabel::VisitedColor());
    Box.Close();
}

TEST_F(LinkClickTest, ALinkTheDesktopCannotOpenKeepsItsColour) {
    DesktopSucceeds = false;
    TFrmAbout Box;
    GiveLinksAddresses(Box);
    Box.show();
    Settle();
    const QColor Designed = Box.RzURLLabel1->LinkColor();
    ClickOn(Box.RzURLLabel1);
    // The opener was asked once but answered failure, so the link is not marked visited and keeps
    // its colour.
    EXPECT_EQ(Opened.size(), 1);
    EXPECT_FALSE(Box.RzURLLabel1->Visited());
    EXPECT_EQ(Box.RzURLLabel1->LinkColor(), Designed);
    Box.Close();
}

TEST_F(LinkClickTest, OnlySafeTargetsAreEverOpened) {
    TFrmAbout Box;
    Box.show();
    Settle();
    for (const TTargetCase& Case : TargetCases) {
        Opened.clear();
        // The same link is given each target in turn; only accepted targets may reach the opener.
        Box.RzURLLabel1->SetLink(QString::fromUtf8(Case.Target));
        ClickOn(Box.RzURLLabel1);
        EXPECT_EQ(Opened.size(), Case.Safe ? 1 : 0) << Case.Target;
    }
    // Nothing went round the check straight to the desktop.
    EXPECT_TRUE(Desktop().Requests.isEmpty());
    Box.Close();
}

TEST_F(LinkClickTest, WithoutTheSeamSafeAddressesGoToTheDesktop) {
    // Without an opener, clicks go to QDesktopServices, which the test main routes to the recorder
    // for these schemes, file included.
    SetLinkOpener({});
    TFrmAbout Box;
    GiveLinksAddresses(Box);
    Box.show();
    Settle();
    ClickOn(Box.RzURLLabel1);
    ClickOn(Box.RzURLLabel2);
    Box.RzURLLabel1->SetLink(QStringLiteral("file:///etc/passwd"));
    ClickOn(Box.RzURLLabel1);
    // The file target is missing from the recorded requests although the recorder also handles
    // file, so the check refused it before the desktop.
    EXPECT_EQ(Desktop().Requests,
              QList<QUrl>({QUrl("https://clipvane.example.org/"), QUrl("mailto:clipvane@example.org")}));
    EXPECT_TRUE(Box.RzURLLabel2->Visited());
    Box.Close();
}

TEST_F(LinkClickTest, UnsafeTargetsFromALanguageFileAreNotOpened) {
    WriteLanguageFile(QStringLiteral("German.isl"), "[FrmAbout]\n"
                                                    "RzURLLabel1.Link=file:///etc/passwd\n"
                                                    "RzURLLabel2.Link=/usr/bin/xterm\n");
    LangIndex = 2;
    TModalGuard Guard;
    WhileModal([&](TFrmAbout& Box) {
        // The language file's target is stored as the link anyway; only opening it is refused.
        EXPECT_EQ(Box.RzURLLabel1->Link(), QStringLiteral("file:///etc/passwd"));
        ClickOn(Box.RzURLLabel1);
        ClickOn(Box.RzURLLabel2);
        // A refused target leaves the link unvisited, as a failed opening does.
        EXPECT_FALSE(Box.RzURLLabel1->Visited());
        EXPECT_FALSE(Box.RzURLLabel2->Visited());
    });
    ShowAboutBox();
    EXPECT_TRUE(Opened.isEmpty()) << qPrintable(Opened.join(QLatin1Char(' ')));
    EXPECT_TRUE(Desktop().Requests.isEmpty());
}

} // namespace
