#include "WindowSystem.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QString>
#include <QStringList>

#ifdef CLIPVANE_HAVE_XCB
#include <QByteArray>
#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <cstdlib>
#include <memory>
#endif

namespace {

#ifdef CLIPVANE_HAVE_XCB
template <class T> using TReply = std::unique_ptr<T, decltype(&std::free)>;
template <class T> TReply<T> Reply(T* Raw) {
    return TReply<T>(Raw, &std::free);
}

// Qt's own connection to the X server, when the program runs on X11.
xcb_connection_t* X11Connection() {
    if (qGuiApp == nullptr || QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    auto* X11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return X11 != nullptr ? X11->connection() : nullptr;
}

// The program's windows live on the first screen of the display (the one desktops use).
xcb_window_t RootWindow(xcb_connection_t* Connection) {
    return xcb_setup_roots_iterator(xcb_get_setup(Connection)).data->root;
}

xcb_atom_t InternAtom(xcb_connection_t* Connection, const QByteArray& Name) {
    const auto Atom = Reply(xcb_intern_atom_reply(
        Connection, xcb_intern_atom(Connection, 0, static_cast<std::uint16_t>(Name.size()), Name.constData()),
        nullptr));
    return Atom ? Atom->atom : xcb_atom_t{XCB_ATOM_NONE};
}

bool SelectionOwned(xcb_connection_t* Connection, const QByteArray& Name) {
    const xcb_atom_t Selection = InternAtom(Connection, Name);
    if (Selection == XCB_ATOM_NONE) return false;
    const auto Owner = Reply(
        xcb_get_selection_owner_reply(Connection, xcb_get_selection_owner(Connection, Selection), nullptr));
    return Owner && Owner->owner != XCB_WINDOW_NONE;
}

// The child of the root window that holds Window: the window manager's frame around it, or
// Window itself when nothing has taken it in. 0 when Window is gone.
xcb_window_t ToplevelOf(xcb_connection_t* Connection, xcb_window_t Window) {
    for (;;) {
        const auto Tree =
            Reply(xcb_query_tree_reply(Connection, xcb_query_tree(Connection, Window), nullptr));
        if (!Tree) return 0;
        if (Tree->parent == Tree->root || Tree->parent == XCB_WINDOW_NONE) return Window;
        Window = Tree->parent;
    }
}

// Where Window's origin lies in Other's coordinates.
QPoint Translate(xcb_connection_t* Connection, xcb_window_t Window, xcb_window_t Other) {
    const auto Where = Reply(xcb_translate_coordinates_reply(
        Connection, xcb_translate_coordinates(Connection, Window, Other, 0, 0), nullptr));
    return Where ? QPoint(Where->dst_x, Where->dst_y) : QPoint();
}

// X11 counts in device pixels; the widgets in the desktop's scaled pixels.
QPoint ToLogical(const QWidget* Form, QPoint Native) {
    const qreal Ratio = Form->devicePixelRatioF();
    return Ratio == 1.0 ? Native : (QPointF(Native) / Ratio).toPoint();
}

void RestackBelow(xcb_connection_t* Connection, xcb_window_t Window, xcb_window_t Sibling) {
    const std::uint32_t Values[] = {Sibling, XCB_STACK_MODE_BELOW};
    // Checked, so that a frame the window manager has just destroyed costs no warning.
    const xcb_void_cookie_t Cookie = xcb_configure_window_checked(
        Connection, Window, XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE, Values);
    std::free(xcb_request_check(Connection, Cookie));
}
#endif

} // namespace

bool CompositingManagerRunning() {
    if (qGuiApp == nullptr) return false;
    const QString Platform = QGuiApplication::platformName();
    if (Platform == QLatin1String("xcb")) {
#ifdef CLIPVANE_HAVE_XCB
        // A compositing manager owns the selection _NET_WM_CM_S<n> of the screen it composites.
        xcb_connection_t* Connection = X11Connection();
        return Connection != nullptr && SelectionOwned(Connection, "_NET_WM_CM_S0");
#else
        return true; // cannot ask; most X11 desktops composite today
#endif
    }
    // Wayland always composites; the platforms below draw no real screen or no translucency.
    static const QStringList Opaque = {QStringLiteral("offscreen"),   QStringLiteral("minimal"),
                                       QStringLiteral("minimalegl"),  QStringLiteral("linuxfb"),
                                       QStringLiteral("vnc"),         QStringLiteral("eglfs"),
                                       QStringLiteral("vkkhrdisplay")};
    return !Opaque.contains(Platform);
}

bool RunsOnXWayland() {
    if (qGuiApp == nullptr || QGuiApplication::platformName() != QLatin1String("xcb")) return false;
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) return true;
    if (qgetenv("XDG_SESSION_TYPE").trimmed().toLower() == "wayland") return true;
#ifdef CLIPVANE_HAVE_XCB
    // XWayland announces itself with an extension of its own. The server does not change
    // while the program runs: asked once.
    static const bool XWaylandServer = [] {
        xcb_connection_t* Connection = X11Connection();
        if (Connection == nullptr) return false;
        static const char Name[] = "XWAYLAND";
        const auto Extension = Reply(xcb_query_extension_reply(
            Connection, xcb_query_extension(Connection, sizeof Name - 1, Name), nullptr));
        return Extension && Extension->present;
    }();
    return XWaylandServer;
#else
    return false;
#endif
}

bool CanPlaceWindowsItself() {
    if (qGuiApp == nullptr) return false;
    return QGuiApplication::platformName() == QLatin1String("xcb") && !RunsOnXWayland();
}

bool WindowManagerRunning() {
#ifdef CLIPVANE_HAVE_XCB
    if (xcb_connection_t* Connection = X11Connection()) {
        // An ICCCM window manager owns WM_S<n>; older ones only announce themselves on the root.
        if (SelectionOwned(Connection, "WM_S0")) return true;
        const xcb_atom_t Check = InternAtom(Connection, "_NET_SUPPORTING_WM_CHECK");
        const auto Property = Reply(xcb_get_property_reply(
            Connection, xcb_get_property(Connection, 0, RootWindow(Connection), Check, XCB_ATOM_WINDOW, 0, 1),
            nullptr));
        return Property && xcb_get_property_value_length(Property.get()) == 4;
    }
#endif
    return true;
}

void StackDirectlyBelow(QWidget* Window, QWidget* Below) {
#ifdef CLIPVANE_HAVE_XCB
    xcb_connection_t* Connection = X11Connection();
    if (Connection == nullptr || Window == nullptr || Below == nullptr || Window->windowHandle() == nullptr ||
        Below->window()->windowHandle() == nullptr)
        return;
    const xcb_window_t Frame = ToplevelOf(Connection, static_cast<xcb_window_t>(Below->window()->winId()));
    const auto Own = static_cast<xcb_window_t>(Window->winId());
    if (Frame != 0 && Frame != Own) RestackBelow(Connection, Own, Frame);
    xcb_flush(Connection);
#else
    Q_UNUSED(Window);
    Q_UNUSED(Below);
#endif
}

TDesktopWatch* TDesktopWatch::Instance() {
    static QPointer<TDesktopWatch> Watch;
    if (Watch.isNull() && QCoreApplication::instance() != nullptr) Watch = new TDesktopWatch();
    return Watch.data();
}

TDesktopWatch::TDesktopWatch() : QObject(QCoreApplication::instance()) {
    FCompositing = CompositingManagerRunning();
#ifdef CLIPVANE_HAVE_XCB
    xcb_connection_t* Connection = X11Connection();
    if (Connection == nullptr) return;
    FX11 = true;
    QCoreApplication::instance()->installNativeEventFilter(this);
    const xcb_query_extension_reply_t* XFixes = xcb_get_extension_data(Connection, &xcb_xfixes_id);
    if (XFixes == nullptr || !XFixes->present) return;
    std::free(
        xcb_xfixes_query_version_reply(Connection, xcb_xfixes_query_version(Connection, 5, 0), nullptr));
    FXFixesFirstEvent = XFixes->first_event;
    FCompositorSelection = InternAtom(Connection, "_NET_WM_CM_S0");
    // Told whenever the compositing manager's selection changes hands or its owner goes.
    xcb_xfixes_select_selection_input(Connection, RootWindow(Connection), FCompositorSelection,
                                      XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
    xcb_flush(Connection);
    FCompositing = SelectionOwned(Connection, "_NET_WM_CM_S0");
#endif
}

TDesktopWatch::~TDesktopWatch() {
    if (FX11 && QCoreApplication::instance() != nullptr)
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

void TDesktopWatch::SetCompositing(bool Running) {
    if (Running == FCompositing) return;
    FCompositing = Running;
    emit CompositingChanged(Running);
}

void TDesktopWatch::WatchFrame(QWidget* Form) {
#ifdef CLIPVANE_HAVE_XCB
    xcb_connection_t* Connection = X11Connection();
    if (Connection == nullptr || Form == nullptr || Form->windowHandle() == nullptr) return;
    const auto Client = static_cast<xcb_window_t>(Form->winId());
    const xcb_window_t Frame = ToplevelOf(Connection, Client);
    if (Frame == 0) return;
    auto Found = FWatched.find(Form);
    if (Found == FWatched.end()) {
        Found = FWatched.emplace(Form, TWatched{}).first;
        connect(Form, &QObject::destroyed, this, [this, Form] { FWatched.erase(Form); });
    }
    TWatched& Watched = Found->second;
    Watched.Form = Form;
    Watched.Client = Client;
    if (Watched.Frame == Frame) return;
    Watched.Frame = Frame;
    Watched.ClientInFrame = Frame == Client ? QPoint() : Translate(Connection, Client, Frame);
    if (Frame != Client) {
        // The frame belongs to the window manager; this asks the server to tell this program,
        // too, when it moves, is restacked or mapped.
        const std::uint32_t Mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(Connection, Frame, XCB_CW_EVENT_MASK, &Mask);
        xcb_flush(Connection);
    }
#else
    Q_UNUSED(Form);
#endif
}

void TDesktopWatch::UnwatchFrame(QWidget* Form) {
    if (FWatched.erase(Form) > 0) disconnect(Form, &QObject::destroyed, this, nullptr);
}

bool TDesktopWatch::nativeEventFilter(const QByteArray& EventType, void* Message, qintptr* /*Result*/) {
#ifdef CLIPVANE_HAVE_XCB
    if (EventType != "xcb_generic_event_t") return false;
    const auto* Event = static_cast<const xcb_generic_event_t*>(Message);
    const std::uint8_t Type = Event->response_type & 0x7F;
    if (FXFixesFirstEvent != 0 && Type == FXFixesFirstEvent + XCB_XFIXES_SELECTION_NOTIFY) {
        const auto* Notify = reinterpret_cast<const xcb_xfixes_selection_notify_event_t*>(Event);
        if (Notify->selection == FCompositorSelection) SetCompositing(Notify->owner != XCB_WINDOW_NONE);
        return false;
    }
    switch (Type) {
    case XCB_CONFIGURE_NOTIFY: {
        const auto* Configure = reinterpret_cast<const xcb_configure_notify_event_t*>(Event);
        // The window manager's own notices to the client (sent events) are Qt's business.
        if (Event->response_type & 0x80) break;
        for (auto& [Form, Watched] : FWatched) {
            if (Watched.Frame != Configure->window || !Watched.Form) continue;
            const QPoint FramePos(Configure->x + Configure->border_width,
                                  Configure->y + Configure->border_width);
            emit FrameChanged(Form, ToLogical(Form, FramePos + Watched.ClientInFrame));
            break;
        }
        break;
    }
    case XCB_UNMAP_NOTIFY: {
        // The window manager hid the frame (or the window) for another workspace.
        const xcb_window_t Window = reinterpret_cast<const xcb_unmap_notify_event_t*>(Event)->window;
        for (auto& [Form, Watched] : FWatched) {
            if ((Watched.Client != Window && Watched.Frame != Window) || !Watched.Form) continue;
            emit FrameMapped(Form, false);
            break;
        }
        break;
    }
    case XCB_REPARENT_NOTIFY:
    case XCB_MAP_NOTIFY: {
        // A new frame (the window was taken in, or shown again), or the frame came back.
        const xcb_window_t Window = Type == XCB_REPARENT_NOTIFY
                                        ? reinterpret_cast<const xcb_reparent_notify_event_t*>(Event)->window
                                        : reinterpret_cast<const xcb_map_notify_event_t*>(Event)->window;
        for (auto& [Form, Watched] : FWatched) {
            if ((Watched.Client != Window && Watched.Frame != Window) || !Watched.Form) continue;
            QWidget* Changed = Form;
            WatchFrame(Changed);
            if (Type == XCB_MAP_NOTIFY) emit FrameMapped(Changed, true);
            if (xcb_connection_t* Connection = X11Connection())
                emit FrameChanged(Changed, ToLogical(Changed, Translate(Connection, Watched.Client,
                                                                        RootWindow(Connection))));
            break;
        }
        break;
    }
    default:
        break;
    }
#else
    Q_UNUSED(EventType);
    Q_UNUSED(Message);
#endif
    return false;
}
