# SPDX-FileCopyrightText: 2026 Corvantis
# SPDX-License-Identifier: GPL-3.0-or-later

"""The main window as a person meets it: the real hushwell and hushwell-server on a virtual
desktop with a tray, driven through the accessibility tree, watched by an extension."""

import json
import socket
import time

import hsgui
from hspeer import Peer, PORT
from hswatchdog import wait_until

# The tray icon's ring: green while unblocked, red while a block runs.
UNBLOCKED_RING = (0x73, 0xD2, 0x16)
BLOCKED_RING = (0xFF, 0x34, 0x04)


class MainWindow(hsgui.GuiTestCase):
    def test_timer_block_from_start_to_quit(self):
        s = self.session
        # Registered at an earlier log-in, but not running (quit, or never started this
        # session): the GUI starts the server itself, as on the first run.
        s.register_server()
        s.start_gui()
        # A new user has no sites, and no extension is connected. (The no-server screen covers
        # what lies below it without hiding it from the accessibility tree.)
        s.absent("label", "No server connection", timeout=20)
        s.find("label", "Site list empty")
        self.assertTrue(s.server_pid())
        s.find("push button", "Go to Settings")
        s.find("push button", "No extension connected")
        self.assertFalse(s.nodes(role="push button", name="Settings"))

        # Another program gives the server a site list. The server pushes the rules to a GUI
        # when it connects: the GUI sees them after the server has restarted, which it does by
        # itself a few seconds after the server went.
        s.give_rules(["news.example.org"])
        first = s.server_pid()
        s.stop_any_server()
        s.find("label", "No server connection")
        s.absent("label", "No server connection", timeout=20)
        s.find("label", "Set time:")
        self.assertNotIn(s.server_pid(), (0, first))
        other = Peer("client")
        extension = Peer("extension")
        s.absent("push button", "No extension connected")
        s.find("label", "Set time:")
        s.find("push button", "Settings")
        s.find("push button", "Mode selection")
        self.assertTrue(wait_until(lambda: s.tray_shows(UNBLOCKED_RING), message="the unblocked tray icon"))

        # Half an hour from the quick choice, then Start.
        s.press("push button", "00:30")
        before = int(time.time())
        s.press("push button", "Start")
        pushed = extension.wait_for_text(lambda t: t.startswith("{"), message="the block list at the extension")
        self.assertEqual(json.loads(pushed)["sites"], ["news.example.org"])

        # The block screen, in the short window.
        s.find("label", "Timer mode, time to unlock:")
        wait_until(lambda: s.main_window().extents()[3] == 170, message="the 170-px window")
        left = [t for t in s.texts() if t.count(":") == 2]
        self.assertTrue(left and left[0] in ("00:30:00", "00:29:59", "00:29:58"), left)
        s.find("push button", "Unlock")
        wait_until(lambda: s.tray_shows(BLOCKED_RING), message="the blocked tray icon")
        # The server saves a moment after the change it pushes at once.
        end = s.wait_for_rules(lambda rules: rules.get("unblockTime"), "the block in the rules file")
        self.assertTrue(before + 1800 <= end <= int(time.time()) + 1800, end)

        # The block is moved to end in two seconds; the server ends it itself.
        other.send("block-%d" % (int(time.time()) + 2))
        extension.wait_for_text(lambda t: t == "", timeout=15, message="the end of the block at the extension")
        s.find("label", "Set time:")
        wait_until(lambda: s.main_window().extents()[3] == 348, message="the 348-px window")
        wait_until(lambda: s.tray_shows(UNBLOCKED_RING) and not s.tray_shows(BLOCKED_RING),
                   message="the unblocked tray icon again")

        # Closed, the window waits in the tray (having let its scene go); a double click on the
        # icon brings it back, drawn afresh.
        s.close_window(363)
        s.window_hidden(363)
        s.tray_double_click()
        s.find("label", "Set time:", timeout=20)
        start_button = (140, 240, 20, 40)
        wait_until(lambda: any(all(abs(p[i] - UNBLOCKED_RING[i]) < 40 for i in range(3))
                               for p in s.pixels(*start_button)), message="the window drawn again")

        # Only the tray's Quit (the second entry, after Open) ends the program, with 0.
        s.tray_menu(1)
        self.assertEqual(s.gui.wait(10), 0)
        extension.close()
        other.close()

    def test_no_server_screen_says_why(self):
        s = self.session
        # Another program holds the port: the server the GUI starts ends at once, and the
        # screen gives the reason from the server's log.
        squatter = socket.socket()
        squatter.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        squatter.bind(("127.0.0.1", PORT))
        squatter.listen(8)
        try:
            s.start_gui()
            reason = wait_until(
                lambda: next((t for t in s.texts() if t.startswith("The server did not start:")), None), 20,
                message="the reason on the no-server screen")
            self.assertIn("Failed to run server", reason)
            s.find("label", "No server connection")
        finally:
            squatter.close()
        # The port is free again: the GUI tries again by itself, and the screen goes.
        s.absent("label", "No server connection", timeout=30)
        s.find("label", "Site list empty")
        self.assertTrue(s.server_pid())


if __name__ == "__main__":
    hsgui.main()
