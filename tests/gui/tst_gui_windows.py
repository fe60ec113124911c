# SPDX-FileCopyrightText: 2026 Corvantis
# SPDX-License-Identifier: GPL-3.0-or-later

"""Closing the windows as the desktop asks it: the real hushwell and hushwell-server on a virtual
desktop with a tray, once with no window manager (a close request, WM_DELETE_WINDOW, sent to each
window) and once under openbox (the close button of its title bar). Every time the settings window
closes and the main window hides to the tray, and the program keeps running."""

import hsgui

MAIN_WIDTH = 363
SETTINGS_WIDTH = 750


class WindowClosing(hsgui.GuiTestCase):
    def close_each_window_three_times(self, close):
        s = self.session
        s.register_server()
        s.start_server()
        s.give_rules(["news.example.org"])
        s.start_gui()
        s.find("label", "Set time:")

        for attempt in range(3):
            s.press("push button", "Settings")
            s.find("label", "Site list", s.window(SETTINGS_WIDTH))
            close(SETTINGS_WIDTH)
            s.window_hidden(SETTINGS_WIDTH)
            self.assertIsNone(s.gui.poll())

        for attempt in range(3):
            close(MAIN_WIDTH)
            s.window_hidden(MAIN_WIDTH)
            self.assertIsNone(s.gui.poll())
            s.tray_double_click()
            s.find("label", "Set time:", timeout=20)

    def test_close_requests_without_a_window_manager(self):
        self.close_each_window_three_times(self.session.close_window)

    def test_close_buttons_under_openbox(self):
        self.session.start_window_manager()
        self.close_each_window_three_times(self.session.press_close_button)


if __name__ == "__main__":
    hsgui.main()
