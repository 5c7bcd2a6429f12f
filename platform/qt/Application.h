#pragma once
// The application object and process-wide values.

#include <QApplication>
#include <QString>

#include <exception>

// The folder of the running executable, ending in "/". Set when the main window is
// created; the settings file and the language files are found relative to it.
extern QString AppPath;

// The folder of the running executable, ending in "/".
QString AppPathOfExecutable();

// The text of an error for the user: what() of a std::exception (UTF-8), a fixed text
// for anything else.
QString ExceptionText(std::exception_ptr Error);

// The application's default error box text: the error's text, with a full stop appended
// when its last character's code is above that of the full stop.
QString ErrorBoxText(const QString& Text);

class TApplication : public QApplication {
    Q_OBJECT
    Q_PROPERTY(QString Title READ Title WRITE SetTitle)

public:
    TApplication(int& Argc, char** Argv);
    ~TApplication() override;

    static TApplication* Instance();

    QString Title() const { return FTitle; }
    void SetTitle(const QString& Value);

    // Processes the pending events once, so that a control just shown is painted before
    // a long step runs in the same handler.
    void ProcessMessages();
    // Minimizes the application: every visible top-level window.
    void Minimize();
    // The default error handler: an error box captioned with the title.
    void ShowException(const QString& Text);
    // Loads the designed fonts and makes "Tahoma" 11 px the default font.
    void LoadDesignFonts();

    // Every event goes through here: an exception that leaves a handler is shown by
    // ShowException and the program runs on.
    bool notify(QObject* Receiver, QEvent* Event) override;

private:
    // Runs before QApplication starts the window system: chooses X11 unless the user chose a
    // platform, and makes a window system that cannot start end the program with one line
    // and exit status 1.
    static int& PrepareStart(int& Argc, char** Argv);

    QString FTitle;
};

// Runs Handler and shows any exception that leaves it through the default error handler
// (for code that runs outside an event, such as the creation of the main window).
template <class F> void RunGuarded(F&& Handler) {
    try {
        Handler();
    } catch (...) {
        if (TApplication* App = TApplication::Instance())
            App->ShowException(ExceptionText(std::current_exception()));
    }
}
