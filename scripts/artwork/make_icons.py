#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 Corvantis
# SPDX-License-Identifier: GPL-3.0-or-later

"""Writes every SVG icon of the GUI into app/icons/ (and app/icons/settings/).

Themed icons come as a light file and a "_dark" file; menu and mode icons also
have "_dis" (inactive) pairs; a few images exist in a single fixed variant.
Run from anywhere: python3 scripts/artwork/make_icons.py [output-folder]
"""

import math
import os
import sys

# Colours of the two themes.
LIGHT_STROKE, LIGHT_ACCENT = "#424242", "#73D216"
DARK_STROKE, DARK_ACCENT = "#FFFFFF", "#FFCC00"
# Inactive entries: muted greys that read as "off" on the light and the night background.
LIGHT_DIS_STROKE, LIGHT_DIS_ACCENT = "#A8A8A8", "#CACACA"
DARK_DIS_STROKE, DARK_DIS_ACCENT = "#8E90A6", "#686A84"
# Marks drawn on filled buttons use the button's foreground colour: dark on the green as on the
# yellow (white on the green reads at 1.9:1 only).
LIGHT_ON_BUTTON, DARK_ON_BUTTON = "#2E2F40", "#2E2F40"
LIGHT_ON_SAVE, DARK_ON_SAVE = "#121317", "#121317"
# The stop button is filled with the text colour instead: dark grey, or white at night.
LIGHT_ON_LABEL, DARK_ON_LABEL = "#FFFFFF", "#2E2F40"
LIGHT_ON_SAVE_DIS, DARK_ON_SAVE_DIS = "#939393", "#9B906F"
# Single-variant images must read on both backgrounds.
NEUTRAL_DISABLED = "#B3B3B3"
NEUTRAL_ARROW = "#A0A0A0"

# Brand mark.
MARK_DISC, MARK_RING, MARK_RING_BLOCKED, MARK_PUPIL = "#FFFFFF", "#73D216", "#FF3404", "#1A2A40"
PUZZLE_LIGHT, PUZZLE_DARK = "#EA4E19", "#FF3404"


class Palette:
    def __init__(self, stroke, accent):
        self.s = stroke
        self.a = accent


THEMES = {
    "": Palette(LIGHT_STROKE, LIGHT_ACCENT),
    "_dark": Palette(DARK_STROKE, DARK_ACCENT),
}
DIS_THEMES = {
    "_dis": Palette(LIGHT_DIS_STROKE, LIGHT_DIS_ACCENT),
    "_dis_dark": Palette(DARK_DIS_STROKE, DARK_DIS_ACCENT),
}


def svg(size, body, grid=None):
    """A square SVG document of `size` pixels; `grid` draws the body in a smaller design grid."""
    if grid and grid != size:
        body = '<g transform="scale(%s)">%s</g>' % (fmt(size / grid), body)
    return (
        '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n%s\n</svg>\n'
        % (size, size, size, size, body)
    )


def fmt(v):
    s = ("%.3f" % v).rstrip("0").rstrip(".")
    return s if s != "-0" else "0"


def stroke_style(color, width):
    return 'stroke="%s" stroke-width="%s" stroke-linecap="round" stroke-linejoin="round"' % (color, fmt(width))


def line_style(color, width):
    return 'fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round" stroke-linejoin="round"' % (
        color,
        fmt(width),
    )


def path(d, color, width):
    return '<path d="%s" %s/>' % (d, line_style(color, width))


def circle(cx, cy, r, fill="none", stroke=None, width=None, fill_opacity=None):
    s = '<circle cx="%s" cy="%s" r="%s" fill="%s"' % (fmt(cx), fmt(cy), fmt(r), fill)
    if fill_opacity is not None:
        s += ' fill-opacity="%s"' % fmt(fill_opacity)
    if stroke:
        s += ' stroke="%s" stroke-width="%s"' % (stroke, fmt(width))
    return s + "/>"


def rect(x, y, w, h, rx, fill="none", stroke=None, width=None):
    s = '<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="%s"' % (
        fmt(x),
        fmt(y),
        fmt(w),
        fmt(h),
        fmt(rx),
        fill,
    )
    if stroke:
        s += ' stroke="%s" stroke-width="%s" stroke-linejoin="round"' % (stroke, fmt(width))
    return s + "/>"


# ---------------------------------------------------------------------------------------------
# Brand mark: a round eye (white disc, coloured ring, dark pupil with a catch-light).


def eye_mark(size, ring):
    c = size / 2
    ring_w = size * 0.105
    r = c - ring_w / 2 - size * 0.02
    pupil = size * 0.19
    return "".join(
        [
            circle(c, c, r, fill=MARK_DISC, stroke=ring, width=ring_w),
            circle(c, c, pupil, fill=MARK_PUPIL),
            circle(c + pupil * 0.38, c - pupil * 0.38, pupil * 0.3, fill=MARK_DISC),
        ]
    )


def group_image():
    """New-version picture: the mark with an "update" badge."""
    body = [
        '<g transform="translate(6 6)">%s</g>' % eye_mark(70, MARK_RING),
        circle(71, 71, 19, fill=MARK_RING, stroke=MARK_DISC, width=4),
        path("M71 81 V61 M63 69 L71 61 L79 69", MARK_DISC, 4),
    ]
    return svg(96, "".join(body))


def fixed_icons():
    return {
        "Icon_Hushwell_48x48.svg": svg(48, eye_mark(48, MARK_RING)),
        "Icon_Hushwell_blocked_48x48.svg": svg(48, eye_mark(48, MARK_RING_BLOCKED)),
        "Hushwell_56.svg": svg(56, eye_mark(56, MARK_RING)),
        "Group.svg": group_image(),
    }


# ---------------------------------------------------------------------------------------------
# Line icons in a 24-unit design grid.


def gear(p, sw, teeth=8, outer=9.6, inner=7.3, hole=3.0):
    pts = []
    step = 2 * math.pi / teeth
    half_out, half_in = step * 0.17, step * 0.27
    for i in range(teeth):
        a = i * step - math.pi / 2
        for ang, r in ((a - half_in, inner), (a - half_out, outer), (a + half_out, outer), (a + half_in, inner)):
            pts.append((12 + r * math.cos(ang), 12 + r * math.sin(ang)))
    d = []
    for i in range(teeth):
        q = pts[i * 4 : i * 4 + 4]
        d.append(("M" if i == 0 else "L") + "%s %s" % (fmt(q[0][0]), fmt(q[0][1])))
        d.extend("L%s %s" % (fmt(x), fmt(y)) for x, y in q[1:])
        nx, ny = pts[(i * 4 + 4) % len(pts)]
        d.append("A%s %s 0 0 1 %s %s" % (fmt(inner), fmt(inner), fmt(nx), fmt(ny)))
    return path(" ".join(d) + " Z", p.s, sw) + circle(12, 12, hole, stroke=p.a, width=sw)


def sliders(p, sw):
    body = []
    r = 2.2
    for y, knob in ((6.5, 15), (12, 8), (17.5, 13.5)):
        body.append(path("M4 %s H%s M%s %s H20" % (fmt(y), fmt(knob - r), fmt(knob + r), fmt(y)), p.s, sw))
        body.append(circle(knob, y, r, stroke=p.a, width=sw))
    return "".join(body)


def block_list(p, sw):
    return (
        path("M4 6 H17 M4 11 H13 M4 16 H9.5", p.s, sw)
        + circle(17, 16.5, 4.3, stroke=p.a, width=sw)
        + path("M14 19.5 L20 13.5", p.a, sw)
    )


def calendar(p, sw):
    body = [
        rect(3.5, 5, 17, 15.5, 2.5, stroke=p.s, width=sw),
        path("M3.5 9.5 H20.5 M8 3 V6.5 M16 3 V6.5", p.s, sw),
    ]
    for x, y in ((8, 13.2), (12, 13.2), (8, 16.8)):
        body.append(circle(x, y, 1.15, fill=p.s))
    body.append(circle(15.6, 15.8, 2.1, fill=p.a))
    return "".join(body)


def tomato(p, sw):
    return (
        circle(12, 13.6, 7.6, stroke=p.s, width=sw)
        + path("M12 13.6 V10.4 M12 13.6 L14.3 15.2", p.s, sw)
        + path("M12 6 V3.3 M12 6 C10.6 4.4 8.4 4.4 7.2 5.6 M12 6 C13.4 4.4 15.6 4.4 16.8 5.6", p.a, sw)
    )


def bar_chart(p, sw):
    return (
        path("M3.5 20.5 H20.5", p.s, sw)
        + path("M7 17 V11 M12 17 V6", p.s, sw * 1.6)
        + path("M17 17 V9", p.a, sw * 1.6)
    )


def puzzle_path(scale=1.0, dx=0.0, dy=0.0):
    """A puzzle piece: a square with a knob on top and one on the right (design grid 24)."""

    def xy(x, y):
        return "%s %s" % (fmt(x * scale + dx), fmt(y * scale + dy))

    k = 2.6 * scale
    return (
        "M%s L%s A%s %s 0 1 1 %s L%s L%s A%s %s 0 1 1 %s L%s L%s Z"
        % (
            xy(4, 8),
            xy(9.6, 8),
            fmt(k),
            fmt(k),
            xy(13.4, 8),
            xy(18, 8),
            xy(18, 12.6),
            fmt(k),
            fmt(k),
            xy(18, 16.4),
            xy(18, 21),
            xy(4, 21),
        )
    )


def puzzle_outline(p, sw):
    return '<path d="%s" %s/>' % (puzzle_path(1, -0.6, -0.6), line_style(p.s, sw)) + circle(10.4, 14.9, 1.5, fill=p.a)


def info(p, sw):
    return circle(12, 12, 9, stroke=p.s, width=sw) + circle(12, 7.9, 1.3, fill=p.a) + path("M12 11 V16.6", p.a, sw)


def power(p, sw):
    return path("M6.34 7.34 A8 8 0 1 0 17.66 7.34", p.s, sw) + path("M12 3.5 V12", p.a, sw)


def stopwatch(p, sw):
    return (
        circle(12, 13.5, 7.6, stroke=p.s, width=sw)
        + path("M9.8 3 H14.2 M12 3 V5.9 M18 6.9 L19.6 5.3", p.s, sw)
        + path("M12 13.5 V9.3", p.a, sw)
        + circle(12, 13.5, 1.2, fill=p.a)
    )


def chevron_left(color, sw):
    return path("M14.5 6.5 L9 12 L14.5 17.5", color, sw)


def chevron_right_48(color, sw):
    # Narrow, so that it keeps clear of the two digits on one side and the unit on the other.
    return path("M21 15.5 L29.5 24 L21 32.5", color, sw)


# ---------------------------------------------------------------------------------------------
# Placeholders: larger line drawings in a 180-unit grid.


def placeholder_server(p):
    sw = 4
    body = []
    for y in (30, 74):
        body.append(rect(36, y, 108, 36, 8, stroke=p.s, width=sw))
        body.append(circle(54, y + 18, 4.5, fill=p.a))
        body.append(path("M72 %d H126" % (y + 18), p.s, sw))
    body.append(path("M90 110 V122", p.s, sw))
    body.append(rect(78, 122, 24, 14, 4, stroke=p.s, width=sw))
    body.append(path("M84 136 V143 M96 136 V143", p.s, sw))
    body.append(rect(74, 158, 32, 14, 4, stroke=p.s, width=sw))
    body.append(path("M90 172 V180", p.s, sw))
    body.append(path("M66 146 L58 141 M114 146 L122 141 M64 158 L55 158 M116 158 L125 158", p.a, sw))
    return svg(180, "".join(body))


def placeholder_timer(p):
    sw = 4
    body = [
        rect(20, 34, 140, 112, 12, stroke=p.s, width=sw),
        path("M20 60 H160", p.s, sw),
        circle(36, 47, 3.5, fill=p.a),
        circle(48, 47, 3.5, fill=p.s),
        circle(60, 47, 3.5, fill=p.s),
        rect(76, 41, 68, 12, 6, stroke=p.s, width=3),
        '<g opacity="0.45">%s</g>' % path("M40 84 H112 M40 104 H96 M40 124 H84", p.s, sw),
        circle(132, 118, 15, stroke=p.a, width=sw),
        path("M132 110 V126 M124 118 H140", p.a, sw),
    ]
    return svg(180, "".join(body))


def placeholder_schedule(p):
    sw = 4
    body = [
        rect(28, 38, 124, 112, 12, stroke=p.s, width=sw),
        path("M28 70 H152 M62 26 V50 M118 26 V50", p.s, sw),
    ]
    dots = []
    for row, y in enumerate((92, 112, 132)):
        for col, x in enumerate((54, 78, 102, 126)):
            if (row, col) != (1, 2):
                dots.append(circle(x, y, 4.5, fill=p.s))
    body.append('<g opacity="0.4">%s</g>' % "".join(dots))
    body.append(circle(102, 112, 9, fill=p.a))
    return svg(180, "".join(body))


def calyx(cx, cy, r, color):
    """The green star of leaves on top of a tomato, flattened."""
    pts = []
    for i in range(10):
        a = math.radians(-90 + 36 * i)
        rr = r if i % 2 == 0 else r * 0.28
        pts.append("%s %s" % (fmt(cx + rr * math.cos(a)), fmt(cy + rr * 0.45 * math.sin(a))))
    return '<path d="M%s Z" fill="%s" %s/>' % (" L".join(pts), color, stroke_style(color, 3))


def placeholder_pomodoro(p):
    sw = 4
    body = [
        '<ellipse cx="90" cy="108" rx="58" ry="52" %s/>' % line_style(p.s, sw),
        path("M58 100 A34 34 0 0 1 72 76", p.s, sw),
        path("M90 108 V84 M90 108 L106 118", p.s, sw),
        circle(90, 108, 4, fill=p.s),
        path("M90 54 V40 C90 33 95 28 102 28", p.a, sw),
        calyx(90, 58, 26, p.a),
    ]
    return svg(180, "".join(body))


# ---------------------------------------------------------------------------------------------
# The whole set.


def themed(name, draw):
    """Light and night files of one icon; `draw(palette)` returns the document."""
    return {name + suffix + ".svg": draw(pal) for suffix, pal in THEMES.items()}


def themed_colors(name, light, dark, draw):
    return {name + ".svg": draw(light), name + "_dark.svg": draw(dark)}


def menu_icon(name, size, design, sw):
    """A settings icon with its inactive pair, both in both themes."""
    files = {}
    for suffix, pal in list(THEMES.items()) + list(DIS_THEMES.items()):
        files["settings/%s%s.svg" % (name, suffix)] = svg(size, design(pal, sw), grid=24)
    return files


def play(color):
    return svg(42, '<path d="M16 11 L32 21 L16 31 Z" fill="%s" %s/>' % (color, stroke_style(color, 3.2)))


def stop(color):
    return svg(42, rect(13, 13, 16, 16, 3.5, fill=color))


def on_button(mark, sw):
    return lambda c: svg(24, path(mark, c, sw))


def filled_puzzle(color):
    return svg(36, '<path d="%s" fill="%s" %s/>' % (puzzle_path(1.5, -0.9, -1.5), color, stroke_style(color, 2)))


def fixed_pair_puzzle():
    return {"no_extension_light.svg": filled_puzzle(PUZZLE_LIGHT), "no_extension_dark.svg": filled_puzzle(PUZZLE_DARK)}


def all_icons():
    files = fixed_icons()
    files.update(fixed_pair_puzzle())
    files.update(themed("Icon_Settings36", lambda p: svg(36, gear(p, 1.5), grid=24)))
    files.update(themed("Icon_Mode36", lambda p: svg(36, sliders(p, 1.5), grid=24)))
    files.update(themed_colors("Icon_Start", LIGHT_ON_BUTTON, DARK_ON_BUTTON, play))
    files.update(themed_colors("Icon_Stop", LIGHT_ON_LABEL, DARK_ON_LABEL, stop))
    files.update(themed("Placeholder_Server", placeholder_server))
    files.update(themed("Placeholder_Timer", placeholder_timer))
    files.update(themed("Placeholder_Schedule", placeholder_schedule))
    files.update(themed("Placeholder_Pomodoro", placeholder_pomodoro))
    # Big spin box: plain chevron; the hover image lies beneath it and shows when it fades out.
    files.update(themed("Arrow_right", lambda p: svg(48, chevron_right_48(p.s, 3))))
    files.update(
        themed(
            "Arrow_right_hover",
            # The hover disc stays between the digits and the unit label of the timer pane.
            lambda p: svg(48, circle(25, 24, 13, fill=p.a, fill_opacity=0.16) + chevron_right_48(p.a, 3)),
        )
    )
    files["Arrow_right_disable.svg"] = svg(48, chevron_right_48(NEUTRAL_DISABLED, 3))
    files.update(themed("Arrow_left", lambda p: svg(24, chevron_left(p.s, 2))))
    files["Arrow_left_dis.svg"] = svg(24, chevron_left(NEUTRAL_DISABLED, 2))
    files["Icon_arrow.svg"] = svg(24, path("M5 12 H19 M14.5 7.5 L19 12 L14.5 16.5", NEUTRAL_ARROW, 1.8))
    files.update(themed_colors("Icon_Add", LIGHT_ON_SAVE, DARK_ON_SAVE, on_button("M12 6 V18 M6 12 H18", 2.2)))
    tick = "M6 12.5 L10 16.5 L18 8"
    files.update(themed_colors("check", LIGHT_ON_SAVE, DARK_ON_SAVE, on_button(tick, 2.2)))
    files.update(themed_colors("check_disabled", LIGHT_ON_SAVE_DIS, DARK_ON_SAVE_DIS, on_button(tick, 2.2)))
    files.update(themed("Icon_Close", lambda p: svg(24, path("M7 7 L17 17 M17 7 L7 17", p.s, 2))))
    files.update(themed("Icon_Close_Error", lambda p: svg(24, path("M7.5 7.5 L16.5 16.5 M16.5 7.5 L7.5 16.5", p.s, 1.8))))
    # The check box fills with the accent colour when checked; the tick sits on that fill.
    files.update(themed_colors("Check_box", LIGHT_ON_BUTTON, DARK_ON_BUTTON, on_button("M6.5 12.3 L10.3 16 L17.5 8.5", 2.2)))
    files.update(themed("Arrow_Down", lambda p: svg(24, path("M7 9.5 L12 14.5 L17 9.5", p.s, 2))))
    # Settings menu (30) and mode list (36); Icon_Schedule and Icon_Pomodoro serve both and
    # are drawn at the menu size (the scenes set the source size).
    for name, design in (
        ("Icon_Mode", sliders),
        ("Icon_Settings", gear),
        ("Icon_Black_List", block_list),
        ("Icon_Schedule", calendar),
        ("Icon_Pomodoro", tomato),
        ("Icon_Statistics", bar_chart),
        ("Icon_Extensions", puzzle_outline),
        ("about", info),
        ("Icon_Quit", power),
    ):
        files.update(menu_icon(name, 30, design, 1.7))
    files.update(menu_icon("Icon_Timer", 36, stopwatch, 1.6))
    return files


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "app", "icons")
    files = all_icons()
    for name, text in sorted(files.items()):
        target = os.path.join(out, name)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        with open(target, "w", encoding="utf-8", newline="\n") as f:
            f.write(text)
    print("make_icons: wrote %d files to %s" % (len(files), os.path.normpath(out)))


if __name__ == "__main__":
    main()
