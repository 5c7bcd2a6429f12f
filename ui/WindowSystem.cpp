#include "WindowSystem.h"

#include <QGuiApplication>
#include <QString>
#include <QStringList>

#include <cstdint>

#ifdef CLIPVANE_HAVE_XCB
#include <QByteArray>
#include <xcb/xcb.h>

#include <cstdlib>
#endif

namespace {

#ifdef CLIPVANE_HAVE_XCB
// A compositing manager owns the selection _NET_WM_CM_S<n> of the screen it composites.
bool X11CompositorOwnsSelection() {
    auto* X11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (X11 == nullptr || X11->connection() == nullptr) return false;
    xcb_connection_t* Connection = X11->connection();
    const int Screens = xcb_setup_roots_length(xcb_get_setup(Connection));
    for (int Screen = 0; Screen < Screens; ++Screen) {
        const QByteArray Name = "_NET_WM_CM_S" + QByteArray::number(Screen);
        xcb_intern_atom_reply_t* Atom = xcb_intern_atom_reply(
            Connection,
            xcb_intern_atom(Connection, 1, static_cast<std::uint16_t>(Name.size()), Name.constData()),
            nullptr);
        if (Atom == nullptr) continue;
        const xcb_atom_t SelectionAtom = Atom->atom;
        std::free(Atom);
        if (SelectionAtom == XCB_ATOM_NONE) continue; // nobody ever made the name
        xcb_get_selection_owner_reply_t* Owner = xcb_get_selection_owner_reply(
            Connection, xcb_get_selection_owner(Connection, SelectionAtom), nullptr);
        if (Owner == nullptr) continue;
        const bool Owned = Owner->owner != XCB_WINDOW_NONE;
        std::free(Owner);
        if (Owned) return true;
    }
    return false;
}
#endif

} // namespace

bool CompositingManagerRunning() {
    if (qGuiApp == nullptr) return false;
    const QString Platform = QGuiApplication::platformName();
    if (Platform == QLatin1String("xcb")) {
#ifdef CLIPVANE_HAVE_XCB
        return X11CompositorOwnsSelection();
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
