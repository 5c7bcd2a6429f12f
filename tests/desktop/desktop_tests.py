#!/usr/bin/env python3
"""The program's windows on a real X desktop: Xvfb with openbox and xcompmgr.

Each scenario starts the real program from a copy of its folder and drives it with real X
input (xdotool, which goes through XTest), then reads what the X server says about its
windows (xwininfo, xprop). Nothing here sleeps for a fixed time: every step waits until the
X server reports the awaited state, or fails after a deadline.

Usage: desktop_tests.py --app BUILD/app/clipvane [unittest arguments, e.g. a scenario name]
"""

import argparse
import ctypes
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

APP = None  # the built executable, from the command line
DEADLINE_S = 30.0  # generous: the machine may be busy with other builds

MAIN_SIZE = (592, 452)
ABOUT_SIZE = (418, 283)
SHADOW_MARGIN = 16


def run(*args, check=True):
    return subprocess.run(args, check=check, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True).stdout


def wait_until(what, condition, deadline_s=DEADLINE_S):
    """Asks condition() again and again until it gives a true value; fails after the deadline."""
    end = time.monotonic() + deadline_s
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > end:
            raise AssertionError("timed out waiting for " + what)
        time.sleep(0.02)  # between two questions to the X server, not in place of one


class X:
    """Questions to the X server of the display in $DISPLAY."""

    _xlib = None

    @classmethod
    def lib(cls):
        if cls._xlib is None:
            lib = ctypes.cdll.LoadLibrary("libX11.so.6")
            lib.XOpenDisplay.restype = ctypes.c_void_p
            lib.XOpenDisplay.argtypes = [ctypes.c_char_p]
            lib.XInternAtom.restype = ctypes.c_ulong
            lib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
            lib.XGetSelectionOwner.restype = ctypes.c_ulong
            lib.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
            lib.XCloseDisplay.argtypes = [ctypes.c_void_p]
            lib.XDefaultRootWindow.restype = ctypes.c_ulong
            lib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
            lib.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                                       ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                                       ctypes.POINTER(ctypes.c_uint)]
            lib.XFree.argtypes = [ctypes.c_void_p]
            cls._xlib = lib
        return cls._xlib

    @classmethod
    def can_connect(cls):
        lib = cls.lib()
        display = lib.XOpenDisplay(None)
        if display:
            lib.XCloseDisplay(display)
        return bool(display)

    @classmethod
    def selection_owner(cls, name):
        lib = cls.lib()
        display = lib.XOpenDisplay(None)
        if not display:
            return 0
        try:
            return lib.XGetSelectionOwner(display, lib.XInternAtom(display, name.encode(), 0))
        finally:
            lib.XCloseDisplay(display)

    @staticmethod
    def info(window):
        """Absolute position, size and map state of a window, or None when it is gone."""
        out = subprocess.run(["xwininfo", "-id", str(window)], stdout=subprocess.PIPE,
                             stderr=subprocess.DEVNULL, text=True).stdout
        names = ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height", "Map State")
        found = [re.search(name + r":\s+(\S+)", out or "") for name in names]
        if not all(found):
            # Gone, also while xwininfo was describing it (its output then stops short).
            return None
        x, y, w, h, state = (match.group(1) for match in found)
        return {"x": int(x), "y": int(y), "w": int(w), "h": int(h), "viewable": state == "IsViewable"}

    @classmethod
    def root_children(cls):
        """The root window's children from the bottom of the stack to the top (XQueryTree's order)."""
        lib = cls.lib()
        display = lib.XOpenDisplay(None)
        try:
            root, parent = ctypes.c_ulong(), ctypes.c_ulong()
            children, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
            if not lib.XQueryTree(display, lib.XDefaultRootWindow(display), ctypes.byref(root),
                                  ctypes.byref(parent), ctypes.byref(children), ctypes.byref(count)):
                return []
            ids = [children[i] for i in range(count.value)]
            if children:
                lib.XFree(children)
            return ids
        finally:
            lib.XCloseDisplay(display)

    @staticmethod
    def parent(window):
        out = run("xwininfo", "-id", str(window), "-tree")
        m = re.search(r"Parent window id: (0x[0-9a-f]+)", out)
        return int(m.group(1), 16)

    @staticmethod
    def root():
        out = run("xwininfo", "-root")
        return int(re.search(r"Window id: (0x[0-9a-f]+)", out).group(1), 16)

    @classmethod
    def toplevel(cls, window):
        """The root window's child that holds window (the window manager's frame)."""
        root = cls.root()
        while True:
            parent = cls.parent(window)
            if parent == root:
                return window
            window = parent

    @staticmethod
    def prop(window, name):
        return run("xprop", "-id", str(window), name, check=False)


class Desktop:
    """Xvfb with openbox and, when asked, xcompmgr."""

    def __init__(self, work, window_manager=True, screen="1024x768x24"):
        self.work = work
        os.makedirs(os.path.join(work, "home"), exist_ok=True)
        # A display number that no other X server on this machine uses, nor left behind.
        number = 200 + os.getpid() % 400
        while any(os.path.exists(path % number) for path in ("/tmp/.X%d-lock", "/tmp/.X11-unix/X%d")):
            number += 1
        self.xvfb = subprocess.Popen(["Xvfb", ":%d" % number, "-screen", "0", screen, "-nolisten", "tcp",
                                      "-noreset"],
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.environ["DISPLAY"] = ":%d" % number

        def serving():
            if self.xvfb.poll() is not None:
                raise AssertionError("Xvfb ended with status %s" % self.xvfb.returncode)
            return X.can_connect()
        wait_until("the X server to take connections", serving)
        self.openbox = None
        self.compositor = None
        if window_manager:
            self.openbox_log = os.path.join(work, "openbox.log")
            with open(self.openbox_log, "w") as log:
                self.openbox = subprocess.Popen(["openbox", "--sm-disable"], env=self.env(),
                                                stdout=log, stderr=subprocess.STDOUT)
            def managing():
                if self.openbox.poll() is not None:
                    with open(self.openbox_log) as log:
                        raise AssertionError("openbox ended with status %s: %s" % (
                            self.openbox.returncode, log.read()))
                return X.selection_owner("WM_S0")
            wait_until("openbox to manage the screen", managing, 2 * DEADLINE_S)

    def env(self):
        env = dict(os.environ)
        env["HOME"] = os.path.join(self.work, "home")
        env["XDG_CONFIG_HOME"] = os.path.join(self.work, "home", ".config")
        return env

    def start_compositor(self):
        if self.compositor is None:
            self.compositor = subprocess.Popen(["xcompmgr"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_until("xcompmgr to composite the screen", lambda: X.selection_owner("_NET_WM_CM_S0"))

    def stop_compositor(self):
        if self.compositor is not None:
            self.compositor.terminate()
            self.compositor.wait()
            self.compositor = None
        wait_until("compositing to stop", lambda: not X.selection_owner("_NET_WM_CM_S0"))

    def close(self):
        for proc in (self.compositor, self.openbox, self.xvfb):
            if proc is not None and proc.poll() is None:
                proc.terminate()
                try:
                    proc.wait(5)
                except subprocess.TimeoutExpired:
                    proc.kill()
                    proc.wait()


class Program:
    """The program, started from a copy of its folder with the given language."""

    def __init__(self, desktop, work, language=0, arguments=()):
        folder = os.path.join(work, "app")
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        build = os.path.dirname(APP)
        shutil.copy2(APP, folder)
        for sub in ("images", "Languages"):
            if os.path.isdir(os.path.join(build, sub)):
                shutil.copytree(os.path.join(build, sub), os.path.join(folder, sub))
        with open(os.path.join(folder, "Clipvane.ini"), "w") as ini:
            ini.write("[LANGUAGE]\nDefault=%d\n" % language)
        os.makedirs(os.path.join(work, "home"), exist_ok=True)
        env = desktop.env()
        env.pop("QT_QPA_PLATFORM", None)  # the program chooses X11 itself
        self.log = open(os.path.join(work, "clipvane.log"), "w+")
        self.proc = subprocess.Popen([os.path.join(folder, os.path.basename(APP))] + list(arguments), env=env,
                                     stdout=self.log, stderr=subprocess.STDOUT)
        self.main = self.wait_window(MAIN_SIZE)

    def windows(self):
        # The program's own windows: its process and its class (a window manager's frames
        # may carry neither).
        out = subprocess.run(["xdotool", "search", "--all", "--pid", str(self.proc.pid), "--classname",
                              os.path.basename(APP)],
                             stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True).stdout
        return [int(w) for w in out.split()]

    def window_of_size(self, size, viewable=True):
        for window in self.windows():
            info = X.info(window)
            if info and (info["w"], info["h"]) == size and (info["viewable"] or not viewable):
                return window
        return None

    def wait_window(self, size):
        def found():
            if self.proc.poll() is not None:
                raise AssertionError("the program ended: " + self.output())
            return self.window_of_size(size)
        return wait_until("a %dx%d window" % size, found)

    def shadow_of(self, window):
        """The shadow window of a form: the program's window 16 pixels larger each way."""
        info = X.info(window)
        size = (info["w"] + 2 * SHADOW_MARGIN, info["h"] + 2 * SHADOW_MARGIN)
        return self.window_of_size(size, viewable=False)

    def output(self):
        self.log.seek(0)
        return self.log.read()

    def click(self, window, x, y, button=1):
        info = X.info(window)
        run("xdotool", "mousemove", "--sync", str(info["x"] + x), str(info["y"] + y))
        run("xdotool", "click", str(button))

    def wait_exit(self):
        try:
            return self.proc.wait(DEADLINE_S)
        except subprocess.TimeoutExpired:
            raise AssertionError("the program did not end")

    def kill(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        self.log.close()


class DesktopTest(unittest.TestCase):
    language = 0
    window_manager = True

    def setUp(self):
        self.work = tempfile.mkdtemp(prefix="clipvane-desktop.")
        self.desktop = Desktop(self.work, self.window_manager)
        self.addCleanup(shutil.rmtree, self.work, True)
        self.addCleanup(self.desktop.close)
        self.desktop.start_compositor()
        self.app = Program(self.desktop, self.work, self.language)
        self.addCleanup(self.app.kill)

    def assert_shadow_below(self, form, shadow, what=""):
        """The shadow shows 16 pixels out from the form and lies directly below the form's frame."""
        def placed():
            f, s = X.info(form), X.info(shadow)
            if not (f and s and s["viewable"] and (s["x"], s["y"]) == (f["x"] - 16, f["y"] - 16)):
                return False
            stack = X.root_children()
            frame = X.toplevel(form)
            return frame in stack and shadow in stack and stack.index(shadow) == stack.index(frame) - 1
        try:
            wait_until("the shadow below its form " + what, placed)
        except AssertionError:
            stack = X.root_children()
            self.fail("shadow %s not placed below form %s (frame %s) %s: form %s shadow %s, stack %s" % (
                hex(shadow), hex(form), hex(X.toplevel(form)), what, X.info(form), X.info(shadow),
                [hex(w) for w in stack[-6:]]))

    def assert_viewable(self, window, viewable, what):
        wait_until(what, lambda: (X.info(window) or {"viewable": False})["viewable"] == viewable)

    def open_about(self):
        self.app.click(self.app.main, 547, 66)
        return self.app.wait_window(ABOUT_SIZE)

    def close_main(self):
        self.app.click(self.app.main, 560, 11)
        self.assertEqual(self.app.wait_exit(), 0, self.app.output())


class MinimizeRestore(DesktopTest):
    def test_restored_window_takes_clicks(self):
        main = self.app.main
        shadow = wait_until("the main window's shadow", lambda: self.app.shadow_of(main))
        self.assert_shadow_below(main, shadow, "at start")
        start = X.info(main)

        self.app.click(main, 526, 10)  # the minimize button
        self.assert_viewable(main, False, "the main window to go")
        self.assert_viewable(shadow, False, "the shadow to go with it")

        run("xdotool", "windowactivate", "--sync", str(main))
        self.assert_viewable(main, True, "the main window to come back")
        self.assert_shadow_below(main, shadow, "after restore")
        self.assertEqual((X.info(main)["x"], X.info(main)["y"]), (start["x"], start["y"]))

        about = self.open_about()
        run("xdotool", "key", "Return")
        self.assert_viewable(about, False, "Enter to close the About box")
        self.close_main()


def position(window):
    info = X.info(window)
    return (info["x"], info["y"]) if info else None


def left(window, place):
    """A condition: the window is somewhere other than place. A moment when xwininfo cannot
    read the window (a busy machine) is not a move."""
    return lambda: (position(window) or place) != place


def near(a, b, tolerance=2):
    return a is not None and abs(a[0] - b[0]) <= tolerance and abs(a[1] - b[1]) <= tolerance


class Drag(DesktopTest):
    """A busy machine may coalesce the pointer's motion, and a window manager may round or lag
    behind it: each step waits for the window to have moved and then checks the relation that
    matters, the shadow directly below it at a constant offset. Only where the drag ends is
    the window's place itself checked, within a pixel or two."""

    def drag_steps(self, main, shadow, grab, steps, what):
        for step, (dx, dy) in enumerate(steps, 1):
            before = wait_until("the window's place", lambda: position(main))
            run("xdotool", "mousemove", "--sync", str(grab[0] + dx), str(grab[1] + dy))
            wait_until("the window to follow the mouse (%s, step %d)" % (what, step), left(main, before))
            # Read while the button is still down.
            self.assert_shadow_below(main, shadow, "during %s, step %d" % (what, step))

    def test_shadow_follows_every_step_of_a_drag(self):
        main = self.app.main
        shadow = wait_until("the main window's shadow", lambda: self.app.shadow_of(main))
        self.assert_shadow_below(main, shadow, "at start")
        for drag in range(3):
            start = position(main)
            grab = (start[0] + 420, start[1] + 70)  # the title band, clear of its buttons
            run("xdotool", "mousemove", "--sync", str(grab[0]), str(grab[1]))
            run("xdotool", "mousedown", "1")
            sign = 1 if drag % 2 == 0 else -1
            steps = [(step * 23 * sign, step * 11) for step in range(1, 5)]
            self.drag_steps(main, shadow, grab, steps, "drag %d" % drag)
            run("xdotool", "mouseup", "1")
            want = (start[0] + steps[-1][0], start[1] + steps[-1][1])
            wait_until("the window where drag %d ended" % drag, lambda: near(position(main), want))
            self.assert_shadow_below(main, shadow, "after drag %d" % drag)
        self.close_main()

    def nudged_window_moves(self, window, start, pointer):
        run("xdotool", "mousemove", "--sync", str(pointer[0]), str(pointer[1]))
        try:
            wait_until("the window to leave %s" % (start,), left(window, start), DEADLINE_S / 10)
            return True
        except AssertionError:
            return False

    def test_shadow_follows_the_window_managers_own_drag(self):
        """Alt + button drags any window in openbox; the program hears of no move until the end."""
        main = self.app.main
        shadow = wait_until("the main window's shadow", lambda: self.app.shadow_of(main))
        self.assert_shadow_below(main, shadow, "at start")
        # openbox grabs the buttons of a window anew when its focus changes: a press in
        # that moment reaches the program instead. It has given the new window the focus
        # before the drag starts.
        wait_until("openbox to activate the main window",
                   lambda: run("xdotool", "getactivewindow", check=False).strip() == str(main))
        start = position(main)
        grab = (start[0] + 300, start[1] + 300)
        # A press can still land in the moment openbox changes its grabs: the gesture is
        # then made again. What is checked, the shadow below at every step, is never retried.
        for attempt in range(3):
            run("xdotool", "mousemove", "--sync", str(grab[0]), str(grab[1]))
            run("xdotool", "keydown", "alt")
            run("xdotool", "mousedown", "1")
            try:
                # The first motion passes the window manager's drag threshold and begins its
                # move; the window follows from the next motion on. openbox takes only the
                # last of the motions queued when it looks, so a motion that comes before
                # the move has begun is lost: the pointer is nudged until the window follows.
                run("xdotool", "mousemove", "--sync", str(grab[0] + 30), str(grab[1] + 10))
                if not any(self.nudged_window_moves(main, start, (grab[0] + 30 + nudge, grab[1] + 10))
                           for nudge in range(1, 11)):
                    continue
                steps = [(step * 30, step * 10) for step in range(2, 5)]
                self.drag_steps(main, shadow, grab, steps, "the window manager's drag")
                break
            finally:
                run("xdotool", "mouseup", "1")
                run("xdotool", "keyup", "alt")
        else:
            self.fail("openbox moved the window in none of three Alt-drags")
        want = (start[0] + 120, start[1] + 40)
        wait_until("the window where the drag ended", lambda: near(position(main), want))
        self.assert_shadow_below(main, shadow, "after the window manager's drag")
        self.close_main()


class WorkspaceSwitch(DesktopTest):
    def test_shadow_leaves_and_comes_back_with_its_window(self):
        main = self.app.main
        shadow = wait_until("the main window's shadow", lambda: self.app.shadow_of(main))
        self.assert_shadow_below(main, shadow, "at start")
        if int(run("xdotool", "get_num_desktops").strip() or 0) < 2:
            run("xdotool", "set_num_desktops", "2")
            wait_until("a second workspace", lambda: int(run("xdotool", "get_num_desktops").strip()) >= 2)
        frame = X.toplevel(main)

        run("xdotool", "set_desktop", "1")
        self.assert_viewable(frame, False, "the main window to leave with its workspace")
        self.assert_viewable(shadow, False, "the shadow to leave with it")

        run("xdotool", "set_desktop", "0")
        self.assert_viewable(frame, True, "the main window to come back")
        self.assert_shadow_below(main, shadow, "back on its workspace")
        about = self.open_about()  # and the window takes clicks
        run("xdotool", "key", "Escape")
        self.assert_viewable(about, False, "Escape to close the About box")
        self.close_main()


class CompositorChanges(DesktopTest):
    def test_shadow_leaves_with_the_compositor_and_comes_back(self):
        main = self.app.main
        shadow = wait_until("the main window's shadow", lambda: self.app.shadow_of(main))
        self.assert_shadow_below(main, shadow, "at start")

        self.desktop.stop_compositor()
        # Without compositing a translucent window is an opaque box: it must not show.
        self.assert_viewable(shadow, False, "the shadow to hide without a compositor")
        about = self.open_about()  # the window still takes clicks
        run("xdotool", "key", "Return")
        self.assert_viewable(about, False, "Enter to close the About box")

        self.desktop.start_compositor()
        self.assert_shadow_below(main, shadow, "after the compositor came back")
        about = self.open_about()
        run("xdotool", "key", "Return")
        self.assert_viewable(about, False, "Enter to close the About box")
        self.close_main()


class AboutOverMain(DesktopTest):
    def test_about_box_stays_over_a_clicked_main_window(self):
        main = self.app.main
        about = self.open_about()
        about_shadow = wait_until("the About box's shadow", lambda: self.app.shadow_of(about))
        self.assert_shadow_below(about, about_shadow, "when it opens")

        transient = X.prop(about, "WM_TRANSIENT_FOR")
        self.assertIn(hex(main), transient, "the About box is tied to the main window")
        self.assertIn("_NET_WM_WINDOW_TYPE_DIALOG", X.prop(about, "_NET_WM_WINDOW_TYPE"))

        self.app.click(main, 30, 420)  # a part of the main window beside the box
        self.app.click(main, 300, 60)  # and its title band
        self.assert_shadow_below(about, about_shadow, "after the main window was clicked")
        stack = X.root_children()
        self.assertGreater(stack.index(about_shadow), stack.index(X.toplevel(main)),
                           "the box's halo lies above the main window")

        run("xdotool", "key", "Return")
        self.assert_viewable(about, False, "Enter to close the About box")
        self.close_main()


class NoWindowManager(DesktopTest):
    window_manager = False

    def test_minimize_leaves_the_window_and_its_shadow(self):
        main = self.app.main
        shadow = wait_until("the main window's shadow", lambda: self.app.shadow_of(main))
        self.assert_shadow_below(main, shadow, "at start")
        self.app.click(main, 526, 10)  # the minimize button: nothing could restore the window
        about = self.open_about()  # handled after the minimize click
        self.assertTrue(X.info(main)["viewable"], "the main window stays")
        self.assertTrue(X.info(shadow)["viewable"], "its shadow stays")
        run("xdotool", "key", "Return")
        self.assert_viewable(about, False, "Enter to close the About box")
        self.assert_shadow_below(main, shadow, "after the About box")
        self.close_main()


class Weston:
    """weston with XWayland: an X11 program inside a Wayland session. weston runs as a
    window of an X server of its own (Xvfb, larger than weston's output, no window
    manager), whose pointer XTest drives: weston passes it on to the session as a mouse."""

    OUTSIDE = (1200, 1000)  # a place on weston's X server outside weston's output

    def __init__(self, work):
        self.work = work
        self.outer = Desktop(work, window_manager=False, screen="1280x1024x24")
        self.outer_display = os.environ["DISPLAY"]
        self.runtime = os.path.join(work, "runtime")
        os.makedirs(self.runtime, mode=0o700)
        os.makedirs(os.path.join(work, "home"), exist_ok=True)
        # XWayland's sockets go where every X server puts them.
        if not os.path.isdir("/tmp/.X11-unix"):
            os.makedirs("/tmp/.X11-unix")
            os.chmod("/tmp/.X11-unix", 0o1777)
        self.socket = "clipvane-%d" % os.getpid()
        self.log = os.path.join(work, "weston.log")
        env = dict(os.environ, XDG_RUNTIME_DIR=self.runtime)
        self.proc = subprocess.Popen(["weston", "--backend=x11-backend.so", "--use-pixman", "--xwayland",
                                      "--socket=" + self.socket, "--width=1024", "--height=768",
                                      "--idle-time=0", "--log=" + self.log],
                                     env=env, stdout=subprocess.DEVNULL, stderr=subprocess.STDOUT)

        def listening():
            if self.proc.poll() is not None:
                raise AssertionError("weston ended with status %s: %s" % (self.proc.returncode, self.read_log()))
            return re.search(r"xserver listening on display (:\d+)", self.read_log())
        os.environ["DISPLAY"] = wait_until("weston's X server", listening).group(1)

    def outer_run(self, *args, check=True):
        """A command on weston's own X server (xdotool: the pointer weston reads)."""
        return subprocess.run(args, check=check, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                              env=dict(os.environ, DISPLAY=self.outer_display)).stdout

    def origin(self):
        """Where weston's output lies on its X server: the session's (0, 0)."""
        window = wait_until("weston's output window", lambda: self.outer_run(
            "xdotool", "search", "--class", "^Weston Compositor$", check=False).split())[0]
        geometry = dict(line.split("=", 1) for line in
                        self.outer_run("xdotool", "getwindowgeometry", "--shell", window).split())
        return int(geometry["X"]), int(geometry["Y"])

    def read_log(self):
        try:
            with open(self.log, errors="replace") as log:
                return log.read()
        except FileNotFoundError:
            return ""

    def env(self):
        env = dict(os.environ)
        env.update(HOME=os.path.join(self.work, "home"), XDG_CONFIG_HOME=os.path.join(self.work, "home", ".config"),
                   XDG_RUNTIME_DIR=self.runtime, WAYLAND_DISPLAY=self.socket, XDG_SESSION_TYPE="wayland")
        return env

    def close(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(5)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        self.outer.close()


class XWayland(unittest.TestCase):
    """Through XWayland the program cannot place a shadow against its window (the compositor
    places every window): no shadow may show, never a misplaced one over the window. The
    strip's drag asks the compositor to move the window (Qt's system move)."""

    def setUp(self):
        self.work = tempfile.mkdtemp(prefix="clipvane-desktop.")
        self.addCleanup(shutil.rmtree, self.work, True)
        self.weston = Weston(self.work)
        self.addCleanup(self.weston.close)
        wait_until("XWayland to take connections", X.can_connect)
        song = os.path.join(self.work, "song.mp3")
        shutil.copy(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "play-3s.mp3"), song)
        self.app = Program(self.weston, self.work, arguments=[song])
        self.addCleanup(self.app.kill)

    def test_no_shadow_shows(self):
        main = self.app.main
        # The file opens once the window has been shown and has handled its showing, the
        # shadow's part included: the title then names it.
        wait_until("the title to name the open file",
                   lambda: "song.mp3 \u2014 Clipvane" in X.prop(main, "_NET_WM_NAME"))
        self.assertIsNone(self.app.shadow_of(main), "a shadow shows through XWayland")

    def test_strip_drag_moves_the_window(self):
        main = self.app.main
        wait_until("the title to name the open file",
                   lambda: "song.mp3 \u2014 Clipvane" in X.prop(main, "_NET_WM_NAME"))
        origin = self.weston.origin()
        start = wait_until("the window's place", lambda: position(main))
        grab = (origin[0] + start[0] + 420, origin[1] + start[1] + 70)  # the title band, clear of its buttons
        # weston takes the pointer's place when it comes into weston's window: from outside.
        self.weston.outer_run("xdotool", "mousemove", "--sync", *map(str, Weston.OUTSIDE))
        self.weston.outer_run("xdotool", "mousemove", "--sync", str(grab[0]), str(grab[1]))
        self.weston.outer_run("xdotool", "mousedown", "1")
        pointer = grab

        def nudge_until_moved(what):
            """The pointer on in small steps until the window leaves where it is. The program
            asks weston to move the window when the press reaches it, and weston moves it from
            the next motion on; nothing outside tells when the press has arrived, and a busy
            machine may merge motions."""
            nonlocal pointer
            place = wait_until("the window's place", lambda: position(main))
            for _ in range(10):
                pointer = (pointer[0] + 23, pointer[1] + 11)
                self.weston.outer_run("xdotool", "mousemove", "--sync", str(pointer[0]), str(pointer[1]))
                try:
                    wait_until(what, left(main, place), DEADLINE_S / 10)
                    return
                except AssertionError:
                    pass
            self.fail("the window never moved: " + what)

        try:
            nudge_until_moved("the window to follow the strip's drag through XWayland")
            nudge_until_moved("the window to follow the strip's drag on")
        finally:
            self.weston.outer_run("xdotool", "mouseup", "1")
        # The spot that was grabbed stays under the pointer.
        want = (start[0] + pointer[0] - grab[0], start[1] + pointer[1] - grab[1])
        wait_until("the window where the drag ended (%s)" % (want,), lambda: near(position(main), want))
        self.assertIsNone(self.app.shadow_of(main), "a shadow shows through XWayland after a drag")


def screenshot(window):
    """The window's pixels as rows of (red, green, blue)."""
    info = X.info(window)
    raw = subprocess.run(["import", "-window", str(window), "-depth", "8", "rgb:-"], check=True,
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL).stdout
    w = info["w"]
    return [[tuple(raw[(y * w + x) * 3:(y * w + x) * 3 + 3]) for x in range(w)] for y in range(info["h"])]


def settled_screenshot(window):
    """The window's pixels once it has finished painting: two shots in a row alike (a
    window just mapped may not have painted all of itself yet)."""
    last = [None]

    def steady():
        shot = screenshot(window)
        settled = shot == last[0]
        last[0] = shot
        return shot if settled else None
    return wait_until("the window to finish painting", steady)


def keep_screenshot(window, name):
    """With CLIPVANE_DESKTOP_SHOTS naming a folder, the window is kept there as a picture too."""
    folder = os.environ.get("CLIPVANE_DESKTOP_SHOTS")
    if folder:
        os.makedirs(folder, exist_ok=True)
        run("import", "-window", str(window), os.path.join(folder, name + ".png"))


DARK_TEXT = lambda p: max(p) < 110  # black captions on the white body
WHITE_TEXT = lambda p: min(p) > 215  # white titles on the blue band

PAGE = (46, 227)  # the pages' origin in the main window
# Label boxes as designed: (name, left, top, right, ink), right being where a growing label
# may reach; a label's text must stay clear of its first and its last row, or its glyphs
# (the accents of capitals, the descenders) are cut.
BAND_LABELS = [("Label11", 12, 8, 200, WHITE_TEXT), ("Label28", 380, 8, 506, WHITE_TEXT),
               ("Label27", 40, 182, 126, DARK_TEXT), ("Label1", 40, 198, 126, DARK_TEXT)]
FACT_LABELS = [("Label%d" % n, PAGE[0], PAGE[1] + top, PAGE[0] + 108, DARK_TEXT)
               for n, top in ((23, 16), (13, 42), (14, 70), (15, 98), (16, 126), (17, 154))]
TAG_LABELS = [("Label%d" % n, PAGE[0], PAGE[1] + top, PAGE[0] + 100, DARK_TEXT)
              for n, top in ((3, 42), (4, 70), (5, 98), (9, 126), (7, 154))] + [
    ("Label8", PAGE[0] + 240, PAGE[1] + 126, PAGE[0] + 333, DARK_TEXT),
    ("Label6", PAGE[0] + 386, PAGE[1] + 126, PAGE[0] + 429, DARK_TEXT)]
LABEL_HEIGHT = 13
# Capitals with a mark above them: in a label of the designed height the mark reaches its
# first row, and shows only if the text's baseline lies where the design put it.
MARKED_CAPITALS = set("ÁÉÍÓÚÀÈÌÒÙÂÊÎÔÛÄËÏÖÜÃÕÑÅ")
LANGUAGE_FILES = ["English", "Spanish", "German", "Italian", "French"]


def inactive_tabs(pixels):
    """The (top, bottom) rows of the tabs not shown, from the top: their tinted fill, in a
    column of the tab strip left of their captions, between the white of the strip's air."""
    column = [pixels[y][28] for y in range(PAGE[1] - 2, PAGE[1] + 184)]
    tinted = [p != (255, 255, 255) and min(p) > 200 for p in column]
    runs, start = [], None
    for row, tint in enumerate(tinted + [False]):
        if tint and start is None:
            start = row
        elif not tint and start is not None:
            if row - start > 10:
                runs.append((PAGE[1] - 2 + start, PAGE[1] - 2 + row))
            start = None
    return runs


def captions(language):
    """The main window's label captions that the language file sets, and Ms_Unknow."""
    path = os.path.join(os.path.dirname(APP), "Languages", LANGUAGE_FILES[language] + ".isl")
    with open(path, "rb") as file:
        raw = file.read()
    try:
        text = raw.decode("utf-8")
    except UnicodeDecodeError:
        text = raw.decode("cp1252")
    found, section = {}, None
    for line in text.splitlines():
        line = line.strip()
        if line.startswith("[") and line.endswith("]"):
            section = line[1:-1]
        elif "=" in line:
            key, value = line.split("=", 1)
            if section == "FrmMP3Editor" and key.endswith(".Caption"):
                found[key[:-len(".Caption")]] = value
            elif section == "Messages" and key == "Ms_Unknow":
                found["Label1"] = value
    return found


class LanguageScreenshots(unittest.TestCase):
    """Every language's main window, both pages: no caption is cut at its top or bottom."""
    maxDiff = None

    def setUp(self):
        self.work = tempfile.mkdtemp(prefix="clipvane-desktop.")
        self.desktop = Desktop(self.work)
        self.addCleanup(shutil.rmtree, self.work, True)
        self.addCleanup(self.desktop.close)
        self.desktop.start_compositor()

    def clipped(self, pixels, labels, texts):
        """A label whose text has a marked capital must show ink in its first row (the mark);
        any other must not: there its text would reach past the top and be cut."""
        faults = []
        for name, left, top, right, ink in labels:
            marked = bool(MARKED_CAPITALS & set(texts.get(name, "")))
            hits = [x for x in range(left, right) if ink(pixels[top][x])]
            if marked and not hits:
                faults.append("%s (%r): the mark of its capital is cut off" % (name, texts[name]))
            elif hits and not marked:
                faults.append("%s (%r) reaches its first row at x %d" % (name, texts.get(name), hits[0]))
        return faults

    def test_no_caption_is_cut(self):
        faults = []
        for language in range(5):
            app = Program(self.desktop, self.work, language)
            try:
                facts = settled_screenshot(app.main)
                keep_screenshot(app.main, "language%d-facts" % language)
                texts = captions(language)
                faults += ["language %d: %s" % (language, f)
                           for f in self.clipped(facts, BAND_LABELS + FACT_LABELS, texts)]
                inactive = inactive_tabs(facts)
                self.assertEqual(len(inactive), 2, "the pages other than the first: %r" % inactive)
                app.click(app.main, 32, sum(inactive[1]) // 2)  # the tag page's tab, the middle one

                def tag_page_shown():
                    # The check box of the tag page has come where the facts page was blank.
                    shot = screenshot(app.main)
                    box = lambda pixels: pixels[PAGE[1] + 22][PAGE[0] + 104:PAGE[0] + 120]
                    return shot if box(shot) != box(facts) else None
                tags = wait_until("the tag page", tag_page_shown)
                keep_screenshot(app.main, "language%d-tags" % language)
                faults += ["language %d: %s" % (language, f) for f in self.clipped(tags, TAG_LABELS, texts)]
                app.click(app.main, 560, 11)  # the close button
                self.assertEqual(app.wait_exit(), 0, app.output())
            finally:
                app.kill()
        self.assertEqual(faults, [])


class PlatformStart(unittest.TestCase):
    """A window system that cannot start: one line, exit status 1."""

    def start(self, platform):
        env = {k: v for k, v in os.environ.items()
               if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
        env["XDG_RUNTIME_DIR"] = tempfile.mkdtemp(prefix="clipvane-runtime.")
        self.addCleanup(shutil.rmtree, env["XDG_RUNTIME_DIR"], True)
        if platform:
            env["QT_QPA_PLATFORM"] = platform
        return subprocess.run([APP], env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                              timeout=DEADLINE_S)

    def test_no_display_gives_one_line_and_status_1(self):
        for platform in (None, "xcb", "wayland"):
            with self.subTest(platform=platform):
                done = self.start(platform)
                self.assertEqual(done.returncode, 1, done.stderr)
                lines = done.stderr.strip().splitlines()
                self.assertEqual(len(lines), 1, done.stderr)
                self.assertIn("cannot start", lines[0])
                self.assertIn(platform or "xcb", lines[0], "names the window system it tried")


def main():
    global APP
    parser = argparse.ArgumentParser()
    parser.add_argument("--app", required=True)
    args, rest = parser.parse_known_args()
    APP = os.path.abspath(args.app)
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    main()
