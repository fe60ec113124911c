# SPDX-FileCopyrightText: 2026 Corvantis
# SPDX-License-Identifier: GPL-3.0-or-later

"""A desktop without a tray host (a desktop whose panel shows no tray icons): the real hushwell
and hushwell-server, driven through the accessibility tree. There is no tray icon whose menu
would quit the program, so the settings window's menu offers Quit."""

import hsgui
from hsdesktop import Desktop

SETTINGS_WIDTH = 750


class NoTray(hsgui.GuiTestCase):
    def test_quit_from_the_settings_menu(self):
        s = self.session
        s.register_server()
        s.start_server()
        s.give_rules(["news.example.org"])
        s.start_gui()
        s.absent("label", "No server connection", timeout=20)

        s.press("push button", "Settings")
        settings = s.window(SETTINGS_WIDTH)
        # At the foot of the menu, under About.
        about = s.find("push button", "About", settings)
        quit_entry = s.find("push button", "Quit", settings)
        self.assertGreater(quit_entry.extents()[1], about.extents()[1])

        # A site typed on the site list is saved on the way out, as when the window is closed.
        s.press("push button", "Site list", settings)
        s.press("push button", "Add", settings)
        s.find("text", "Site address", settings)
        s.type("video.example.com")
        s.click(*quit_entry.centre())
        self.assertEqual(s.gui.wait(10), 0)
        s.wait_for_rules(lambda rules: rules.get("blockList", {}).get("sites") == ["news.example.org", "video.example.com"],
                         "the typed site in the rules file")


if __name__ == "__main__":
    Desktop.tray_host = False
    hsgui.main()
