#!/usr/bin/env bash
# Starts Clipvane under Xvfb with a window manager (openbox) and a compositor (xcompmgr),
# opens a test MP3 file through the Open dialog, and writes two screenshots:
#   docs/screenshot-main.png   the main window with the file open
#   docs/screenshot-about.png  the About box over the main window
# The program runs from a temporary copy of its folder with its own settings file and
# home folder, so neither the build nor the user's settings are touched.
# Usage: scripts/screenshots.sh [--no-build] [mp3 file]
#   --no-build  use the program already built (CLIPVANE_BUILD_DIR chooses the build folder)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${CLIPVANE_BUILD_DIR:-$root/build}"
do_build=1
if [ "${1:-}" = "--no-build" ]; then
    do_build=0
    shift
fi
mp3="$(realpath "${1:-$root/tests/data/mpeg1-44k-stereo-id3v1.mp3}")"
docs="$root/docs"

"$root/scripts/install-deps.sh" --screenshots
[ "$do_build" = 1 ] && "$root/scripts/build.sh"
[ -x "$build/app/clipvane" ] || { echo "screenshots: $build/app/clipvane is missing; build first" >&2; exit 1; }

work="$(mktemp -d /tmp/clipvane-shots.XXXXXX)"
pids=()
cleanup() {
    local i
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[i]}" 2>/dev/null || true
        wait "${pids[i]}" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "screenshots: $*" >&2
    exit 1
}

# A copy of the program's folder: the executable, its pictures and language files, and a
# settings file that chooses English.
mkdir -p "$work/app" "$work/home"
cp "$build/app/clipvane" "$work/app/"
for dir in images Languages; do
    [ -d "$build/app/$dir" ] && cp -r "$build/app/$dir" "$work/app/"
done
printf '[LANGUAGE]\nDefault=0\n' >"$work/app/Clipvane.ini"
# The file to open, under a plain name (the window shows its path).
mkdir -p "$work/home/Music"
cp "$mp3" "$work/home/Music/chirp.mp3"
mp3="$work/home/Music/chirp.mp3"

# A free display number.
dispno=99
while [ -e "/tmp/.X$dispno-lock" ] || [ -e "/tmp/.X11-unix/X$dispno" ]; do
    dispno=$((dispno + 1))
done
export DISPLAY=":$dispno"

Xvfb "$DISPLAY" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
    xdpyinfo >/dev/null 2>&1 && break
    sleep 0.1
done
xdpyinfo >/dev/null 2>&1 || fail "Xvfb did not start on $DISPLAY"

# A calm desktop behind the windows, so that their shadows show: a light gradient, set as
# the root window's picture the way desktop setters do (_XROOTPMAP_ID), which the compositor
# paints. Without Python the desktop stays black.
if command -v python3 >/dev/null; then
    python3 - <<'EOF' || echo "screenshots: warning: could not set the desktop background" >&2
import ctypes, sys
x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
d = x.XOpenDisplay(None)
if not d: sys.exit(1)
x.XDefaultScreen.argtypes = [ctypes.c_void_p]
s = x.XDefaultScreen(d)
for f in ("XRootWindow", "XDisplayWidth", "XDisplayHeight", "XDefaultDepth", "XDefaultGC"):
    getattr(x, f).argtypes = [ctypes.c_void_p, ctypes.c_int]
x.XRootWindow.restype = ctypes.c_ulong
x.XDefaultGC.restype = ctypes.c_void_p
root = x.XRootWindow(d, s); w = x.XDisplayWidth(d, s); h = x.XDisplayHeight(d, s)
depth = x.XDefaultDepth(d, s); gc = x.XDefaultGC(d, s)
x.XCreatePixmap.restype = ctypes.c_ulong
x.XCreatePixmap.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_uint, ctypes.c_uint, ctypes.c_uint]
pm = x.XCreatePixmap(d, root, w, h, depth)
x.XSetForeground.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_ulong]
x.XDrawLine.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_void_p] + [ctypes.c_int] * 4
top, bottom = (0xEE, 0xF2, 0xF6), (0xC4, 0xCF, 0xD9)
for y in range(h):
    r, g, b = (round(a + (c - a) * y / max(h - 1, 1)) for a, c in zip(top, bottom))
    x.XSetForeground(d, gc, (r << 16) | (g << 8) | b)
    x.XDrawLine(d, pm, gc, 0, y, w - 1, y)
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XChangeProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_void_p, ctypes.c_int]
pixmap_atom = 20  # XA_PIXMAP
value = ctypes.c_ulong(pm)
for name in (b"_XROOTPMAP_ID", b"ESETROOT_PMAP_ID"):
    x.XChangeProperty(d, root, x.XInternAtom(d, name, 0), pixmap_atom, 32, 0, ctypes.byref(value), 1)
x.XSetWindowBackgroundPixmap.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong]
x.XSetWindowBackgroundPixmap(d, root, pm)
x.XClearWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x.XClearWindow(d, root)
x.XSetCloseDownMode.argtypes = [ctypes.c_void_p, ctypes.c_int]
x.XSetCloseDownMode(d, 1)  # RetainPermanent: the picture outlives this script
x.XCloseDisplay.argtypes = [ctypes.c_void_p]
x.XCloseDisplay(d)
EOF
fi

HOME="$work/home" openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=($!)
xcompmgr >"$work/xcompmgr.log" 2>&1 &
pids+=($!)
sleep 1

HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" QT_QPA_PLATFORM=xcb \
    "$work/app/clipvane" >"$work/clipvane.log" 2>&1 &
app=$!
pids+=($app)

# The visible window of the program with the given size, if there is one.
window_of_size() {
    local id
    for id in $(xdotool search --onlyvisible --pid "$app" 2>/dev/null); do
        eval "$(xdotool getwindowgeometry --shell "$id")"
        if [ "$WIDTH" = "$1" ] && [ "$HEIGHT" = "$2" ]; then
            echo "$id"
            return 0
        fi
    done
    return 1
}

wait_for_window() {
    local id
    for _ in $(seq 150); do
        if id="$(window_of_size "$1" "$2")"; then
            echo "$id"
            return 0
        fi
        kill -0 "$app" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

# Clicks at (x, y) of a window's client area, then moves the mouse out of the way.
click_at() {
    eval "$(xdotool getwindowgeometry --shell "$1")"
    xdotool mousemove --sync $((X + $2)) $((Y + $3)) click 1
    sleep 0.3
    xdotool mousemove 1010 750
}

# Writes the screen around a window (with room for its shadow) to a file.
shoot() {
    local margin=24
    eval "$(xdotool getwindowgeometry --shell "$1")"
    import -window root -crop "$((WIDTH + 2 * margin))x$((HEIGHT + 2 * margin))+$((X - margin))+$((Y - margin))" \
        +repage "$2"
}

main="$(wait_for_window 592 452)" || fail "the main window did not appear (see below)
$(cat "$work/clipvane.log")"
mainpos="$(xdotool getwindowgeometry "$main" | sed -n 's/.*Position: //p')"
sleep 1

# Open the file: the Open button, then type the full path into the file dialog.
click_at "$main" 219 66
dialog=""
for _ in $(seq 100); do
    active="$(xdotool getactivewindow 2>/dev/null || true)"
    if [ -n "$active" ] && [ "$active" != "$main" ]; then
        dialog="$active"
        break
    fi
    sleep 0.1
done
[ -n "$dialog" ] || fail "the Open dialog did not appear"
sleep 0.5
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 10 "$mp3"
sleep 0.3
# The completer may take the first Enter; press again while the dialog is still open.
for _ in 1 2 3; do
    xdotool key Return
    sleep 1
    xdotool search --onlyvisible --pid "$app" 2>/dev/null | grep -qx "$dialog" || break
done
if xdotool search --onlyvisible --pid "$app" 2>/dev/null | grep -qx "$dialog"; then
    fail "the Open dialog did not take the file $mp3"
fi
sleep 2
active="$(xdotool getactivewindow 2>/dev/null || true)"
[ "$active" = "$main" ] || echo "screenshots: warning: another window is in front of the main window" >&2

mkdir -p "$docs"
shoot "$main" "$docs/screenshot-main.png"

# The About box, centred over the main window; the screenshot shows both.
click_at "$main" 547 66
about="$(wait_for_window 418 283)" || fail "the About box did not appear"
sleep 1
shoot "$main" "$docs/screenshot-about.png"

# Enter presses OK; then the close tab ends the program, which writes its settings.
xdotool key Return
sleep 0.5
window_of_size 418 283 >/dev/null && fail "Enter did not close the About box"
[ "$(xdotool getwindowgeometry "$main" | sed -n 's/.*Position: //p')" = "$mainpos" ] ||
    echo "screenshots: warning: the main window moved" >&2
click_at "$main" 560 11
for _ in $(seq 50); do
    kill -0 "$app" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$app" 2>/dev/null; then
    fail "Clipvane did not quit after its close button was pressed"
fi
wait "$app" || fail "Clipvane ended with an error: $(cat "$work/clipvane.log")"
echo "wrote $docs/screenshot-main.png and $docs/screenshot-about.png"
