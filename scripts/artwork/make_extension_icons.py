#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 Corvantis
# SPDX-License-Identifier: GPL-3.0-or-later

"""Writes the browser extension's PNG icons: the brand mark of make_icons.py at the sizes the
browsers ask for (they take no SVG in every place), and its blocked form for the blocked page.

Run from anywhere: python3 scripts/artwork/make_extension_icons.py [icons-folder]
"""

import math
import os
import sys

from make_icons import MARK_DISC, MARK_PUPIL, MARK_RING, MARK_RING_BLOCKED
from make_images import Image, coverage

SIZES = (16, 32, 48, 128)
BLOCKED_SIZE = 128
SAMPLES = 4  # per axis and pixel: the small sizes need it for round edges


def rgb(hex_colour):
    return tuple(int(hex_colour[i : i + 2], 16) / 255 for i in (1, 3, 5))


def mark_image(size, ring=MARK_RING):
    """The same geometry as make_icons.eye_mark, drawn pixel by pixel."""
    c = size / 2
    ring_w = size * 0.105
    r = c - ring_w / 2 - size * 0.02
    pupil = size * 0.19
    glint = (c + pupil * 0.38, c - pupil * 0.38, pupil * 0.3)
    # Painted bottom to top: ring (as a disc of the outer radius), white disc, pupil, catch-light.
    layers = (
        (c, c, r + ring_w / 2, rgb(ring)),
        (c, c, r - ring_w / 2, rgb(MARK_DISC)),
        (c, c, pupil, rgb(MARK_PUPIL)),
        (glint[0], glint[1], glint[2], rgb(MARK_DISC)),
    )
    image = Image(size, size)
    step = 1 / SAMPLES
    for y in range(size):
        for x in range(size):
            for cx, cy, radius, colour in layers:
                cover = 0.0
                for sy in range(SAMPLES):
                    for sx in range(SAMPLES):
                        px, py = x + (sx + 0.5) * step, y + (sy + 0.5) * step
                        cover += coverage((math.hypot(px - cx, py - cy) - radius) * SAMPLES)
                image.over(x, y, *colour, cover / (SAMPLES * SAMPLES))
    return image


def main():
    here = os.path.dirname(__file__)
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "extension", "src", "icons")
    for size in SIZES:
        mark_image(size).write_png(os.path.join(out, "hushwell-%d.png" % size))
    mark_image(BLOCKED_SIZE, MARK_RING_BLOCKED).write_png(os.path.join(out, "hushwell-blocked-%d.png" % BLOCKED_SIZE))
    print("make_extension_icons: wrote %d files to %s" % (len(SIZES) + 1, os.path.normpath(out)))


if __name__ == "__main__":
    main()
