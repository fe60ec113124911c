# SPDX-FileCopyrightText: 2026 Corvantis
# SPDX-License-Identifier: GPL-3.0-or-later

"""What a person sees when a browser is not covered by the block: the real hushwell and
hushwell-server on a virtual desktop, a program that runs as Firefox, and an extension-like peer
that connects the way Firefox's extension does and then goes away during the block."""

import json
import os
import shutil
import subprocess
import time

import hsgui
from hspeer import Peer, proven_hello
from hswatchdog import wait_until

FIREFOX_EXTENSION = {
    "Origin": "moz-extension://6f1b7c3e-5d2a-4e8f-9b0c-1a2b3c4d5e6f",
    "User-Agent": "Mozilla/5.0 (X11; Linux x86_64; rv:153.0) Gecko/20100101 Firefox/153.0",
}


class Coverage(hsgui.GuiTestCase):
    def firefox_runs(self):
        """A process of this user whose program is called firefox-esr, as Debian's Firefox is."""
        folder = os.path.join(self.session.root, "firefox-esr")
        os.makedirs(folder)
        program = os.path.join(folder, "firefox-esr")
        shutil.copy("/bin/sleep", program)
        firefox = subprocess.Popen([program, "600"])
        self.addCleanup(firefox.wait)
        self.addCleanup(firefox.kill)

    def uncovered_lines(self):
        return [t for t in self.session.texts() if t.startswith("Not blocked in ")]

    def test_an_extension_that_leaves_during_a_block_is_named(self):
        s = self.session
        self.firefox_runs()
        s.register_server()
        s.start_server()
        gui = Peer("client")
        gui.send("blockList-" + json.dumps({"isWhite": False, "sites": ["news.example.org"]}))
        firefox = Peer(proven_hello(), headers=FIREFOX_EXTENSION)
        s.start_gui()
        s.find("label", "Set time:")

        # While its extension is connected, Firefox is covered.
        gui.send("block-%d" % (int(time.time()) + 1800))
        firefox.wait_for_text(lambda t: t.startswith("{"), message="the block list at the extension")
        s.find("label", "Timer mode, time to unlock:")
        # Longer than the GUI waits before it names a browser.
        time.sleep(4)
        # Other browsers on this machine may be named; Firefox is not.
        self.assertFalse([line for line in self.uncovered_lines() if "Firefox" in line], self.uncovered_lines())

        # The extension is switched off: the block screen says where the block no longer holds.
        firefox.close()
        line = wait_until(lambda: [line for line in self.uncovered_lines() if "Firefox" in line],
                          message="Firefox named on the block screen")[0]
        self.assertIn("Not blocked in ", line)
        wait_until(lambda: s.main_window().extents()[3] == 170, message="the 170-px window")

        # It comes back: the line goes.
        firefox = Peer(proven_hello(), headers=FIREFOX_EXTENSION)
        wait_until(lambda: not [line for line in self.uncovered_lines() if "Firefox" in line],
                   message="Firefox covered again")
        firefox.close()
        gui.close()


if __name__ == "__main__":
    hsgui.main()
