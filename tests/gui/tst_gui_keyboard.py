# SPDX-FileCopyrightText: 2026 Corvantis
# SPDX-License-Identifier: GPL-3.0-or-later

"""Both windows from the keyboard alone: the real hushwell and hushwell-server on a virtual
desktop, driven by keys only (nothing is clicked), watched through the accessibility tree, the
rules file and an extension. Tab walks the controls in reading order, Enter and Space press,
Up and Down go through the settings menu, Escape closes the settings window."""

import json
import time

import hsgui
from hspeer import Peer
from hswatchdog import wait_until

SETTINGS_WIDTH = 750


class Keyboard(hsgui.GuiTestCase):
    def settings(self):
        return self.session.window(SETTINGS_WIDTH)

    def wait_for_focus(self, window, role, name):
        def holds():
            node = self.session.focus(window)
            return node is not None and (node.role, node.name) == (role, name)

        wait_until(holds, message="%s %r in focus" % (role, name))

    def test_a_site_a_schedule_and_a_block_with_keys_only(self):
        s = self.session
        s.register_server()
        s.start_server()
        s.start_gui()
        s.absent("label", "No server connection", timeout=20)
        # The pointer rests where it touches no window; from here on only keys are pressed.
        s.move_pointer(1000, 700)

        # The main window: Tab reaches its controls from top to bottom (the no-extension button
        # at the top right first).
        passed = s.tab_to("push button", "Go to Settings")
        self.assertEqual(passed[0], ("push button", "No extension connected"))
        s.key("Return")
        settings = self.settings()
        # The site list page; its menu entries come first, then the page's controls.
        passed = s.tab_to("push button", "Add", settings)
        self.assertEqual([name for role, name in passed[:8]],
                         ["Mode", "Common", "Site list", "Schedule", "Pomodoro", "Statistics", "Extensions", "About"])
        # The tray's menu quits: the settings menu has no Quit of its own.
        self.assertFalse(s.nodes(settings, "push button", "Quit"))
        s.key("Return")
        # The new row takes the focus.
        self.wait_for_focus(settings, "text", "Site address")
        s.type("news.example.org")
        s.tab_to("push button", "Save", settings)
        s.key("space")
        s.wait_for_rules(lambda rules: rules.get("blockList", {}).get("sites") == ["news.example.org"],
                         "the site in the rules file")

        # Up and Down go through the menu and its pages: from Mode down to Schedule.
        s.tab_to("push button", "Mode", settings)
        for _ in range(3):
            s.key("Down")
        self.wait_for_focus(settings, "push button", "Schedule")
        s.find("label", "Schedule is empty", settings)

        # Two rows; the second is removed again with the keyboard.
        s.tab_to("push button", "Add", settings)
        s.key("Return")
        s.key("Return")
        wait_until(lambda: len(s.nodes(settings, "push button", "Remove")) == 2, message="two rows")
        second_remove = s.nodes(settings, "push button", "Remove")[1]
        s.tab_to("push button", "Save", settings)
        # Backwards from Save: Add, the second row's remove button.
        s.key("shift+Tab")
        s.key("shift+Tab")
        wait_until(lambda: s.focus(settings).extents() == second_remove.extents(),
                   message="the second row's remove button in focus")
        s.key("Return")
        wait_until(lambda: len(s.nodes(settings, "push button", "Remove")) == 1, message="one row left")
        # The focus is on the list, not in a field of the row left: its fields show its times.
        fields = [node.text() for node in s.nodes(settings, "text")]
        self.assertEqual(fields, ["12", "00", "24", "00"])

        # The days of the row, Monday and Wednesday, by Tab and Space; then Save.
        s.tab_to("check box", "Mo", settings)
        s.key("space")
        s.tab_to("check box", "We", settings)
        s.key("space")
        wait_until(lambda: [n.name for n in s.nodes(settings, "check box") if n.checked()] == ["Mo", "We"],
                   message="Monday and Wednesday chosen")
        s.tab_to("push button", "Save", settings)
        s.key("Return")
        s.wait_for_rules(lambda rules: rules.get("intervalList") == [{"start": 12 * 3600, "end": 24 * 3600,
                                                                       "days": "13"}],
                         "the schedule row in the rules file")

        # Escape closes the settings window; the keyboard is back in the main window.
        extension = Peer("extension")
        s.key("Escape")
        s.window_hidden(SETTINGS_WIDTH)
        s.find("label", "Set time:")
        # A timer block: one hour from its quick choice, then Start.
        s.tab_to("push button", "01:00")
        s.key("Return")
        before = int(time.time())
        s.tab_to("push button", "Start")
        s.key("space")
        pushed = extension.wait_for_text(lambda t: t.startswith("{"), message="the block list at the extension")
        self.assertEqual(json.loads(pushed)["sites"], ["news.example.org"])
        s.wait_for_rules(lambda rules: rules.get("unblockTime", 0) > 0, "the block in the rules file")
        end = s.rules()["unblockTime"]
        self.assertTrue(before + 3600 <= end <= int(time.time()) + 3600, end)
        s.find("label", "Timer mode, time to unlock:")
        # The block screen's way out is a key away too.
        s.tab_to("push button", "Unlock")
        s.key("space")
        s.find("label", "Time to premature unlock:")
        extension.close()


if __name__ == "__main__":
    hsgui.main()
