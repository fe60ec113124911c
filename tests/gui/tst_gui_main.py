"""The main window as a person meets it: the real hushwell and hushwell-server on a virtual
desktop with a tray, driven through the accessibility tree, watched by an extension."""

import json
import time

import hsgui

# The tray icon's ring: green while unblocked, red while a block runs.
UNBLOCKED_RING = (0x73, 0xD2, 0x16)
BLOCKED_RING = (0xFF, 0x34, 0x04)


class MainWindow(hsgui.GuiTestCase):
    def test_timer_block_from_start_to_quit(self):
        s = self.session
        s.register_server()
        s.start_gui()

        # Nothing to connect to yet.
        s.find("label", "No server connection")
        s.start_server()
        s.absent("label", "No server connection")
        # A new user has no sites, and no extension is connected.
        s.find("label", "Site list empty")
        s.find("push button", "Go to Settings")
        s.find("push button", "No extension connected")
        self.assertFalse(s.nodes(role="push button", name="Settings"))

        # Another program gives the server a site list. The server pushes the rules to a GUI
        # when it connects: the GUI sees them after the server has restarted.
        other = hsgui.Peer("client")
        other.send("blockList-" + json.dumps({"isWhite": False, "sites": ["news.example.org"]}))
        hsgui.wait_until(lambda: "news.example.org" in open(s.data_folder + "/hushwell-server.json").read(),
                         message="the site list in the rules file")
        other.close()
        s.stop_server()
        s.find("label", "No server connection")
        s.start_server()
        other = hsgui.Peer("client")
        extension = hsgui.Peer("extension")
        s.absent("push button", "No extension connected")
        s.find("label", "Set time:")
        s.find("push button", "Settings")
        s.find("push button", "Mode selection")
        self.assertTrue(hsgui.wait_until(lambda: s.tray_shows(UNBLOCKED_RING), message="the unblocked tray icon"))

        # Half an hour from the quick choice, then Start.
        s.press("push button", "00:30")
        before = int(time.time())
        s.press("push button", "Start")
        pushed = extension.wait_for_text(lambda t: t.startswith("{"), message="the block list at the extension")
        self.assertEqual(json.loads(pushed)["sites"], ["news.example.org"])

        # The block screen, in the short window.
        s.find("label", "Timer mode, time to unlock:")
        hsgui.wait_until(lambda: s.main_window().extents()[3] == 170, message="the 170-px window")
        left = [t for t in s.texts() if t.count(":") == 2]
        self.assertTrue(left and left[0] in ("00:30:00", "00:29:59", "00:29:58"), left)
        s.find("push button", "Unlock")
        hsgui.wait_until(lambda: s.tray_shows(BLOCKED_RING), message="the blocked tray icon")
        with open(s.data_folder + "/hushwell-server.json") as rules:
            end = json.load(rules)["unblockTime"]
        self.assertTrue(before + 1800 <= end <= int(time.time()) + 1800, end)

        # The block is moved to end in two seconds; the server ends it itself.
        other.send("block-%d" % (int(time.time()) + 2))
        extension.wait_for_text(lambda t: t == "", timeout=15, message="the end of the block at the extension")
        s.find("label", "Set time:")
        hsgui.wait_until(lambda: s.main_window().extents()[3] == 348, message="the 348-px window")
        hsgui.wait_until(lambda: s.tray_shows(UNBLOCKED_RING) and not s.tray_shows(BLOCKED_RING),
                         message="the unblocked tray icon again")

        # Only the tray's Quit (the second entry, after Open) ends the program, with 0.
        s.tray_menu(1)
        self.assertEqual(s.gui.wait(10), 0)
        extension.close()
        other.close()


if __name__ == "__main__":
    hsgui.main()
