#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 Corvantis
# SPDX-License-Identifier: GPL-3.0-or-later

"""Writes the GUI's PNG images: the two glossy capsules and the nine-patch shadow images.

Pure standard library (zlib + struct); shapes are drawn from signed distances, which gives
anti-aliased edges without supersampling.
Run from anywhere: python3 scripts/artwork/make_images.py [icons-folder]
"""

import math
import os
import struct
import sys
import zlib

# Shadow images: name -> (margins left, top, right, bottom), (borders left, right, top, bottom),
# corner radius of the element (None: fully rounded ends, as pills and discs).
SHADOWS = {
    "Card.png": ((7, 7, 11, 11), (16, 19, 16, 19), 4),
    "ButtonSmall.png": ((3, 3, 5, 5), (18, 20, 18, 20), None),
    "Button36.png": ((4, 4, 7, 6), (20, 22, 21, 23), None),
    "Button92.png": ((12, 12, 17, 17), (57, 62, 57, 62), None),
    "Combobox.png": ((1, 1, 3, 3), (5, 7, 5, 7), 2),
    "ComboboxOpened.png": ((3, 3, 5, 5), (7, 9, 7, 9), 5),
    "Knob.png": ((3, 3, 5, 5), (14, 16, 14, 16), None),
    "CardTimetable.png": ((11, 11, 17, 17), (17, 22, 17, 22), 4),
}
SHADOW_ALPHA = 0.3
# Width of the tiled middle strip of every nine-patch.
MIDDLE = 2

CAPSULE_SIZE = (108, 55)
CAPSULES = {
    # top, middle, bottom colours of the body
    "Red_Tablet.png": ((255, 120, 104), (226, 34, 27), (140, 12, 10)),
    "Blue_Tablet.png": ((120, 180, 255), (30, 112, 226), (10, 52, 138)),
}


# ---------------------------------------------------------------------------------------------
# Image buffer: straight RGBA floats 0..1, composited with "source over".


class Image:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(w * h)]

    def over(self, x, y, r, g, b, a):
        if a <= 0:
            return
        d = self.px[y * self.w + x]
        out_a = a + d[3] * (1 - a)
        if out_a <= 0:
            return
        for i, c in enumerate((r, g, b)):
            d[i] = (c * a + d[i] * d[3] * (1 - a)) / out_a
        d[3] = out_a

    def write_png(self, path):
        raw = bytearray()
        for y in range(self.h):
            raw.append(0)  # filter: none
            for x in range(self.w):
                p = self.px[y * self.w + x]
                raw.extend(max(0, min(255, int(round(v * 255)))) for v in p)

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        png = b"\x89PNG\r\n\x1a\n"
        png += chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0))
        png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
        png += chunk(b"IEND", b"")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(png)


def rounded_rect_distance(px, py, x0, y0, x1, y1, r):
    """Signed distance from a point to a rounded rectangle (negative inside)."""
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    hx, hy = (x1 - x0) / 2 - r, (y1 - y0) / 2 - r
    qx, qy = abs(px - cx) - hx, abs(py - cy) - hy
    outside = math.hypot(max(qx, 0), max(qy, 0))
    return outside + min(max(qx, qy), 0) - r


def coverage(d):
    return max(0.0, min(1.0, 0.5 - d))


def smoothstep(e0, e1, x):
    t = max(0.0, min(1.0, (x - e0) / (e1 - e0)))
    return t * t * (3 - 2 * t)


def gaussian_blur(values, w, h, sigma):
    radius = max(1, int(math.ceil(sigma * 3)))
    kernel = [math.exp(-(i * i) / (2 * sigma * sigma)) for i in range(-radius, radius + 1)]
    total = sum(kernel)
    kernel = [k / total for k in kernel]

    def run(src, length, count, index):
        dst = [0.0] * len(src)
        for line in range(count):
            for i in range(length):
                acc = 0.0
                for k, weight in enumerate(kernel):
                    j = i + k - radius
                    if 0 <= j < length:
                        acc += src[index(line, j)] * weight
                dst[index(line, i)] = acc
        return dst

    rows = run(values, w, h, lambda line, i: line * w + i)
    return run(rows, h, w, lambda line, i: i * w + line)


# ---------------------------------------------------------------------------------------------
# Nine-patch shadows.


def shadow_image(margins, borders, radius):
    ml, mt, mr, mb = margins
    bl, br, bt, bb = borders
    w, h = bl + br + MIDDLE, bt + bb + MIDDLE
    # The element inside the image; the shadow falls a little to the bottom right, as the
    # larger right and bottom margins suggest, and fades out before the image edge.
    x0, y0, x1, y1 = ml, mt, w - mr, h - mb
    r = min(x1 - x0, y1 - y0) / 2 if radius is None else radius
    dx, dy = (mr - ml) / 2, (mb - mt) / 2
    reach = min(ml + mr, mt + mb) / 2
    sigma = max(0.6, reach / 2.6)
    mask = [
        coverage(rounded_rect_distance(x + 0.5, y + 0.5, x0 + dx, y0 + dy, x1 + dx, y1 + dy, r))
        for y in range(h)
        for x in range(w)
    ]
    mask = gaussian_blur(mask, w, h, sigma)
    # The tiled middle strips must repeat seamlessly: make them uniform.
    for y in range(h):
        for x in range(bl + 1, bl + MIDDLE):
            mask[y * w + x] = mask[y * w + bl]
    for x in range(w):
        for y in range(bt + 1, bt + MIDDLE):
            mask[y * w + x] = mask[bt * w + x]
    img = Image(w, h)
    for y in range(h):
        for x in range(w):
            img.over(x, y, 0, 0, 0, mask[y * w + x] * SHADOW_ALPHA)
    return img


# ---------------------------------------------------------------------------------------------
# Glossy capsules.


def lerp(a, b, t):
    return a + (b - a) * t


def mix(c0, c1, t):
    return tuple(lerp(a, b, t) / 255 for a, b in zip(c0, c1))


def capsule_image(top, middle, bottom):
    w, h = CAPSULE_SIZE
    x0, y0, x1, y1 = 4.0, 3.0, w - 4.0, h - 10.0
    r = (y1 - y0) / 2
    img = Image(w, h)

    # Soft drop shadow below the capsule.
    mask = [
        coverage(rounded_rect_distance(x + 0.5, y + 0.5, x0 + 2, y0 + 5, x1 - 2, y1 + 4, r - 1))
        for y in range(h)
        for x in range(w)
    ]
    mask = gaussian_blur(mask, w, h, 2.4)
    for y in range(h):
        for x in range(w):
            img.over(x, y, 0, 0, 0, mask[y * w + x] * 0.32)

    seam = (x0 + x1) / 2
    for y in range(h):
        for x in range(w):
            px, py = x + 0.5, y + 0.5
            d = rounded_rect_distance(px, py, x0, y0, x1, y1, r)
            a = coverage(d)
            if a <= 0:
                continue
            t = (py - y0) / (y1 - y0)
            colour = mix(top, middle, t / 0.5) if t < 0.5 else mix(middle, bottom, (t - 0.5) / 0.5)
            # Rounded ends are darker, as on a lit cylinder seen from the side.
            end = max(0.0, abs(px - (x0 + x1) / 2) - ((x1 - x0) / 2 - r)) / r
            shade = 1 - 0.35 * end**2
            # A darker rim and a faint seam between the two halves.
            shade *= 1 - 0.25 * smoothstep(-2.5, 0, d)
            shade *= 1 - 0.18 * max(0.0, 1 - abs(px - seam) / 1.2)
            img.over(x, y, *(c * shade for c in colour), a)

    # Specular highlight: a soft white band across the upper part.
    hx0, hy0, hx1, hy1 = x0 + r * 0.55, y0 + 3, x1 - r * 0.55, y0 + (y1 - y0) * 0.42
    for y in range(h):
        for x in range(w):
            px, py = x + 0.5, y + 0.5
            d = rounded_rect_distance(px, py, hx0, hy0, hx1, hy1, (hy1 - hy0) / 2)
            if d > 1.5:
                continue
            fade = 1 - (py - hy0) / (hy1 - hy0)
            a = (1 - smoothstep(-1.5, 1.5, d)) * (0.15 + 0.6 * max(0.0, min(1.0, fade)))
            img.over(x, y, 1, 1, 1, a)
    # A weak reflected light along the bottom.
    for y in range(h):
        for x in range(w):
            px, py = x + 0.5, y + 0.5
            d = rounded_rect_distance(px, py, x0 + r * 0.8, y1 - 7, x1 - r * 0.8, y1 - 4, 1.5)
            img.over(x, y, 1, 1, 1, (1 - smoothstep(-2.5, 2.5, d)) * 0.1)
    return img


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "app", "icons")
    count = 0
    for name, colours in sorted(CAPSULES.items()):
        capsule_image(*colours).write_png(os.path.join(out, name))
        count += 1
    for name, (margins, borders, radius) in sorted(SHADOWS.items()):
        shadow_image(margins, borders, radius).write_png(os.path.join(out, "ShadowItems", name))
        count += 1
    print("make_images: wrote %d files to %s" % (count, os.path.normpath(out)))


if __name__ == "__main__":
    main()
