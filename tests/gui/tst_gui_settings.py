# SPDX-FileCopyrightText: 2026 Corvantis
# SPDX-License-Identifier: GPL-3.0-or-later

"""The settings window as a person reaches it from the main window: the real hushwell and
hushwell-server on a virtual desktop, driven through the accessibility tree, watched by an
extension and through the rules file."""

import datetime
import json
import os
import subprocess
import time

import hsgui
from hsaccessible import Node, showing
from hsdesktop import end_processes
from hspeer import Peer
from hswatchdog import wait_until

SETTINGS_WIDTH = 750
# Where the settings window is put, clear of the main window (at the top left corner) and of
# the tray (along the top edge).
SETTINGS_AT = (380, 200)
# The page view inside the settings window: the part of a page that can be seen.
PAGE_AREA = (220, 20, 510, 547)
# Where a page's title stands, from the page view's left edge, once the view has slid to it.
TITLE_INSET = 20
DAY_NAMES = ["Mo", "Tu", "We", "Th", "Fr", "Sa", "Su"]


class SettingsWindow(hsgui.GuiTestCase):
    # --- the settings window ---------------------------------------------------------------

    def settings(self):
        return self.session.window(SETTINGS_WIDTH)

    def page_area(self):
        x, y, _, _ = self.settings().extents()
        return (x + PAGE_AREA[0], y + PAGE_AREA[1], PAGE_AREA[2], PAGE_AREA[3])

    def page(self):
        """The title of the page in view, "About" for the page without one. While the view slides
        the title of the page it slides to is inside the view before the rest of the page is: only
        a title in its place counts."""
        x, y, width, _ = self.page_area()
        titles = [n.name for n in self.session.nodes(self.settings(), "label", inside=(x, y, width, 60))
                  if n.extents()[0] == x + TITLE_INSET]
        if titles:
            return titles[0]
        if self.session.nodes(self.settings(), "push button", "Go to site", inside=self.page_area()):
            return "About"
        return None

    def wait_for_page(self, title):
        # The page view slides to the page: wait until it stands in place.
        wait_until(lambda: self.page() == title, message="the %s page" % title)

    def on_page(self, role, name):
        """Waits for a control of the page in view."""
        return self.session.find(role, name, self.settings(), inside=self.page_area())

    def page_nodes(self, role, name):
        """The controls of that role and name on the page in view, in the tree's order."""
        return self.session.nodes(self.settings(), role, name, inside=self.page_area())

    def press_on_page(self, role, name):
        node = self.on_page(role, name)
        self.session.click(*node.centre())
        return node

    def press_in_settings(self, role, name):
        return self.session.press(role, name, self.settings())

    def open_settings(self, button, page):
        """Presses a button of the main window; the settings window opens on that page."""
        s = self.session
        s.press("push button", button)
        if self.settings().extents()[:2] != SETTINGS_AT:
            s.move_window(SETTINGS_WIDTH, *SETTINGS_AT)
        self.wait_for_page(page)

    def close_settings(self, button):
        """The same round buttons close the window again: they lie above the veil."""
        self.session.press("push button", button)
        self.session.window_hidden(SETTINGS_WIDTH)

    def choose_menu(self, entry, page=None):
        self.press_in_settings("push button", entry)
        self.wait_for_page(page or entry)

    def site_rows(self):
        return [n.text() for n in self.page_nodes("text", "Site address")]

    def wait_for_mode(self, mode):
        self.session.wait_for_rules(lambda rules: rules.get("appMode") == mode, "mode %d in the rules file" % mode)

    # --- the scenarios --------------------------------------------------------------------

    def test_site_list_and_the_buttons_that_open_each_page(self):
        s = self.session
        s.register_server()
        s.start_server()
        s.start_gui()

        # A new user: the placeholder's button opens the site list page.
        s.find("label", "Site list empty")
        self.open_settings("Go to Settings", "Site list")
        self.on_page("label", "Site list is empty")
        # Only the page in view is in the accessibility tree: one Add button, and nothing of the
        # other pages.
        self.assertEqual(len(s.nodes(self.settings(), "push button", "Add")), 1)
        for role, name in (("label", "Language"), ("radio button", "Timer"), ("push button", "Go to site")):
            self.assertFalse(s.nodes(self.settings(), role, name), name)
        self.press_on_page("push button", "Add")
        s.type("news.example.org")
        self.press_on_page("push button", "Save")
        s.find("label", "Saved", self.settings())
        s.wait_for_rules(lambda rules: rules.get("blockList", {}).get("sites") == ["news.example.org"],
                         "the site in the rules file")
        # With a site to block the main window shows its home page, under the veil.
        s.find("label", "Set time:")

        # The white list is a change like any other: Save takes it to the server.
        s.find("label", "A white list blocks every site except the ones listed", self.settings())
        self.press_on_page("check box", "White list")
        self.press_on_page("push button", "Save")
        s.wait_for_rules(lambda rules: rules["blockList"]["isWhite"] is True, "the white list in the rules file")
        self.press_on_page("check box", "White list")
        self.press_on_page("push button", "Save")
        s.wait_for_rules(lambda rules: rules["blockList"]["isWhite"] is False, "the black list again")

        # A removed site comes back with the snackbar's action.
        self.press_on_page("push button", "Remove")
        s.find("label", "Site news.example.org removed", self.settings())
        s.absent("text", "Site address", self.settings(), inside=self.page_area())
        self.press_in_settings("push button", "Undo")
        wait_until(lambda: self.site_rows() == ["news.example.org"], message="the site back in its row")

        # An invalid row: leaving the page asks first, and "Yes" drops the row and keeps the rest.
        self.press_on_page("push button", "Add")
        s.type("ab")
        self.on_page("label", "Incorrect address")
        self.press_on_page("push button", "Add")
        s.type("video.example.com")
        self.press_in_settings("push button", "Mode")
        s.find("label", "Close site list settings?", self.settings())
        s.find("push button", "Close", self.settings())
        s.find("push button", "Cancel", self.settings())
        self.press_in_settings("push button", "Yes")
        self.wait_for_page("Mode")
        s.wait_for_rules(
            lambda rules: rules["blockList"]["sites"] == ["news.example.org", "video.example.com"],
            "the valid sites in the rules file")

        # Each round button opens its page and closes the window again; the settings button
        # opens the page of the mode. A closed window is let go: it leaves the tree.
        self.close_settings("Settings")
        wait_until(lambda: not [f for f in s.frames() if f is not None and f.name == "Settings"],
                   message="the closed settings window gone")
        self.open_settings("Settings", "Site list")
        self.assertEqual(self.site_rows(), ["news.example.org", "video.example.com"])
        self.close_settings("Mode selection")
        self.open_settings("Mode selection", "Mode")
        self.press_on_page("radio button", "Pomodoro")
        self.wait_for_mode(2)
        wait_until(lambda: self.on_page("radio button", "Pomodoro").checked()
                   and not self.on_page("radio button", "Timer").checked(), message="Pomodoro as the mode")
        self.close_settings("Settings")
        self.open_settings("Settings", "Pomodoro")
        self.choose_menu("Mode")
        self.press_on_page("radio button", "Schedule")
        self.wait_for_mode(1)
        # Without a schedule the home page's placeholder has a button of its own, and the
        # settings and mode buttons go.
        s.find("label", "No schedule")
        s.absent("push button", "Settings")
        self.close_settings("No extension connected")
        self.open_settings("Go to Settings", "Schedule")
        self.close_settings("No extension connected")
        self.open_settings("No extension connected", "Extensions")
        self.choose_menu("Mode")
        self.press_on_page("radio button", "Timer")
        self.wait_for_mode(0)
        self.close_settings("Mode selection")

        # What was typed is what a browser blocks.
        extension = Peer("extension")
        s.absent("push button", "No extension connected")
        s.press("push button", "00:30")
        s.press("push button", "Start")
        pushed = extension.wait_for_text(lambda t: t.startswith("{"), message="the block list at the extension")
        self.assertEqual(json.loads(pushed)["sites"], ["news.example.org", "video.example.com"])
        extension.close()

    def file_dialog(self, title):
        """The program's file dialog of that title (Qt's own, drawn by Qt Widgets)."""

        def find():
            for frame in self.session.frames():
                if frame is not None and showing(frame) and frame.name == title:
                    return Node(frame)
            return None

        return wait_until(find, message="the file dialog " + title)

    def choose_file(self, title, path):
        """Types the path into the file dialog's name field, which holds the focus, and accepts.
        Then clicks the settings window once where nothing reacts: on this display without a
        window manager the first click after Qt's file dialog has closed is lost."""
        dialog = self.file_dialog(title)
        field = wait_until(lambda: self.session.focus(dialog), message="the focus in the file dialog")
        self.assertEqual(field.role, "text")
        self.session.key("ctrl+a")
        self.session.type(path)
        self.session.key("Return")
        wait_until(lambda: not any(f is not None and showing(f) and f.name == title
                                   for f in self.session.frames()), message="the file dialog to close")
        x, y, width, _ = self.settings().extents()
        self.session.click(x + width // 2, y + 8)

    def test_site_list_import_export_and_pasted_lines(self):
        s = self.session
        s.register_server()
        s.start_server()
        s.give_rules(["news.example.org"])
        s.start_gui()
        self.open_settings("Settings", "Site list")

        # Import: a list from another blocker, with a hosts-file line, a URL and a line that is
        # no address; the result names the skipped line.
        imported = os.path.join(s.root, "blocklist.txt")
        with open(imported, "w", encoding="utf-8") as out:
            out.write("# from another blocker\nhttps://video.example.com/watch/\n0.0.0.0 ads.example.net\nab\n"
                      "news.example.org\nпример.рф\n")
        self.press_on_page("push button", "Import…")
        self.choose_file("Import a site list", imported)
        s.find("label", "3 sites added, 1 line skipped", self.settings())
        s.find("label", "Line 4: ab (not a site address)", self.settings())
        self.press_in_settings("push button", "OK")
        s.absent("label", "3 sites added, 1 line skipped", self.settings())
        wait_until(lambda: self.site_rows() == ["news.example.org", "video.example.com/watch",
                                                "ads.example.net", "пример.рф"], message="the imported rows")
        self.press_on_page("push button", "Save")
        s.wait_for_rules(lambda rules: rules["blockList"]["sites"] == ["news.example.org", "video.example.com/watch",
                                                                      "ads.example.net", "пример.рф"],
                         "the imported sites in the rules file")

        # Several lines pasted into a new row: a row for each.
        clipboard = s._start(["xclip", "-selection", "clipboard", "-quiet"], stdin=subprocess.PIPE,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        clipboard.stdin.write("shop.example.com\nhttps://forum.example.org/\n".encode())
        clipboard.stdin.close()
        wait_until(lambda: subprocess.run(["xclip", "-selection", "clipboard", "-o"], env=s.env,
                                          capture_output=True, timeout=10).stdout.startswith(b"shop."),
                         message="the lines on the clipboard")
        self.press_on_page("push button", "Add")
        s.key("ctrl+v")
        wait_until(lambda: self.site_rows()[-2:] == ["shop.example.com", "forum.example.org"],
                   message="a row for each pasted line")
        end_processes([clipboard])

        # Export: the valid rows, one a line, names as typed.
        exported = os.path.join(s.root, "exported.txt")
        self.press_on_page("push button", "Export…")
        self.choose_file("Export the site list", exported)
        s.find("label", "6 sites exported", self.settings())
        with open(exported, encoding="utf-8") as written:
            self.assertEqual(written.read(), "news.example.org\nvideo.example.com/watch\nads.example.net\n"
                                             "пример.рф\nshop.example.com\nforum.example.org\n")

    def zone_where_it_is_afternoon(self):
        """Puts the session in a zone where it is now between 14:00 and 15:00, so that 12:00 to
        16:00 covers now whenever the test runs; today there, and the end of 16:00."""
        utc_hour = datetime.datetime.now(datetime.timezone.utc).hour
        offset = (14 - utc_hour) % 24
        if offset > 14:
            offset -= 24
        self.session.env["TZ"] = "Etc/GMT%+d" % -offset if offset else "Etc/GMT"
        zone = datetime.timezone(datetime.timedelta(hours=offset))
        today = datetime.datetime.now(zone)
        return today, int(today.replace(hour=16, minute=0, second=0, microsecond=0).timestamp())

    def test_mode_page_asks_before_it_starts_a_block(self):
        s = self.session
        today, block_end = self.zone_where_it_is_afternoon()
        s.register_server()
        s.start_server()
        now = {"start": 12 * 3600, "end": 16 * 3600, "days": str(today.isoweekday())}
        s.give_rules(["news.example.org"], [now])
        s.start_gui()

        # Schedule would block at once: the page asks first, and Cancel keeps Timer.
        self.open_settings("Mode selection", "Mode")
        self.press_on_page("radio button", "Schedule")
        question = "Blocking will start now and last until 16:00. Switch to Schedule?"
        s.find("label", question, self.settings())
        self.press_in_settings("push button", "Cancel")
        s.absent("label", question, self.settings())
        time.sleep(1)
        self.assertEqual(s.rules()["appMode"], 0)
        self.assertEqual(s.rules()["unblockTime"], 0)
        self.assertTrue(self.on_page("radio button", "Timer").checked())
        # Yes: Schedule, and the block it starts; the settings window goes.
        self.press_on_page("radio button", "Schedule")
        s.find("label", question, self.settings())
        self.press_in_settings("push button", "Yes")
        self.wait_for_mode(1)
        s.wait_for_rules(lambda rules: rules.get("unblockTime") == block_end, "the block until 16:00")
        s.window_hidden(SETTINGS_WIDTH)
        s.find("label", "Schedule mode, time to unlock:")

    def test_language_and_a_schedule_that_covers_now(self):
        s = self.session
        today, block_end = self.zone_where_it_is_afternoon()

        s.register_server()
        s.start_server()
        # A site list, and a block this evening.
        evening = {"start": 20 * 3600, "end": 21 * 3600, "days": str(today.isoweekday())}
        s.give_rules(["news.example.org"], [evening])
        extension = Peer("extension")
        s.start_gui()

        # Russian: both windows change their texts at once; and back.
        self.open_settings("Settings", "Site list")
        self.choose_menu("Common")
        self.press_on_page("combo box", "Language")
        s.press("list item", "Русский (RU)", self.settings())
        s.find("push button", "Общие", self.settings())
        self.assertEqual(self.settings().name, "Настройки")
        for entry in ("Режим", "Список сайтов", "Расписание", "Помодоро", "Расширения", "О программе"):
            s.find("push button", entry, self.settings())
        self.on_page("label", "Язык")
        s.absent("push button", "Common", self.settings())
        s.find("label", "Задайте время:")
        s.find("push button", "Настройки")
        s.find("push button", "Выбор режима")
        s.absent("label", "Set time:")
        self.press_on_page("combo box", "Язык")
        s.press("list item", "English (EN)", self.settings())
        s.find("push button", "Common", self.settings())
        s.find("label", "Set time:")

        # Schedule mode: the settings button opens the schedule.
        self.choose_menu("Mode")
        self.press_on_page("radio button", "Schedule")
        self.wait_for_mode(1)
        self.close_settings("Mode selection")
        s.find("label", "Next block:")
        self.open_settings("Settings", "Schedule")
        # A new row runs from 12:00 to 24:00 on no day: today, and until 16:00.
        self.press_on_page("push button", "Add")
        wait_until(lambda: len(self.page_nodes("check box", DAY_NAMES[today.weekday()])) == 2,
                   message="the new row")
        day = self.page_nodes("check box", DAY_NAMES[today.weekday()])[1]
        s.click(*day.centre())
        wait_until(day.checked, message="today chosen")
        end_hours = self.page_nodes("text", "End: Hours")[1]
        s.click(*end_hours.centre())
        s.type("16")
        self.on_page("label", "Blocking the app immediately after saving")
        self.press_on_page("push button", "Save")

        # The server starts the block at once; the settings window goes without a question.
        pushed = extension.wait_for_text(lambda t: t.startswith("{"), message="the block list at the extension")
        self.assertEqual(json.loads(pushed)["sites"], ["news.example.org"])
        s.window_hidden(SETTINGS_WIDTH)
        s.find("label", "Schedule mode, time to unlock:")
        # The server saves a moment after the change it pushes at once.
        rules = s.wait_for_rules(lambda rules: rules.get("unblockTime") and rules, "the block in the rules file")
        self.assertEqual(rules["unblockTime"], block_end)
        self.assertEqual(rules["intervalList"], [evening, {"start": 12 * 3600, "end": 16 * 3600,
                                                           "days": str(today.isoweekday())}])
        extension.close()


if __name__ == "__main__":
    hsgui.main()
