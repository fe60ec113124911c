# SPDX-FileCopyrightText: 2026 Corvantis
# SPDX-License-Identifier: GPL-3.0-or-later

"""The virtual desktop of a test script (Desktop: an X display, the accessibility bus and a tray
host) and what a session does on it with the pointer, the keyboard and the screen (DesktopInput).
"""

import atexit
import ctypes
import os
import shutil
import subprocess
import tempfile
import time

from hswatchdog import Watchdog, wait_until


def send_close(window, display_name):
    """Sends WM_DELETE_WINDOW to an X window through Xlib."""
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]

    class ClientMessage(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                    ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                    ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]

    class Event(ctypes.Union):
        _fields_ = [("message", ClientMessage), ("pad", ctypes.c_long * 24)]

    display = x11.XOpenDisplay(display_name.encode())
    if not display:
        raise AssertionError("cannot open the display " + display_name)
    event = Event()
    event.message.type = 33  # ClientMessage
    event.message.window = window
    event.message.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
    event.message.format = 32
    event.message.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
    x11.XSendEvent(display, window, 0, 0, ctypes.byref(event))
    x11.XFlush(display)
    x11.XCloseDisplay(display)


def end_processes(processes):
    """Ends the processes, the last started first."""
    for process in reversed(processes):
        if process.poll() is None:
            process.terminate()
            try:
                process.wait(5)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait(5)


class Desktop:
    """A virtual X display with the accessibility bus and a tray host (an XEmbed tray), shared
    by the sessions of one test script: the accessibility library binds itself to the first bus
    it meets, so the bus outlives each session. It ends when the script does."""

    _shared = None
    _failure = None
    # A script of a desktop without a tray host clears it before its first session.
    tray_host = True

    @classmethod
    def shared(cls):
        # One that failed is not tried again by every later test: its bus may already be the
        # one the accessibility library bound itself to.
        if cls._failure is not None:
            raise AssertionError("the desktop did not start: " + cls._failure)
        if cls._shared is None:
            try:
                cls._shared = Desktop()
            except Exception as error:
                cls._failure = str(error)
                raise
            atexit.register(cls._shared.close)
        return cls._shared

    def __init__(self):
        self.root = tempfile.mkdtemp(prefix="hushwell-desktop-")
        self._processes = []
        try:
            self._bring_up()
        except BaseException:
            # A process left running keeps ctest's output pipe open, and ctest then waits
            # for it until its own timeout.
            self.close()
            raise

    def _bring_up(self):
        # The bus's socket lives in the runtime folder, which must outlive each session's.
        runtime = os.path.join(self.root, "runtime")
        os.makedirs(runtime, mode=0o700)
        self.env = dict(os.environ, XDG_RUNTIME_DIR=runtime)
        self.env["DISPLAY"] = ":" + self._start_display()
        os.environ["DISPLAY"] = self.env["DISPLAY"]
        Watchdog.note(display=self.env["DISPLAY"])
        self._start(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])
        # Ready before anything asks for it: a program that asks the session bus for the
        # accessibility bus before this launcher has taken its name has the bus start a second
        # one, and the GUI and the test may then meet on different buses; and a question that
        # nobody answers yet waits for D-Bus's 25 s.
        wait_until(self._accessibility_bus_up, 60, 0.1, message="the accessibility bus")
        if Desktop.tray_host:
            self._start_tray_host()
        else:
            # What the tray host's window tells otherwise: the display takes new clients (one
            # started along with a whole suite may refuse the first ones).
            wait_until(self._display_answers, 30, message="the display")

    def _start(self, args, **kwargs):
        process = subprocess.Popen(args, env=self.env, **kwargs)
        self._processes.append(process)
        Watchdog.add_pid(process.pid)
        return process

    def _display_answers(self):
        try:
            return subprocess.run(["xdotool", "getdisplaygeometry"], env=self.env, capture_output=True,
                                  timeout=20).returncode == 0
        except subprocess.TimeoutExpired:
            return False

    def _tray_window(self):
        try:
            return subprocess.run(["xdotool", "search", "--class", "trayer"], env=self.env,
                                  capture_output=True, timeout=20).returncode == 0
        except subprocess.TimeoutExpired:
            return False

    def _start_tray_host(self):
        """Starts the tray host and waits for its window; one that ends or never shows one
        (seldom, on a machine starting a whole suite at once) is replaced."""
        log_path = os.path.join(self.root, "trayer.log")
        for attempt in range(3):
            with open(log_path, "a") as log:
                tray = self._start(
                    ["trayer", "--edge", "top", "--align", "right", "--widthtype", "pixel", "--width", "200",
                     "--height", "32", "--transparent", "false"],
                    stdin=subprocess.DEVNULL, stdout=log, stderr=log)
            try:
                wait_until(lambda: tray.poll() is not None or self._tray_window(), 30,
                           message="the tray host")
                if tray.poll() is None:
                    return
            except AssertionError:
                end_processes([tray])
            self._processes.remove(tray)
        with open(log_path) as log:
            raise AssertionError("the tray host did not show its window; it said: " + log.read().strip())

    def _start_display(self):
        """Starts Xvfb on a display of its own and returns its number.

        Not the first free one (-displayfd alone): scripts run in network namespaces of their
        own, where the X server's abstract socket is private, so several of them find display 0
        free at once, and their servers then share the socket file and lock file of display 0 in
        /tmp. A client that falls back to the socket file reaches another script's server, and
        one server that ends takes the others' files with it. A number of this script's own, not
        in use, keeps each server apart; one that still loses a race ends, and the next number is
        tried."""
        for attempt in range(10):
            number = 100 + (os.getpid() * 7 + attempt * 131) % 30000
            if os.path.exists("/tmp/.X%d-lock" % number) or os.path.exists("/tmp/.X11-unix/X%d" % number):
                continue
            read_end, write_end = os.pipe()
            self._start(
                ["Xvfb", ":%d" % number, "-displayfd", str(write_end), "-screen", "0", "1280x800x24",
                 "-nolisten", "tcp"],
                pass_fds=[write_end], stderr=subprocess.DEVNULL,
            )
            os.close(write_end)
            display = b""
            while not display.endswith(b"\n"):
                chunk = os.read(read_end, 64)
                if not chunk:
                    break
                display += chunk
            os.close(read_end)
            if display.endswith(b"\n"):
                return display.decode().strip()
            time.sleep(0.2 + attempt * 0.3)
        raise RuntimeError("Xvfb did not start")

    def _accessibility_bus_up(self):
        """Whether the launcher owns its name on the session bus and hands out the bus's address."""
        try:
            owned = subprocess.run(
                ["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                 "org.freedesktop.DBus.NameHasOwner", "string:org.a11y.Bus"],
                env=self.env, capture_output=True, text=True, timeout=10)
            if "boolean true" not in owned.stdout:
                return False
            address = subprocess.run(
                ["dbus-send", "--session", "--print-reply", "--reply-timeout=5000", "--dest=org.a11y.Bus",
                 "/org/a11y/bus", "org.a11y.Bus.GetAddress"],
                env=self.env, capture_output=True, text=True, timeout=10)
            return "unix:" in address.stdout
        except subprocess.TimeoutExpired:
            return False

    def close(self):
        end_processes(self._processes)
        shutil.rmtree(self.root, ignore_errors=True)


class DesktopInput:
    """The pointer, the keyboard, the screen, the program's windows as X sees them and the tray
    icon, for a session with its environment (self.env) and its hushwell (self.gui)."""

    def _xdotool(self, *args, timeout=20):
        # Every call is bounded: a synchronous xdotool command whose condition never comes true
        # (a pointer that cannot reach its place, a window that does not move) waits for ever.
        Watchdog.step("xdotool " + " ".join(args))
        try:
            result = subprocess.run(["xdotool", *args], env=self.env, capture_output=True, text=True,
                                    timeout=timeout)
        except subprocess.TimeoutExpired:
            raise AssertionError("xdotool %s did not finish in %d s" % (" ".join(args), timeout))
        return result.stdout.strip() if result.returncode == 0 else ""

    def pointer(self):
        location = self._xdotool("getmouselocation", "--shell")
        values = dict(line.split("=") for line in location.splitlines() if "=" in line)
        return int(values.get("X", -1)), int(values.get("Y", -1))

    def move_pointer(self, x, y):
        # Not xdotool's synchronous move: it waits for ever for a place the pointer cannot reach
        # (off the screen) or is at already.
        self._xdotool("mousemove", str(x), str(y))
        wait_until(lambda: self.pointer() == (x, y), 5, 0.02, message="the pointer at %d,%d" % (x, y))

    def click(self, x, y, button=1):
        self.move_pointer(x, y)
        self._xdotool("click", str(button))

    def pixels(self, x, y, width, height):
        """The screen's pixels in that rectangle, as (r, g, b) tuples."""
        shot = subprocess.run(
            ["import", "-window", "root", "-crop", "%dx%d+%d+%d" % (width, height, x, y), "-depth", "8", "ppm:-"],
            env=self.env, capture_output=True, check=True, timeout=20,
        ).stdout
        # P6 <width> <height> <max>\n then the bytes.
        fields = shot.split(maxsplit=4)
        data = fields[4]
        return [tuple(data[i:i + 3]) for i in range(0, len(data) - 2, 3)]

    def screenshot(self, path):
        subprocess.run(["import", "-window", "root", path], env=self.env, check=False, timeout=20)

    def close_window(self, width):
        """Closes the program's showing window of that width as a window manager's close button
        does (WM_DELETE_WINDOW); there is no window manager here to do it."""
        for window in self._xdotool("search", "--onlyvisible", "--pid", str(self.gui.pid)).split():
            geometry = self._xdotool("getwindowgeometry", "--shell", window)
            values = dict(line.split("=") for line in geometry.splitlines() if "=" in line)
            if int(values.get("WIDTH", -1)) == width:
                send_close(int(window), self.env["DISPLAY"])
                return
        raise AssertionError("no %d-px window to close" % width)

    def start_window_manager(self):
        """Starts openbox on the desktop for this session (its end ends it) and waits until it
        manages the screen. Each window then gets a frame with a title bar."""
        self._start(["openbox", "--sm-disable"], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                    stderr=subprocess.DEVNULL)

        def managing():
            root = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=self.env, capture_output=True,
                                  text=True, timeout=20).stdout
            return "window id" in root

        wait_until(managing, 20, message="the window manager")

    def press_close_button(self, width):
        """Presses the close button in the title bar that the window manager gives the program's
        showing window of that width: openbox's theme puts it last, 10 px in from the frame's
        right edge, in a title bar that ends 1 px above the window."""
        x, y, window_width, _ = self.window(width).extents()
        self.click(x + window_width - 10, y - 11)

    def move_window(self, width, x, y):
        """Moves the program's showing window of that width. There is no window manager: every
        window opens at the top left corner, over the others."""
        for window in self._xdotool("search", "--onlyvisible", "--pid", str(self.gui.pid)).split():
            geometry = self._xdotool("getwindowgeometry", "--shell", window)
            values = dict(line.split("=") for line in geometry.splitlines() if "=" in line)
            if int(values.get("WIDTH", -1)) == width:
                # Not synchronous: xdotool waits for ever for a move that the window answers
                # with a place of its own.
                self._xdotool("windowmove", window, str(x), str(y))
                wait_until(lambda: self.window(width).extents()[:2] == (x, y), message="the window moved")
                return
        raise AssertionError("no %d-px window to move" % width)

    def type(self, text):
        """Types into the control that has the keyboard focus."""
        self._xdotool("type", "--delay", "30", text)

    def key(self, *keys):
        self._xdotool("key", *keys)

    # --- the tray ------------------------------------------------------------------------

    def tray_icon_area(self):
        """Where the tray host shows the icons (x, y, width, height)."""
        areas = []
        for window in self._xdotool("search", "--onlyvisible", "--class", "trayer").split():
            geometry = self._xdotool("getwindowgeometry", "--shell", window)
            values = dict(line.split("=") for line in geometry.splitlines() if "=" in line)
            areas.append(tuple(int(values[key]) for key in ("X", "Y", "WIDTH", "HEIGHT")))
        # The bar itself, not its helper windows.
        return max(areas, key=lambda area: area[2] * area[3])

    def tray_shows(self, colour, tolerance=40):
        """Whether the tray area holds pixels near that colour (r, g, b)."""
        pixels = self.pixels(*self.tray_icon_area())
        return any(all(abs(p[i] - colour[i]) <= tolerance for i in range(3)) for p in pixels)

    def tray_menu(self, position):
        """Opens the tray icon's menu with the right button and chooses its entry at `position`
        (0 the first) by keyboard, then waits for the menu to close. Qt lists no popup menu in
        the accessibility tree."""
        windows = lambda: set(self._xdotool("search", "--onlyvisible", "--pid", str(self.gui.pid)).split())
        before = windows()
        x, y, width, height = self.tray_icon_area()
        # trayer aligned right: the one icon sits at the right end. The pointer comes from
        # elsewhere: the icon takes a press where the pointer rests already for a second press
        # of the last one.
        self.move_pointer(x + width // 2, y + height + 40)
        self.click(x + width - height // 2, y + height // 2, button=3)
        menu = wait_until(lambda: windows() - before, message="the tray menu")
        # A menu takes keys once it holds the keyboard, a moment after it shows. (Without a
        # window manager, a menu opened while no window of the program is shown does not answer
        # keys reliably: tray_double_click opens the window instead.)
        time.sleep(0.3)
        self._xdotool("key", *(["Down"] * (position + 1)), "Return")
        # Only the menu: the entry may have shown a window.
        wait_until(lambda: not (menu & windows()), message="the tray menu to close")

    def tray_double_click(self):
        """Double-clicks the tray icon, which shows the main window."""
        x, y, width, height = self.tray_icon_area()
        self.move_pointer(x + width // 2, y + height + 40)
        self.move_pointer(x + width - height // 2, y + height // 2)
        self._xdotool("click", "--repeat", "2", "--delay", "80", "1")
