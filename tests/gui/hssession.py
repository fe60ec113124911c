# SPDX-FileCopyrightText: 2026 Corvantis
# SPDX-License-Identifier: GPL-3.0-or-later

"""One user with the real programs on the script's desktop (Session): throw-away home, data,
config, runtime and temporary folders, the real hushwell-server and hushwell binaries, and the
server's rules file."""

import json
import os
import shutil
import signal
import subprocess
import tempfile

from hsaccessible import AccessibleTree
from hsdesktop import Desktop, DesktopInput, end_processes
from hspeer import Peer, port_open
from hswatchdog import Watchdog, wait_until


class Session(DesktopInput, AccessibleTree):
    """One user with the real programs on the shared desktop; controls are found in the
    accessibility tree by role and name and pressed with the mouse at their centre."""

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

    def _start(self, args, **kwargs):
        process = subprocess.Popen(args, env=self.env, **kwargs)
        self._processes.append(process)
        Watchdog.add_pid(process.pid)
        return process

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
