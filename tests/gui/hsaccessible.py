# SPDX-FileCopyrightText: 2026 Corvantis
# SPDX-License-Identifier: GPL-3.0-or-later

"""The program in the accessibility tree: nodes found by role and name (Node), and the lookups
and presses of a session (AccessibleTree)."""

import pyatspi

from hswatchdog import wait_until


class Node:
    """An accessible object with the few things a test asks of it."""

    def __init__(self, accessible):
        self.accessible = accessible

    @property
    def role(self):
        return self.accessible.getRoleName()

    @property
    def name(self):
        return self.accessible.name

    def extents(self):
        box = self.accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        return box.x, box.y, box.width, box.height

    def text(self):
        """What an editable text holds (its name is its label)."""
        text = self.accessible.queryText()
        return text.getText(0, text.characterCount)

    def focused(self):
        return self.accessible.getState().contains(pyatspi.STATE_FOCUSED)

    def checked(self):
        return self.accessible.getState().contains(pyatspi.STATE_CHECKED)

    def centre(self):
        x, y, width, height = self.extents()
        return x + width // 2, y + height // 2

    def __repr__(self):
        return "%s %r %s" % (self.role, self.name, self.extents())


def showing(accessible):
    try:
        return accessible.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:
        return False


def visible_texts(gui_pid):
    """The names of the showing nodes of that GUI, for the watchdog's report."""
    desktop = pyatspi.Registry.getDesktop(0)
    names = []

    def walk(accessible, depth):
        if depth > 40:
            return
        for i in range(accessible.childCount):
            child = accessible.getChildAtIndex(i)
            if child is None or not showing(child):
                continue
            if child.name:
                names.append(" ".join(child.name.split()))
            walk(child, depth + 1)

    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        try:
            if app is not None and app.get_process_id() == gui_pid:
                walk(app, 0)
        except Exception:
            continue
    return names


class AccessibleTree:
    """What a session finds in the accessibility tree of its hushwell (self.gui), and presses
    with the pointer (self.click)."""

    def application(self):
        """This session's hushwell in the accessibility tree (an earlier session's may linger)."""
        if self.gui is None:
            return None
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            try:
                if app is not None and app.name.lower() == "hushwell" and app.get_process_id() == self.gui.pid:
                    return app
            except Exception:
                # It ended while being looked at.
                continue
        return None

    def frames(self):
        """The program's top-level windows, menus included, read afresh."""
        app = self.application()
        if app is None:
            return []
        # A window opened later (a menu) may be missing from the cached list of children.
        app.clear_cache()
        return [app.getChildAtIndex(i) for i in range(app.childCount)]

    def window(self, width, timeout=20.0):
        """The showing top-level window of that width; windows are told apart by their fixed
        widths, since their titles change with the language."""

        def find():
            for frame in self.frames():
                if frame is not None and showing(frame) and frame.getRoleName() == "frame":
                    node = Node(frame)
                    if node.extents()[2] == width:
                        return node
            return None

        return wait_until(find, timeout, message="the %d-px window" % width)

    def window_hidden(self, width, timeout=10.0):
        def gone():
            return not any(frame is not None and showing(frame) and Node(frame).extents()[2] == width
                           for frame in self.frames())

        wait_until(gone, timeout, message="the %d-px window to hide" % width)

    def main_window(self, timeout=20.0):
        """The main window's frame (titled "Hushwell", 363 px wide)."""
        return self.window(363, timeout)

    def nodes(self, within=None, role=None, name=None, inside=None):
        """The showing nodes below `within` (the main window by default) of that role and name,
        and with `inside` (x, y, width, height) those that lie wholly in that box: a view that
        clips its content, such as a page view, still reports the items it hides as showing."""
        top = (within or self.main_window()).accessible
        found = []

        def lies_inside(node):
            x, y, width, height = node.extents()
            return (inside[0] <= x and x + width <= inside[0] + inside[2]
                    and inside[1] <= y and y + height <= inside[1] + inside[3])

        def walk(accessible):
            for i in range(accessible.childCount):
                child = accessible.getChildAtIndex(i)
                if child is None or not showing(child):
                    continue
                if (role is None or child.getRoleName() == role) and (name is None or child.name == name):
                    node = Node(child)
                    if inside is None or lies_inside(node):
                        found.append(node)
                walk(child)

        walk(top)
        return found

    def find(self, role, name, within=None, timeout=10.0, inside=None):
        """Waits for a showing node of that role and name."""
        return wait_until(
            lambda: next(iter(self.nodes(within, role, name, inside)), None),
            timeout,
            message="%s %r" % (role, name),
        )

    def absent(self, role, name, within=None, timeout=10.0, inside=None):
        wait_until(lambda: not self.nodes(within, role, name, inside), timeout, message="no %s %r" % (role, name))

    def dump(self):
        """The program's accessibility tree as text, one node a line, for failure reports."""
        lines = []

        def walk(accessible, depth):
            try:
                lines.append("%s%s %r%s" % ("  " * depth, accessible.getRoleName(), accessible.name,
                                            "" if showing(accessible) else " (hidden)"))
                for i in range(accessible.childCount):
                    child = accessible.getChildAtIndex(i)
                    if child is not None:
                        walk(child, depth + 1)
            except Exception as error:
                lines.append("  " * depth + "? " + str(error))

        app = self.application()
        if app is not None:
            walk(app, 0)
        return "\n".join(lines)

    def focus(self, within=None):
        """The node that holds the keyboard focus in that window (the main window by default),
        or None."""
        top = (within or self.main_window()).accessible
        found = []

        def walk(accessible):
            for i in range(accessible.childCount):
                child = accessible.getChildAtIndex(i)
                if child is None or not showing(child):
                    continue
                if child.getState().contains(pyatspi.STATE_FOCUSED):
                    found.append(Node(child))
                walk(child)

        walk(top)
        # The innermost: a focus scope and the item in it may both say they hold it.
        return found[-1] if found else None

    def tab_to(self, role, name, within=None, key="Tab", limit=40):
        """Presses `key` (Tab by default) until the node of that role and name holds the focus;
        the nodes passed on the way, in order."""
        passed = []
        for _ in range(limit):
            self.key(key)
            node = wait_until(lambda: self.focus(within), 5, 0.05, message="a focused node after " + key)
            passed.append((node.role, node.name))
            if node.role == role and node.name == name:
                return passed
        raise AssertionError("%s never reached %s %r; passed %r" % (key, role, name, passed))

    def texts(self, within=None):
        return [node.name for node in self.nodes(within, role="label")]

    def press(self, role, name, within=None, inside=None):
        node = self.find(role, name, within, inside=inside)
        self.click(*node.centre())
        return node
