#!/usr/bin/env python3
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
# Marks drawn on filled buttons use the button's foreground colour.
LIGHT_ON_BUTTON, DARK_ON_BUTTON = "#FFFFFF", "#2E2F40"
LIGHT_ON_SAVE, DARK_ON_SAVE = "#FFFFFF", "#121317"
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


def line_style(color, width):
    return 'fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round" stroke-linejoin="round"' % (
        color,
        fmt(width),
    )


def path(d, color, width):
    return '<path d="%s" %s/>' % (d, line_style(color, width))


def circle(cx, cy, r, fill="none", stroke=None, width=None):
    s = '<circle cx="%s" cy="%s" r="%s" fill="%s"' % (fmt(cx), fmt(cy), fmt(r), fill)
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


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "app", "icons")
    files = fixed_icons()
    for name, text in sorted(files.items()):
        target = os.path.join(out, name)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        with open(target, "w", encoding="utf-8", newline="\n") as f:
            f.write(text)
    print("make_icons: wrote %d files to %s" % (len(files), os.path.normpath(out)))


if __name__ == "__main__":
    main()
