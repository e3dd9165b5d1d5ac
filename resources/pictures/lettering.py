"""The game's name in a square-shouldered, slanted sans, built from pen
strokes along centre lines.

Glyph units: cap height 100 (y 0 at the top), stroke STROKE wide. Each
glyph is a list of (points, closed) centre lines and its advance.
"""

import math

from raster import arc, place, stroke

STROKE = 21.0
H = STROKE / 2.0          # centre lines sit half a stroke inside the box
GAP = 11.0                # space between glyphs
SLANT = 0.21              # x shift per unit of height (about 12 degrees)


def corner_path(points, radius):
    """A polyline through the points with every inner corner rounded."""
    out = [points[0]]
    for i in range(1, len(points) - 1):
        (x0, y0), (x1, y1), (x2, y2) = points[i - 1], points[i], points[i + 1]
        a = unit(x0 - x1, y0 - y1)
        b = unit(x2 - x1, y2 - y1)
        start = (x1 + a[0] * radius, y1 + a[1] * radius)
        end = (x1 + b[0] * radius, y1 + b[1] * radius)
        # Quarter circles only: the corners of these letters are square.
        centre = (x1 + (a[0] + b[0]) * radius, y1 + (a[1] + b[1]) * radius)
        out += quarter(centre, start, end, radius)
    out.append(points[-1])
    return out


def unit(dx, dy):
    length = (dx * dx + dy * dy) ** 0.5
    return (dx / length, dy / length)


def quarter(centre, start, end, radius):
    a0 = math.degrees(math.atan2(start[1] - centre[1], start[0] - centre[0]))
    a1 = math.degrees(math.atan2(end[1] - centre[1], end[0] - centre[0]))
    while a1 - a0 > 180:
        a1 -= 360
    while a0 - a1 > 180:
        a1 += 360
    return arc(centre[0], centre[1], radius, radius, a0, a1, 12)


def glyph_o(r):
    w = 98.0
    path = corner_path([(w / 2, H), (w - H, H), (w - H, 100 - H), (H, 100 - H), (H, H), (w / 2, H)], r)
    return [(path[:-1], True)], w


def glyph_s(r):
    w = 90.0
    mid = 50.0
    path = corner_path([(w, H), (H, H), (H, mid), (w - H, mid), (w - H, 100 - H), (0, 100 - H)], min(r * 0.8, (mid - H) / 2 - 0.01))
    return [(path, False)], w


def glyph_t(r):
    w = 86.0
    return [([(0, H), (w, H)], False), ([(w / 2, H), (w / 2, 100)], False)], w


def glyph_r(r):
    w = 92.0
    bowl = 56.0
    stem = [(H, 0), (H, 100)]
    path = corner_path([(H, H), (w - H, H), (w - H, bowl), (H, bowl)], r * 0.75)
    leg = [(w - 2 * H - 8, bowl), (w - H + 2, 100 + 6)]
    return [(stem, False), (path, False), (leg, False)], w


def glyph_e(r):
    w = 80.0
    return [([(H, 0), (H, 100)], False), ([(H, H), (w, H)], False),
            ([(H, 50), (w - 6, 50)], False), ([(H, 100 - H), (w, 100 - H)], False)], w


def glyph_l(r):
    w = 74.0
    return [([(H, 0), (H, 100)], False), ([(H, 100 - H), (w, 100 - H)], False)], w


GLYPHS = {"O": glyph_o, "S": glyph_s, "T": glyph_t, "R": glyph_r, "E": glyph_e, "L": glyph_l}


def text_width(text, radius=26.0):
    total = 0.0
    for i, ch in enumerate(text):
        total += GLYPHS[ch](radius)[1] + (GAP if i + 1 < len(text) else 0)
    return total + SLANT * 100


def text_shape(text, x, y, cap_height, grow=0.0, radius=26.0):
    """Contours of the text with its top-left at (x, y) in pixels; grow
    widens every stroke (in glyph units) to make an outline. Clip the
    result to the cap band (y - grow .. y + cap + grow) for flat ends."""
    scale = cap_height / 100.0
    contours = []
    pen = SLANT * 100
    for ch in text:
        strokes, advance = GLYPHS[ch](radius)
        for points, closed in strokes:
            moved = [(px + pen, py) for px, py in points]
            contours += stroke(moved, STROKE + 2 * grow, closed, cap="square" if grow else "butt")
        pen += advance + GAP
    return place(contours, scale, x, y, SLANT, 0.0)
