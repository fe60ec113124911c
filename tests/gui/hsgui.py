# SPDX-FileCopyrightText: 2026 Corvantis
# SPDX-License-Identifier: GPL-3.0-or-later

"""Drives the real hushwell GUI as a person does, for end-to-end tests.

A Desktop is a virtual X display with a tray host and the accessibility bus, one per test
script. A Session is one user on it: throw-away home, data, config and temporary folders, and
the real hushwell-server and hushwell binaries. Controls are found in the accessibility tree by
role and name and pressed with the mouse at their centre; an extension-like WebSocket peer
(Peer) sees what the server pushes.

Run the test scripts under dbus-run-session with Debian's /usr/bin/python3 (it has pyatspi);
the server's port 40000 is fixed, so a test holds its lock or has a network namespace of its own.
GuiTestCase starts a session for each test; scenarios of other windows add test methods or
scripts of their own on top of it.

A watchdog process (Watchdog) ends a script that is still running shortly before the ctest time
limit, after printing where it waits: the test and its step, the texts the accessibility tree
shows, and a screenshot.
"""

import argparse
import atexit
import ctypes
import json
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time
import unittest

import pyatspi
import websocket

PORT = 40000


def wait_until(condition, timeout=10.0, interval=0.1, message="condition"):
    """Polls until condition() returns a true value, which is returned."""
    Watchdog.step("waiting for " + message)
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError("timed out waiting for " + message)
        time.sleep(interval)


class Watchdog:
    """Ends a test script that has run too long, saying where it waits.

    The script notes what it is doing in a small state file (the test, its step, the processes
    it started); a process of its own reads it at the deadline. A process, not a thread: a test
    stuck inside a call into a C library (the accessibility bus, say) holds Python's lock, and a
    thread would never get to run.
    """

    _path = None
    _state = {"test": None, "step": None, "since": None, "pids": [], "roots": [], "gui": None, "display": None}

    @classmethod
    def start(cls, seconds):
        handle, cls._path = tempfile.mkstemp(prefix="hushwell-watchdog-", suffix=".json")
        os.close(handle)
        cls._write()
        subprocess.Popen([sys.executable, os.path.abspath(__file__), "--watchdog", str(os.getpid()), cls._path,
                          str(seconds)], start_new_session=True)

    @classmethod
    def note(cls, **fields):
        cls._state.update(fields)
        cls._write()

    @classmethod
    def step(cls, text):
        if text != cls._state["step"]:
            cls.note(step=text, since=time.time())

    @classmethod
    def add_pid(cls, pid):
        cls.note(pids=cls._state["pids"] + [pid])

    @classmethod
    def _write(cls):
        if cls._path is None:
            return
        temporary = cls._path + ".new"
        with open(temporary, "w") as out:
            json.dump(cls._state, out)
        os.replace(temporary, cls._path)


def _descendants(pid):
    """The processes below `pid`, children first."""
    children = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entry) as stat:
                parent = int(stat.read().rsplit(")", 1)[1].split()[1])
        except (OSError, ValueError, IndexError):
            continue
        children.setdefault(parent, []).append(int(entry))
    found = []
    todo = [pid]
    while todo:
        for child in children.get(todo.pop(), []):
            found.append(child)
            todo.append(child)
    return found


def _watchdog(parent, path, seconds):
    """The watchdog process: waits for the parent to end or the time to run out."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        time.sleep(1)
        try:
            os.kill(parent, 0)
        except OSError:
            _remove(path)
            return 0
    try:
        with open(path) as source:
            state = json.load(source)
    except (OSError, ValueError):
        state = {}
    out = sys.stderr
    print("\nWATCHDOG: the test script is still running after %d s; ending it." % seconds, file=out)
    print("  test: %s" % state.get("test"), file=out)
    since = state.get("since")
    print("  step: %s%s" % (state.get("step"), " (for %d s)" % (time.time() - since) if since else ""), file=out)
    env = dict(os.environ)
    if state.get("display"):
        env["DISPLAY"] = state["display"]
    if state.get("gui"):
        try:
            texts = subprocess.run([sys.executable, os.path.abspath(__file__), "--texts", str(state["gui"])], env=env,
                                   capture_output=True, text=True, timeout=30).stdout.strip()
        except subprocess.TimeoutExpired:
            texts = "(the accessibility tree did not answer)"
        print("  visible texts: %s" % (texts or "(none)"), file=out)
    if state.get("display"):
        shot = os.path.join(tempfile.gettempdir(), "hushwell-watchdog-%d.png" % parent)
        try:
            subprocess.run(["import", "-window", "root", shot], env=env, timeout=20, capture_output=True)
            print("  screenshot: " + shot, file=out)
        except (subprocess.TimeoutExpired, OSError):
            print("  screenshot: none (the display did not answer)", file=out)
    out.flush()
    # The test's processes (a server the GUI started is no child of the script), then the script.
    victims = [pid for pid in state.get("pids", [])] + _descendants(parent)
    for root in state.get("roots", []):
        try:
            with open(os.path.join(root, "runtime", "HushwellServer")) as lock:
                victims.append(int(lock.readline()))
        except (OSError, ValueError):
            pass
    for pid in reversed(victims):
        if pid == os.getpid():
            continue
        try:
            os.kill(pid, signal.SIGKILL)
        except OSError:
            pass
    try:
        os.kill(parent, signal.SIGKILL)
    except OSError:
        pass
    _remove(path)
    return 1


def _remove(path):
    try:
        os.remove(path)
    except OSError:
        pass


def _visible_texts(gui_pid):
    """The names of the showing nodes of that GUI, for the watchdog's report."""
    desktop = pyatspi.Registry.getDesktop(0)
    names = []

    def walk(accessible, depth):
        if depth > 40:
            return
        for i in range(accessible.childCount):
            child = accessible.getChildAtIndex(i)
            if child is None or not showing(child):
                continue
            if child.name:
                names.append(" ".join(child.name.split()))
            walk(child, depth + 1)

    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        try:
            if app is not None and app.get_process_id() == gui_pid:
                walk(app, 0)
        except Exception:
            continue
    return names


def _send_close(window, display_name):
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


def port_open(port=PORT):
    with socket.socket() as probe:
        probe.settimeout(0.5)
        return probe.connect_ex(("127.0.0.1", port)) == 0


def proven_hello():
    """The hello of our own extension, with the proof that the build wrote beside it."""
    with open(os.path.join(os.environ["HUSHWELL_EXTENSION_DIR"], "identity.json"), encoding="utf-8") as identity:
        return "extension-" + json.load(identity)["proof"]


class Peer:
    """A WebSocket client of the server that records every text it receives.

    hello is "extension" (a browser extension; one with a browser's Origin counts only with
    proven_hello()) or "client" (a GUI, which may also send commands).
    headers: further handshake headers, such as a browser's Origin and User-Agent. Without an
    Origin the peer sends none, as a local program does.
    """

    def __init__(self, hello="extension", port=PORT, timeout=5.0, headers=None):
        self.texts = []
        self._lock = threading.Lock()
        headers = dict(headers or {})
        origin = headers.pop("Origin", None)
        self._socket = websocket.create_connection(
            "ws://127.0.0.1:%d/" % port,
            timeout=timeout,
            host="localhost:%d" % port,
            origin=origin,
            suppress_origin=origin is None,
            header=headers,
        )
        self._socket.settimeout(None)
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()
        self.send(hello)

    def send(self, text):
        self._socket.send(text)

    def close(self):
        """Drops the connection at once, without a closing handshake."""
        try:
            self._socket.abort()
        except OSError:
            pass
        self._socket.shutdown()

    def wait_for_text(self, predicate, timeout=10.0, message="a text"):
        """The first text received so far (or later) for which predicate holds."""

        def found():
            with self._lock:
                # In a tuple: the empty text (no block) is a text too.
                return next(((t,) for t in self.texts if predicate(t)), None)

        return wait_until(found, timeout, message=message)[0]

    def _read(self):
        try:
            while True:
                opcode, data = self._socket.recv_data()
                if opcode == websocket.ABNF.OPCODE_CLOSE:
                    return
                if opcode == websocket.ABNF.OPCODE_TEXT:
                    with self._lock:
                        self.texts.append(data.decode())
        except (websocket.WebSocketException, OSError, AttributeError):
            # AttributeError: the socket was let go by close() while a read was waiting.
            return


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


class Node:
    """An accessible object with the few things a test asks of it."""

    def __init__(self, accessible):
        self.accessible = accessible

    @property
    def role(self):
        return self.accessible.getRoleName()

    @property
    def name(self):
        return self.accessible.name

    def extents(self):
        box = self.accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        return box.x, box.y, box.width, box.height

    def text(self):
        """What an editable text holds (its name is its label)."""
        text = self.accessible.queryText()
        return text.getText(0, text.characterCount)

    def focused(self):
        return self.accessible.getState().contains(pyatspi.STATE_FOCUSED)

    def checked(self):
        return self.accessible.getState().contains(pyatspi.STATE_CHECKED)

    def centre(self):
        x, y, width, height = self.extents()
        return x + width // 2, y + height // 2

    def __repr__(self):
        return "%s %r %s" % (self.role, self.name, self.extents())


def showing(accessible):
    try:
        return accessible.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:
        return False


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


class Session:
    """One user with the real programs on the shared desktop; see the module text."""

    def __init__(self, gui, server, keep=False):
        self.gui_binary = gui
        self.server_binary = server
        self.desktop = Desktop.shared()
        self.root = tempfile.mkdtemp(prefix="hushwell-gui-")
        self.keep = keep
        self._processes = []
        self.gui = None
        self.server = None
        folders = {name: os.path.join(self.root, name) for name in ("home", "data", "config", "tmp", "runtime")}
        for folder in folders.values():
            os.makedirs(folder)
        os.chmod(folders["runtime"], 0o700)
        self.env = dict(
            self.desktop.env,
            HOME=folders["home"],
            XDG_DATA_HOME=folders["data"],
            XDG_CONFIG_HOME=folders["config"],
            TMPDIR=folders["tmp"],
            XDG_RUNTIME_DIR=folders["runtime"],
            LC_ALL="C.UTF-8",
            LANG="C.UTF-8",
            QT_QPA_PLATFORM="xcb",
            QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
        )
        self.env.pop("QT_ACCESSIBILITY", None)
        Watchdog.note(roots=Watchdog._state["roots"] + [self.root])

    # --- the desktop ---------------------------------------------------------------------

    def _start(self, args, **kwargs):
        process = subprocess.Popen(args, env=self.env, **kwargs)
        self._processes.append(process)
        Watchdog.add_pid(process.pid)
        return process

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

    # --- the programs --------------------------------------------------------------------

    @property
    def data_folder(self):
        return os.path.join(self.env["XDG_DATA_HOME"], "Corvantis", "Hushwell")

    def register_server(self):
        """Writes the server's autostart entry, as a session has it after the first run. (The GUI
        still starts a server whenever none runs.)"""
        folder = os.path.join(self.env["XDG_CONFIG_HOME"], "autostart")
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "Hushwell-server.desktop"), "w") as entry:
            entry.write("[Desktop Entry]\nType=Application\nName=Hushwell-server\nExec=%s\n" % self.server_binary)

    def start_server(self):
        with open(os.path.join(self.root, "server.log"), "w") as log:
            self.server = self._start([self.server_binary], stdout=log, stderr=subprocess.STDOUT)
        wait_until(port_open, message="the server's port")
        return self.server

    def server_pid(self):
        """The process holding the server's lock (the session's server or one the GUI started),
        0 when none runs."""
        try:
            with open(os.path.join(self.env["XDG_RUNTIME_DIR"], "HushwellServer")) as owner:
                pid = int(owner.readline())
            with open("/proc/%d/cmdline" % pid, "rb") as command:
                return pid if b"hushwell-server" in command.read() else 0
        except (OSError, ValueError):
            return 0

    def stop_any_server(self):
        """Ends whatever server runs, and waits until it is gone."""
        pid = self.server_pid()
        if pid:
            os.kill(pid, signal.SIGTERM)
            wait_until(lambda: self.server_pid() != pid, message="the server to end")

    def stop_server(self):
        """Ends the session's server. The GUI starts one of its own about three seconds later
        (and Session.close ends that one too): a test that restarts the server itself does so at
        once, and one that wants it gone for longer must expect it back."""
        if self.server and self.server.poll() is None:
            self.server.terminate()
            self.server.wait(10)

    def start_gui(self):
        self.gui_log = open(os.path.join(self.root, "gui.log"), "w")
        self.gui = self._start([self.gui_binary], stdout=self.gui_log, stderr=subprocess.STDOUT)
        Watchdog.note(gui=self.gui.pid)
        self.main_window()
        # The splash screen swallows clicks until it has faded out.
        wait_until(lambda: self.nodes() and not self.nodes(role="label", name="Hushwell"), 20,
                   message="the end of the splash screen")
        return self.gui

    def rules(self):
        """The server's rules file, read afresh; empty while there is none yet."""
        try:
            with open(os.path.join(self.data_folder, "hushwell-server.json")) as rules:
                return json.load(rules)
        except (OSError, ValueError):
            return {}

    def wait_for_rules(self, predicate, message):
        """Waits until predicate holds for the rules file; predicate's value."""
        return wait_until(lambda: predicate(self.rules()), message=message)

    def give_rules(self, sites, intervals=None):
        """Another program, a client of the server, gives it a black list of `sites` and, when
        given, a schedule; returns once the rules file holds them, the client gone again."""
        other = Peer("client")
        other.send("blockList-" + json.dumps({"isWhite": False, "sites": sites}))
        if intervals is not None:
            other.send("intervals-" + json.dumps(intervals))
        self.wait_for_rules(lambda rules: rules.get("blockList", {}).get("sites") == sites
                            and (intervals is None or rules.get("intervalList") == intervals),
                            "the rules in the rules file")
        other.close()

    def close(self):
        end_processes(self._processes)
        # A server the GUI started on its own is not a child of this session.
        lock = os.path.join(self.env["XDG_RUNTIME_DIR"], "HushwellServer")
        try:
            with open(lock) as owner:
                pid = int(owner.readline())
            with open("/proc/%d/cmdline" % pid, "rb") as command:
                if b"hushwell-server" in command.read():
                    os.kill(pid, signal.SIGTERM)
        except (OSError, ValueError):
            pass
        if not self.keep:
            shutil.rmtree(self.root, ignore_errors=True)

    # --- the accessibility tree ----------------------------------------------------------

    def application(self):
        """This session's hushwell in the accessibility tree (an earlier session's may linger)."""
        if self.gui is None:
            return None
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            try:
                if app is not None and app.name.lower() == "hushwell" and app.get_process_id() == self.gui.pid:
                    return app
            except Exception:
                # It ended while being looked at.
                continue
        return None

    def frames(self):
        """The program's top-level windows, menus included, read afresh."""
        app = self.application()
        if app is None:
            return []
        # A window opened later (a menu) may be missing from the cached list of children.
        app.clear_cache()
        return [app.getChildAtIndex(i) for i in range(app.childCount)]

    def window(self, width, timeout=20.0):
        """The showing top-level window of that width; windows are told apart by their fixed
        widths, since their titles change with the language."""

        def find():
            for frame in self.frames():
                if frame is not None and showing(frame) and frame.getRoleName() == "frame":
                    node = Node(frame)
                    if node.extents()[2] == width:
                        return node
            return None

        return wait_until(find, timeout, message="the %d-px window" % width)

    def close_window(self, width):
        """Closes the program's showing window of that width as a window manager's close button
        does (WM_DELETE_WINDOW); there is no window manager here to do it."""
        for window in self._xdotool("search", "--onlyvisible", "--pid", str(self.gui.pid)).split():
            geometry = self._xdotool("getwindowgeometry", "--shell", window)
            values = dict(line.split("=") for line in geometry.splitlines() if "=" in line)
            if int(values.get("WIDTH", -1)) == width:
                _send_close(int(window), self.env["DISPLAY"])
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

    def window_hidden(self, width, timeout=10.0):
        def gone():
            return not any(frame is not None and showing(frame) and Node(frame).extents()[2] == width
                           for frame in self.frames())

        wait_until(gone, timeout, message="the %d-px window to hide" % width)

    def main_window(self, timeout=20.0):
        """The main window's frame (titled "Hushwell", 363 px wide)."""
        return self.window(363, timeout)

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

    def nodes(self, within=None, role=None, name=None, inside=None):
        """The showing nodes below `within` (the main window by default) of that role and name,
        and with `inside` (x, y, width, height) those that lie wholly in that box: a view that
        clips its content, such as a page view, still reports the items it hides as showing."""
        top = (within or self.main_window()).accessible
        found = []

        def lies_inside(node):
            x, y, width, height = node.extents()
            return (inside[0] <= x and x + width <= inside[0] + inside[2]
                    and inside[1] <= y and y + height <= inside[1] + inside[3])

        def walk(accessible):
            for i in range(accessible.childCount):
                child = accessible.getChildAtIndex(i)
                if child is None or not showing(child):
                    continue
                if (role is None or child.getRoleName() == role) and (name is None or child.name == name):
                    node = Node(child)
                    if inside is None or lies_inside(node):
                        found.append(node)
                walk(child)

        walk(top)
        return found

    def find(self, role, name, within=None, timeout=10.0, inside=None):
        """Waits for a showing node of that role and name."""
        return wait_until(
            lambda: next(iter(self.nodes(within, role, name, inside)), None),
            timeout,
            message="%s %r" % (role, name),
        )

    def absent(self, role, name, within=None, timeout=10.0, inside=None):
        wait_until(lambda: not self.nodes(within, role, name, inside), timeout, message="no %s %r" % (role, name))

    def dump(self):
        """The program's accessibility tree as text, one node a line, for failure reports."""
        lines = []

        def walk(accessible, depth):
            try:
                lines.append("%s%s %r%s" % ("  " * depth, accessible.getRoleName(), accessible.name,
                                            "" if showing(accessible) else " (hidden)"))
                for i in range(accessible.childCount):
                    child = accessible.getChildAtIndex(i)
                    if child is not None:
                        walk(child, depth + 1)
            except Exception as error:
                lines.append("  " * depth + "? " + str(error))

        app = self.application()
        if app is not None:
            walk(app, 0)
        return "\n".join(lines)

    def focus(self, within=None):
        """The node that holds the keyboard focus in that window (the main window by default),
        or None."""
        top = (within or self.main_window()).accessible
        found = []

        def walk(accessible):
            for i in range(accessible.childCount):
                child = accessible.getChildAtIndex(i)
                if child is None or not showing(child):
                    continue
                if child.getState().contains(pyatspi.STATE_FOCUSED):
                    found.append(Node(child))
                walk(child)

        walk(top)
        # The innermost: a focus scope and the item in it may both say they hold it.
        return found[-1] if found else None

    def tab_to(self, role, name, within=None, key="Tab", limit=40):
        """Presses `key` (Tab by default) until the node of that role and name holds the focus;
        the nodes passed on the way, in order."""
        passed = []
        for _ in range(limit):
            self.key(key)
            node = wait_until(lambda: self.focus(within), 5, 0.05, message="a focused node after " + key)
            passed.append((node.role, node.name))
            if node.role == role and node.name == name:
                return passed
        raise AssertionError("%s never reached %s %r; passed %r" % (key, role, name, passed))

    def texts(self, within=None):
        return [node.name for node in self.nodes(within, role="label")]

    def press(self, role, name, within=None, inside=None):
        node = self.find(role, name, within, inside=inside)
        self.click(*node.centre())
        return node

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


class GuiTestCase(unittest.TestCase):
    """Each test gets a fresh session on the script's desktop; the binaries come from the
    command line."""

    gui = None
    server = None

    def setUp(self):
        Watchdog.note(test=self.id(), step="setting up", since=time.time())
        self.session = Session(self.gui, self.server, keep=bool(os.environ.get("HUSHWELL_KEEP_SESSION")))

    def tearDown(self):
        self.session.close()

    def _callTestMethod(self, method):
        try:
            method()
        except BaseException:
            self.report_failure()
            raise

    def report_failure(self):
        """A screenshot of the desktop and the end of the logs of the GUI and of the servers (the
        session's, and one the GUI started), while they still exist."""
        path = os.path.join(tempfile.gettempdir(), "hushwell-gui-%s.png" % self.id().split(".")[-1])
        self.session.screenshot(path)
        print("\nscreenshot of the failure: " + path, file=sys.stderr)
        print(self.session.dump(), file=sys.stderr)
        for name in ("gui.log", "server.log", os.path.join("runtime", "HushwellServer.log")):
            log = os.path.join(self.session.root, name)
            if os.path.exists(log):
                with open(log) as text:
                    print("--- %s:\n%s" % (name, text.read()[-4000:]), file=sys.stderr)


def main():
    """Runs the GuiTestCase tests of the calling script: script --gui PATH --server PATH."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--gui", required=True)
    parser.add_argument("--server", required=True)
    args, rest = parser.parse_known_args()
    GuiTestCase.gui = args.gui
    GuiTestCase.server = args.server
    # Before ctest's own limit, so that the report is printed and the processes end.
    Watchdog.start(float(os.environ.get("HUSHWELL_WATCHDOG_SECONDS", "200")))
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    if sys.argv[1:2] == ["--watchdog"]:
        sys.exit(_watchdog(int(sys.argv[2]), sys.argv[3], float(sys.argv[4])))
    if sys.argv[1:2] == ["--texts"]:
        print(" | ".join(_visible_texts(int(sys.argv[2]))))
