#include "Application.h"

#include "Dialogs.h"
#include "Fonts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QToolTip>
#include <QWidget>

#include <cstdio>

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

TApplication::TApplication(int& Argc, char** Argv) : QApplication(Argc, Argv) {}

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
