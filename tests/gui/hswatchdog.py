# SPDX-FileCopyrightText: 2026 Corvantis
# SPDX-License-Identifier: GPL-3.0-or-later

"""Waiting for what the programs do, and a watchdog for the script that waits.

wait_until polls a condition and notes what it waits for. A watchdog process (Watchdog) ends a
script that is still running shortly before the ctest time limit, after printing where it waits:
the test and its step, the texts the accessibility tree shows, and a screenshot.
"""

import json
import os
import signal
import subprocess
import sys
import tempfile
import time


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


if __name__ == "__main__":
    if sys.argv[1:2] == ["--watchdog"]:
        sys.exit(_watchdog(int(sys.argv[2]), sys.argv[3], float(sys.argv[4])))
    if sys.argv[1:2] == ["--texts"]:
        # Imported here only: hsaccessible imports this module.
        import hsaccessible

        print(" | ".join(hsaccessible.visible_texts(int(sys.argv[2]))))
