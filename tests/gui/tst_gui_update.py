# SPDX-FileCopyrightText: 2026 Corvantis
# SPDX-License-Identifier: GPL-3.0-or-later

"""The GUI when a package upgrade renames a new program file over its own: a shown window offers
"Restart to finish the update", and the restart, pressed or by itself once the window is hidden in
the tray, runs the new file in the same process, which comes back linked to the server."""

import os
import shutil

import hsgui
from hswatchdog import wait_until

RESTART = "Restart to finish the update"
# The tray icon's green ring, while no block runs.
UNBLOCKED_RING = (115, 210, 22)


class Upgrade(hsgui.GuiTestCase):
    def install_copy(self):
        """The programs in a folder of their own, as a package installs them side by side."""
        s = self.session
        folder = os.path.join(s.root, "bin")
        os.makedirs(folder)
        for binary in (self.gui, self.server):
            shutil.copy2(binary, folder)
        s.gui_binary = os.path.join(folder, os.path.basename(self.gui))
        s.server_binary = os.path.join(folder, os.path.basename(self.server))

    def upgrade(self):
        """Renames a fresh copy of the GUI over the one that runs, as dpkg unpacks a file."""
        unpacked = self.session.gui_binary + ".dpkg-new"
        shutil.copy2(self.gui, unpacked)
        os.rename(unpacked, self.session.gui_binary)

    def tray_icon_shown(self):
        # The tray host lays its bar out anew as the old icon's window goes with the old program.
        try:
            return self.session.tray_shows(UNBLOCKED_RING)
        except ValueError:
            return False

    def runs_the_new_file(self):
        return os.stat("/proc/%d/exe" % self.session.gui.pid).st_ino == os.stat(self.session.gui_binary).st_ino

    def test_a_shown_window_offers_the_restart_a_hidden_one_restarts_by_itself(self):
        s = self.session
        self.install_copy()
        s.register_server()
        s.start_server()
        s.give_rules(["news.example.org"])
        s.start_gui()
        s.find("label", "Set time:")
        pid = s.gui.pid

        # Shown: the program waits to be asked, in the window itself.
        self.upgrade()
        s.find("push button", RESTART, timeout=15)
        self.assertFalse(self.runs_the_new_file())
        s.press("push button", RESTART)
        wait_until(self.runs_the_new_file, message="the new program in the same process")
        self.assertIsNone(s.gui.poll())
        self.assertEqual(s.gui.pid, pid)
        # It comes back as it started: its window, linked to the server.
        s.main_window()
        s.find("label", "Set time:", timeout=20)
        s.absent("push button", RESTART)

        # Hidden in the tray, it restarts by itself at the next upgrade, and stays in the tray.
        s.close_window(363)
        s.window_hidden(363)
        self.upgrade()
        wait_until(self.runs_the_new_file, 15, message="the new program in the same process")
        self.assertIsNone(s.gui.poll())
        s.window_hidden(363)
        # Its new tray icon brings it back.
        wait_until(self.tray_icon_shown, message="the new program's tray icon")
        s.tray_double_click()
        s.main_window()
        s.find("label", "Set time:", timeout=20)
        s.absent("push button", RESTART)


if __name__ == "__main__":
    hsgui.main()
