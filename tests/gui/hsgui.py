# SPDX-FileCopyrightText: 2026 Corvantis
# SPDX-License-Identifier: GPL-3.0-or-later

"""Drives the real hushwell GUI as a person does, for end-to-end tests.

A Desktop (hsdesktop) is a virtual X display with a tray host and the accessibility bus, one per
test script. A Session (hssession) is one user on it: throw-away home, data, config and temporary
folders, and the real hushwell-server and hushwell binaries. Controls are found in the
accessibility tree by role and name (hsaccessible) and pressed with the mouse at their centre; an
extension-like WebSocket peer (hspeer) sees what the server pushes.

Run the test scripts under dbus-run-session with Debian's /usr/bin/python3 (it has pyatspi);
the server's port 40000 is fixed, so a test holds its lock or has a network namespace of its own.
GuiTestCase starts a session for each test; scenarios of other windows add test methods or
scripts of their own on top of it. A watchdog (hswatchdog) ends a script that waits too long.
"""

import argparse
import os
import sys
import tempfile
import time
import unittest

from hssession import Session
from hswatchdog import Watchdog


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
