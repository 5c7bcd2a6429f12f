#pragma once
// Questions to the window system that Qt does not answer itself, and the notices of the X
// desktop that the shadows follow: the compositing manager coming and going, and the window
// manager moving or restacking the frame of a window (also during its own drags, when Qt
// hears of no move until the button is released).

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <map>

// A compositing manager runs, so translucent top-level windows are blended with what lies
// beneath them. Without one they show as opaque boxes. Never true on platforms that show
// nothing (offscreen, minimal).
bool CompositingManagerRunning();

// A window manager runs: windows can be minimized and given back from a task list. Without
// one a minimized window would stay on the screen. True off X11 (the desktop always has one).
bool WindowManagerRunning();

// The program runs on X11 through XWayland, inside a Wayland compositor (GNOME, KDE,
// weston): it says so in WAYLAND_DISPLAY or XDG_SESSION_TYPE, or the X server is XWayland.
// Windows there cannot be placed against each other (each is a surface of the compositor),
// and the compositor moves windows itself.
bool RunsOnXWayland();

// The desktop lets the program place a window of its own (an unmanaged shadow) against
// another: X11 itself, not XWayland and not a Wayland platform, where the compositor
// alone places windows.
bool CanPlaceWindowsItself();

// Puts Window's system window directly below the window that holds Below on the screen
// (the window manager's frame, or Below's own window without one). X11 only; elsewhere
// nothing happens.
void StackDirectlyBelow(QWidget* Window, QWidget* Below);

// One per application, made on first use. On X11 it hears the server's notices through a
// native event filter; elsewhere it only knows what CompositingManagerRunning says.
class TDesktopWatch : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    static TDesktopWatch* Instance();
    ~TDesktopWatch() override;

    bool Compositing() const { return FCompositing; }

    // Reports every move and restacking of the frame that holds Form (FrameChanged); call
    // again after Form is shown, since the window manager gives it a new frame then.
    void WatchFrame(QWidget* Form);
    void UnwatchFrame(QWidget* Form);

    bool nativeEventFilter(const QByteArray& EventType, void* Message, qintptr* Result) override;

signals:
    void CompositingChanged(bool Running);
    // Form's frame moved or changed its place in the stack; FormPos is the screen position
    // of Form's own window.
    void FrameChanged(QWidget* Form, QPoint FormPos);
    // The window manager took Form's frame off the screen (another workspace, minimized)
    // or put it back; Qt hears of neither while the window stays "visible" to it.
    void FrameMapped(QWidget* Form, bool Mapped);

private:
    TDesktopWatch();
    void SetCompositing(bool Running);

    struct TWatched {
        QPointer<QWidget> Form;
        std::uint32_t Client = 0; // the form's own window
        std::uint32_t Frame = 0;  // the root's child that holds it
        QPoint ClientInFrame;     // where the client lies inside the frame
    };
    std::map<QWidget*, TWatched> FWatched;
    bool FCompositing = false;
    bool FX11 = false;
    std::uint8_t FXFixesFirstEvent = 0;
    std::uint32_t FCompositorSelection = 0;
};
