// The application object: the default error handler at the event loop's edge, processing
// pending events once, minimizing, the executable's folder and the designed fonts.
#include "Application.h"
#include "Fonts.h"
#include "Form.h"
#include "RecordingSeam.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// An object whose handling of any event throws what it is told.
class TThrowingObject : public QObject {
public:
    std::function<void()> Throw;
    bool event(QEvent* Event) override {
        if (Event->type() == QEvent::User) Throw();
        return QObject::event(Event);
    }
};

TEST(ErrorBoxText, AppendsAFullStopAfterCharactersAboveIt) {
    struct {
        const char* Text;
        const char* Want;
    } const Cases[] = {
        {"Cannot open file", "Cannot open file."},
        {"Done.", "Done."},
        {"Really?", "Really?."},   // '?' (63) is above '.' (46)
        {"Stop!", "Stop!"},        // '!' (33) is below
        {"a-", "a-"},              // '-' (45)
        {"path/", "path/."},       // '/' (47)
        {"error 42", "error 42."}, // digits are above
        {"", ""},
        {"Ende \xc3\xbc", "Ende \xc3\xbc."}, // any letter beyond ASCII
    };
    for (const auto& C : Cases) {
        EXPECT_EQ(ErrorBoxText(QString::fromUtf8(C.Text)), QString::fromUtf8(C.Want)) << C.Text;
    }
}

TEST(Application, AnExceptionLeavingAHandlerBecomesAnErrorBoxAndTheProgramRunsOn) {
    TRecordingSeam Seam;
    TApplication* App = TApplication::Instance();
    ASSERT_NE(App, nullptr);
    EXPECT_EQ(App->Title(), QStringLiteral("Clipvane"));
    // No display name is set from the title: on X11 and Wayland Qt would append it to
    // every window's caption, so a box captioned "Information" would read
    // "Information — Clipvane".
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());

    TThrowingObject Object;
    Object.Throw = [] { throw std::runtime_error("Unable to open /tmp/x.mp3"); };
    QCoreApplication::postEvent(&Object, new QEvent(QEvent::User));
    QCoreApplication::sendPostedEvents(&Object);
    QEvent Direct(QEvent::User);
    Object.Throw = [] { throw 42; };
    EXPECT_NO_THROW(QCoreApplication::sendEvent(&Object, &Direct));

    ASSERT_EQ(Seam.Boxes.size(), 2);
    EXPECT_EQ(Seam.Boxes[0].Caption, QStringLiteral("Clipvane"));
    EXPECT_EQ(Seam.Boxes[0].Text, QStringLiteral("Unable to open /tmp/x.mp3."));
    EXPECT_EQ(Seam.Boxes[0].Icon, TMsgIcon::Error);
    EXPECT_FALSE(Seam.Boxes[1].Text.isEmpty()); // something not derived from std::exception

    // The loop goes on: a later event is handled normally.
    bool Ran = false;
    QTimer::singleShot(0, [&] { Ran = true; });
    QTest::qWait(20);
    EXPECT_TRUE(Ran);
}

TEST(Application, ProcessMessagesHandlesWhatIsPending) {
    bool Ran = false;
    QTimer::singleShot(0, [&] { Ran = true; });
    TApplication::Instance()->ProcessMessages();
    EXPECT_TRUE(Ran);
}

TEST(Application, MinimizeMinimizesTheVisibleWindows) {
    TForm Window;
    Window.SetClientSize(200, 100);
    Window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window));
    TApplication::Instance()->Minimize();
    EXPECT_TRUE(Window.isMinimized());
}

TEST(Application, AppPathIsTheExecutablesFolderWithASlash) {
    const QString Path = AppPathOfExecutable();
    EXPECT_TRUE(Path.endsWith(QLatin1Char('/')));
    EXPECT_FALSE(Path.endsWith(QStringLiteral("//")));
    EXPECT_EQ(Path, QCoreApplication::applicationDirPath() + QLatin1Char('/'));
}

TEST(Fonts, DesignFontsUsePixelSizesAndAFallback) {
    LoadDesignFonts();
    const QFont Font = DesignFont();
    EXPECT_EQ(Font.pixelSize(), 11);
    EXPECT_EQ(Font.pointSize(), -1); // never a point size that the screen would scale
    EXPECT_TRUE(DesignFont(11, true).bold());
    // Either the stand-in was loaded, or "Tahoma" resolves to the fallback family.
    const QString Resolved = QFontInfo(Font).family();
    EXPECT_TRUE(Resolved.compare(QStringLiteral("Tahoma"), Qt::CaseInsensitive) == 0 ||
                Resolved.startsWith(QStringLiteral("DejaVu Sans")))
        << Resolved.toStdString();
}

} // namespace
