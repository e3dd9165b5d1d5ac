#!/usr/bin/env python3
"""Draws the launcher's pictures and writes them into one folder:

    make_pictures.py OUTPUT_FOLDER

gamecfg.ico (icon 118), flag_*.bmp (bitmaps 103-107, 121, 124),
checkboxes.bmp (120), speaker.bmp and speaker_mask.bmp (122, 123),
banner.bmp and banner_mask.bmp (109, 117) and logo.bmp (bitmap 102 of
cfg_logo.dll). The output depends on nothing but these scripts.
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from raster import (Canvas, arc, bmp_bytes, coverage, ellipse, ico_bytes, linear, polygon,  # noqa: E402
                    radial, rect, ring, rounded_rect, stroke)
import flags  # noqa: E402
import lettering  # noqa: E402


# Check boxes ----------------------------------------------------------------

# The classic 3-D colours: shadow, dark shadow, light, highlight, face.
SHADOW, DARK_SHADOW, LIGHT, HIGHLIGHT, FACE = 0x808080, 0x000000, 0xC0C0C0, 0xFFFFFF, 0xC0C0C0
WINDOW = 0xFFFFFF
# Column x of the mark runs down rows MARK_TOP[x] .. + 2 (box coordinates).
MARK_TOP = [5, 6, 7, 6, 5, 4, 3]


def checkbox_strip():
    """Four 13 x 15 cells from the top: checked, unchecked, checked greyed,
    unchecked greyed; each a 13 x 13 sunken box one row down."""
    canvas = Canvas(13, 60, WINDOW)
    for cell, (checked, greyed) in enumerate([(True, False), (False, False), (True, True), (False, True)]):
        top = cell * 15 + 1

        def put(x, y, colour):
            canvas.set_pixel(x, top + y, colour)
        for i in range(13):
            put(i, 12, HIGHLIGHT)
            put(12, i, HIGHLIGHT)
        for i in range(12):
            put(i, 0, SHADOW)
            put(0, i, SHADOW)
        for i in range(1, 11):
            put(i, 1, DARK_SHADOW)
            put(1, i, DARK_SHADOW)
        for i in range(1, 12):
            put(i, 11, LIGHT)
            put(11, i, LIGHT)
        for y in range(2, 11):
            for x in range(2, 11):
                put(x, y, FACE if greyed else WINDOW)
        if checked:
            for i, y0 in enumerate(MARK_TOP):
                for y in range(y0, y0 + 3):
                    put(3 + i, y, SHADOW if greyed else 0x000000)
    return canvas


# Loudspeaker ---------------------------------------------------------------

def speaker():
    w, h = 150, 120
    c = Canvas(w, h, 0xDDE3EC)
    c.fill(rect(0, 0, w, h), radial(60, 45, 120, [(0, 0xF4F7FB), (1, 0xBAC4D2)]))
    # Sound waves to the right of the cabinet.
    for i, radius in enumerate((34, 47, 60)):
        points = arc(60, 60, radius, radius, -36 + i * 2, 36 - i * 2)
        shape = stroke(points, 6.5, cap="round")
        c.shadow(shape, 0x203050, 0.25, 1, 1.0, 1.5)
        c.fill(shape, linear(0, 20, 0, 100, [(0, 0x5AA0FF), (1, 0x1850B8)]), 1.0 - i * 0.22)
    # Cabinet.
    cabinet = rounded_rect(16, 7, 86, 113, 9)
    c.shadow(cabinet, 0x101828, 0.5, 3, 2, 3)
    c.fill(cabinet, linear(16, 0, 86, 0, [(0, 0x30343B), (0.5, 0x43474F), (1, 0x24272C)]))
    c.fill(rounded_rect(18, 9, 84, 111, 7.5), linear(0, 9, 0, 111, [(0, 0x3C4049), (1, 0x1A1C20)]))
    # Tweeter.
    tx, ty = 51, 31
    c.fill(ellipse(tx, ty, 15), linear(0, ty - 15, 0, ty + 15, [(0, 0x15171A), (1, 0x5A606A)]))
    c.fill(ellipse(tx, ty, 13), linear(0, ty - 13, 0, ty + 13, [(0, 0xA8AFB9), (1, 0x3A3F47)]))
    c.fill(ellipse(tx, ty, 10.5), 0x1C1E22)
    c.fill(ellipse(tx, ty, 8), radial(tx - 3, ty - 3, 10, [(0, 0xFFFFFF), (0.35, 0xC9CED6), (1, 0x4A505A)]))
    # Woofer: frame, rubber surround, cone, dust cap.
    wx, wy = 51, 77
    c.fill(ellipse(wx, wy, 31), linear(0, wy - 31, 0, wy + 31, [(0, 0x15171A), (1, 0x646A75)]))
    c.fill(ellipse(wx, wy, 29), linear(0, wy - 29, 0, wy + 29, [(0, 0xB5BCC6), (1, 0x40454D)]))
    c.fill(ellipse(wx, wy, 26.5), radial(wx, wy, 26.5, [(0, 0x101114), (0.82, 0x1A1C20), (0.92, 0x4B5058),
                                                       (1, 0x15171A)]))
    c.fill(ellipse(wx, wy, 21.5), radial(wx - 5, wy - 6, 28, [(0, 0x6E7684), (0.6, 0x3E4450), (1, 0x23262C)]))
    for k in range(12):
        # Faint ribs of the cone.
        a = math.radians(k * 30 + 15)
        c.fill(stroke([(wx + 10 * math.cos(a), wy + 10 * math.sin(a)),
                       (wx + 21 * math.cos(a), wy + 21 * math.sin(a))], 0.8), 0x000000, 0.18)
    c.shadow(ellipse(wx, wy, 9), 0x000000, 0.6, 2, 0.5, 1.5)
    c.fill(ellipse(wx, wy, 9), radial(wx - 3, wy - 3.5, 12, [(0, 0xE8ECF2), (0.4, 0x9AA2AE), (1, 0x30343B)]))
    # A gloss on the cabinet's top edge.
    c.fill(rounded_rect(20, 10, 82, 13, 1.5), 0xFFFFFF, 0.10)
    return c


def solid(width, height, colour):
    return Canvas(width, height, colour)


# Logos ------------------------------------------------------------------------

NAME = "OSTRELLE"
CHROME = [(0.0, 0xFFFFFF), (0.46, 0xC9D2DE), (0.50, 0x6C788A), (0.62, 0x98A4B4), (1.0, 0xF2F5FA)]


def draw_name(c, x, y, cap, glow=0xE0401A):
    """The name in chrome with a dark rim and a warm glow behind it."""
    band = (0, y - cap * 0.08, c.width, y + cap * 1.08)
    outline = lettering.text_shape(NAME, x, y, cap, grow=5.0)
    c.shadow(outline, glow, 0.55, max(1, cap / 14.0), 0, 0)
    c.shadow(outline, 0x000000, 0.7, 1, cap * 0.03, cap * 0.05)
    c.fill(outline, 0x0A0D14, clip=band)
    c.fill(lettering.text_shape(NAME, x, y, cap), linear(0, y, 0, y + cap, CHROME),
           clip=(0, y, c.width, y + cap))
    return outline, band


def logo():
    w, h = 323, 78
    c = Canvas(w, h, 0x000000)
    c.fill(rect(0, 0, w, h), linear(0, 0, 0, h, [(0, 0x1E3566), (0.55, 0x0C1730), (1, 0x04070F)]))
    # Speed streaks behind the name.
    for i, (y, length, alpha) in enumerate([(14, 120, 0.16), (22, 190, 0.10), (50, 150, 0.12), (58, 90, 0.2)]):
        x0 = 4 + i * 6
        c.fill(polygon([(x0 + 6, y), (x0 + length + 6, y), (x0 + length, y + 2.2), (x0, y + 2.2)]),
               linear(x0, 0, x0 + length, 0, [(0, 0x8FB8FF), (1, 0x1E3566)]), alpha)
    cap = 37.0
    tw = lettering.text_width(NAME) * cap / 100.0
    x, y = (w - tw) / 2.0, 12.0
    draw_name(c, x, y, cap)
    # A red-to-amber swoosh under the name, thinning to the right.
    sy = 61.0
    c.fill(polygon([(x + 6, sy), (x + tw + 4, sy - 1.0), (x + tw - 2, sy + 2.0), (x + 2, sy + 5.0)]),
           linear(x, 0, x + tw, 0, [(0, 0xD0201A), (0.6, 0xFF7A1A), (1, 0xFFD040)]))
    c.fill(polygon([(x + 14, sy + 7.0), (x + tw * 0.7, sy + 6.2), (x + tw * 0.7 - 2, sy + 7.4), (x + 12, sy + 8.4)]),
           0xFFB040, 0.55)
    return c


def banner():
    """The second, wide logo (343 x 48) and its 8-bit mask: black where
    the name shows, white where the background shows through."""
    w, h = 343, 48
    c = Canvas(w, h, 0x000000)
    cap = 34.0
    tw = lettering.text_width(NAME) * cap / 100.0
    x, y = (w - tw) / 2.0, (h - cap) / 2.0
    c.fill(rect(0, 0, w, h), 0x000000)
    outline, band = draw_name(c, x, y, cap, glow=0x000000)
    # Only black and white: the masked draw combines the mask bit by bit,
    # so a grey would mix the bits of picture and background, not blend.
    rows = coverage(outline, w, h, clip=band)
    mask = [[255] * w for _ in range(h)]
    for yy, row in rows.items():
        for xx in range(w):
            if row[xx] >= 0.5:
                mask[yy][xx] = 0
    return c, mask


# Icon ------------------------------------------------------------------------

def steering_wheel(size):
    c = Canvas(size, size, 0x000000, alpha=0.0)
    s = size / 32.0
    cx = cy = size / 2.0

    def p(x, y):
        return (cx + x * s, cy + y * s)
    rim = ring(cx, cy, 15.2 * s, 11.0 * s)
    c.fill(rim, linear(0, 0, 0, size, [(0, 0x5B616B), (0.5, 0x2A2D33), (1, 0x101114)]))
    c.fill(ring(cx, cy, 14.4 * s, 12.4 * s), linear(0, 0, 0, size, [(0, 0x9098A4), (1, 0x2A2D33)]), 0.5)
    # Spokes left, right and down, and the hub.
    spokes = [stroke([p(-12, 1), p(-3, 1.5)], 4.2 * s), stroke([p(12, 1), p(3, 1.5)], 4.2 * s),
              stroke([p(0, 4), p(0, 12)], 4.6 * s)]
    for shape in spokes:
        c.fill(shape, linear(0, cy - 2 * s, 0, cy + 12 * s, [(0, 0x6A717C), (1, 0x2A2D33)]))
    c.fill(ellipse(cx, cy + 1.5 * s, 5.2 * s), radial(cx - 1.5 * s, cy, 6.5 * s,
                                                      [(0, 0xE8ECF2), (0.5, 0x8F97A3), (1, 0x3A3F47)]))
    c.fill(ellipse(cx, cy + 1.5 * s, 2.4 * s), 0xD8201A)
    # The centre mark at the top of the rim.
    top = polygon([p(-2.0, -15.2), p(2.0, -15.2), p(2.0, -10.8), p(-2.0, -10.8)])
    c.fill(top, 0xE8321E, clip=(0, 0, size, size))
    return c


def write(folder, name, data):
    path = os.path.join(folder, name)
    with open(path + ".tmp", "wb") as out:
        out.write(data)
    os.replace(path + ".tmp", path)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_pictures.py OUTPUT_FOLDER")
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    for name, draw in flags.FLAGS.items():
        bits = 32 if name == "flag_portugal" else 24
        write(folder, name + ".bmp", bmp_bytes(draw().bytes_rgb(), bits))
    write(folder, "checkboxes.bmp", bmp_bytes(checkbox_strip().bytes_rgb()))
    write(folder, "speaker.bmp", bmp_bytes(speaker().bytes_rgb()))
    write(folder, "speaker_mask.bmp", bmp_bytes(solid(150, 120, 0x000000).bytes_rgb()))
    picture, mask = banner()
    write(folder, "banner.bmp", bmp_bytes(picture.bytes_rgb()))
    write(folder, "banner_mask.bmp", bmp_bytes(mask, 8))
    write(folder, "logo.bmp", bmp_bytes(logo().bytes_rgb()))
    write(folder, "gamecfg.ico", ico_bytes([steering_wheel(32), steering_wheel(16)]))


if __name__ == "__main__":
    main()
