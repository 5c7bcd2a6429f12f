#include "Application.h"

#include "Dialogs.h"
#include "Fonts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QToolTip>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <vector>

QString AppPath;

QString AppPathOfExecutable() {
    QString Dir = QCoreApplication::applicationDirPath();
    if (Dir.isEmpty()) Dir = QDir::currentPath();
    if (!Dir.endsWith(QLatin1Char('/'))) Dir += QLatin1Char('/');
    return Dir;
}

QString ExceptionText(std::exception_ptr Error) {
    if (!Error) return QString();
    try {
        std::rethrow_exception(Error);
    } catch (const std::exception& E) {
        return QString::fromUtf8(E.what());
    } catch (...) {
        return QStringLiteral("An unexpected error occurred");
    }
}

QString ErrorBoxText(const QString& Text) {
    // The last character's code (a UTF-16 unit; a character above U+FFFF ends in a low
    // surrogate, also above '.').
    if (!Text.isEmpty() && Text.back().unicode() > u'.') return Text + QLatin1Char('.');
    return Text;
}

namespace {

struct THeldMessage {
    QtMsgType Type;
    QByteArray Category;
    QString Text;
};

QtMessageHandler PreviousHandler = nullptr;
std::vector<THeldMessage> HeldMessages;

// While the window system starts, Qt's messages are held back: when it cannot start, Qt
// ends the process with a fatal message that speaks of reinstalling; the user gets one
// line about what failed instead, and exit status 1.
void StartMessageHandler(QtMsgType Type, const QMessageLogContext& Context, const QString& Text) {
    if (Type != QtFatalMsg) {
        HeldMessages.push_back({Type, QByteArray(Context.category), Text});
        return;
    }
    QString Reason;
    for (const THeldMessage& Held : HeldMessages) {
        if (Held.Category.startsWith("qt.qpa") && Held.Type >= QtWarningMsg) {
            Reason = Held.Text.trimmed();
            break;
        }
    }
    const QString Platform = QString::fromLocal8Bit(qgetenv("QT_QPA_PLATFORM"));
    QString Line =
        QStringLiteral("Clipvane: cannot start: the window system \"%1\" is not available").arg(Platform);
    if (!Reason.isEmpty()) Line += QStringLiteral(" (%1)").arg(Reason);
    std::fprintf(stderr, "%s\n", qPrintable(Line));
    std::fflush(stderr);
    std::_Exit(1);
}

bool PlatformChosenOnCommandLine(int Argc, char** Argv) {
    for (int I = 1; I < Argc; ++I) {
        const QByteArray Arg(Argv[I]);
        if (Arg == "-platform" || Arg == "--platform" || Arg.startsWith("-platform=") ||
            Arg.startsWith("--platform="))
            return true;
    }
    return false;
}

} // namespace

int& TApplication::PrepareStart(int& Argc, char** Argv) {
    // The windows are placed by screen position and shaped: X11 does both (XWayland serves
    // Wayland desktops), so it is the platform unless the user chose another.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !PlatformChosenOnCommandLine(Argc, Argv))
        qputenv("QT_QPA_PLATFORM", "xcb");
    HeldMessages.clear();
    PreviousHandler = qInstallMessageHandler(StartMessageHandler);
    return Argc;
}

TApplication::TApplication(int& Argc, char** Argv) : QApplication(PrepareStart(Argc, Argv), Argv) {
    // Started: Qt's messages go their usual way again, the held ones first.
    qInstallMessageHandler(PreviousHandler);
    std::vector<THeldMessage> Held;
    Held.swap(HeldMessages);
    for (const THeldMessage& Message : Held) {
        const QMessageLogContext Context(nullptr, 0, nullptr, Message.Category.constData());
        if (PreviousHandler != nullptr)
            PreviousHandler(Message.Type, Context, Message.Text);
        else
            qt_message_output(Message.Type, Context, Message.Text);
    }
}

TApplication::~TApplication() = default;

TApplication* TApplication::Instance() {
    return qobject_cast<TApplication*>(QCoreApplication::instance());
}

void TApplication::SetTitle(const QString& Value) {
    // Kept here only: Qt's display name would be appended by the desktop's platform
    // plugins to every other window's title ("Information — Clipvane"), while captions
    // are shown unchanged.
    FTitle = Value;
}

void TApplication::ProcessMessages() {
    // Posted events first (shows, layouts), then the paint requests they caused.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void TApplication::Minimize() {
    for (QWidget* Window : QApplication::topLevelWidgets()) {
        if (Window->isVisible() && !(Window->windowFlags() & Qt::WindowTransparentForInput) &&
            Window->windowType() != Qt::ToolTip && Window->windowType() != Qt::Popup) {
            Window->showMinimized();
        }
    }
}

void TApplication::ShowException(const QString& Text) {
    try {
        ShowMessageBox(FTitle, ErrorBoxText(Text), TMsgIcon::Error);
    } catch (...) {
        // The error box itself failed: the error still must not be lost silently.
        std::fprintf(stderr, "%s: %s\n", qPrintable(FTitle), qPrintable(Text));
    }
}

void TApplication::LoadDesignFonts() {
    ::LoadDesignFonts();
    const QFont Font = DesignFont();
    setFont(Font);
    // A desktop theme may give menus, hints and lists fonts of their own in points,
    // which the screen would scale: these take the designed pixel font too.
    for (const char* ClassName : {"QMenu", "QTipLabel", "QComboMenuItem", "QAbstractItemView", "QMessageBox",
                                  "QLineEdit", "QComboBox", "QAbstractButton", "QLabel"})
        setFont(Font, ClassName);
    // Hints in the skin's colours: white-blue with dark text and a flat blue frame.
    QPalette Hint = QToolTip::palette();
    Hint.setColor(QPalette::ToolTipBase, QColor(0xF7, 0xFB, 0xFE));
    Hint.setColor(QPalette::ToolTipText, QColor(0x10, 0x20, 0x30));
    QToolTip::setPalette(Hint);
    QToolTip::setFont(Font);
}

bool TApplication::notify(QObject* Receiver, QEvent* Event) {
    try {
        return QApplication::notify(Receiver, Event);
    } catch (...) {
        ShowException(ExceptionText(std::current_exception()));
        return false;
    }
}
