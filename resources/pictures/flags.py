"""The language flags: each drawn in its own proportions, centred on a
150 x 120 picture with a soft shadow, as the Language Selection page shows
it."""

import math

from raster import Canvas, arc, coverage, ellipse, mix, orient, polygon, rect, ring, rounded_rect, star

WIDTH, HEIGHT = 150, 120
# A light card behind the flag, close to the face colour of current desktops.
BACKGROUND = 0xF0F0F0


class Flag:
    """Maps flag units (0..w, 0..h) onto the picture's pixel rectangle."""

    def __init__(self, units_w, units_h, pixels_w, pixels_h):
        self.canvas = Canvas(WIDTH, HEIGHT, BACKGROUND)
        self.x0 = (WIDTH - pixels_w) // 2
        self.y0 = (HEIGHT - pixels_h) // 2
        self.pw, self.ph = pixels_w, pixels_h
        self.sx = pixels_w / float(units_w)
        self.sy = pixels_h / float(units_h)
        self.clip = (self.x0, self.y0, self.x0 + pixels_w, self.y0 + pixels_h)
        outline = rect(self.x0, self.y0, self.x0 + pixels_w, self.y0 + pixels_h)
        self.canvas.shadow(outline, 0x000000, 0.45, 2, 1.5, 2.0)

    def point(self, x, y):
        return (self.x0 + x * self.sx, self.y0 + y * self.sy)

    def shape(self, contours):
        return [[self.point(x, y) for x, y in c] for c in contours]

    def fill(self, contours, colour, clip=None):
        self.canvas.fill(self.shape(contours), colour, clip=self.clip if clip is None else clip)

    def box(self, x0, y0, x1, y1, colour):
        self.fill(rect(x0, y0, x1, y1), colour)

    def finish(self):
        """A faint sheen and a hairline edge, as printed cloth on a card."""
        c = self.canvas
        x0, y0, x1, y1 = self.clip

        def sheen(x, y):
            t = (x - x0) / float(self.pw)
            return 1.0 + 0.04 * math.cos(t * math.pi * 2.2 + 0.6) - 0.03 * (y - y0) / self.ph

        c.shade(coverage(rect(x0, y0, x1, y1), WIDTH, HEIGHT), sheen)
        edge = rect(x0, y0, x1, y1) + [orient(rect(x0 + 1, y0 + 1, x1 - 1, y1 - 1)[0], False)]
        c.fill(edge, 0x000000, 0.22)
        return c


def tricolour_vertical(colours):
    f = Flag(3, 2, 138, 92)
    for i, colour in enumerate(colours):
        f.box(i, 0, i + 1, 2, colour)
    return f.finish()


def france():
    return tricolour_vertical([0x0055A4, 0xFFFFFF, 0xEF4135])


def italy():
    return tricolour_vertical([0x009246, 0xF4F5F0, 0xCE2B37])


def germany():
    f = Flag(5, 3, 140, 84)
    for i, colour in enumerate([0x000000, 0xDD0000, 0xFFCE00]):
        f.box(0, i, 5, i + 1, colour)
    return f.finish()


def united_kingdom():
    f = Flag(60, 30, 140, 70)
    blue, red, white = 0x012169, 0xC8102E, 0xFFFFFF
    f.box(0, 0, 60, 30, blue)
    # Saltire directions and their unit normals in flag units.
    length = math.hypot(60, 30)
    diagonals = [((0, 0), (60, 30)), ((0, 30), (60, 0))]

    def band(p0, p1, near, far):
        """The part of the strip between offsets near and far (units
        across the diagonal, positive to the left of p0 -> p1)."""
        (ax, ay), (bx, by) = p0, p1
        dx, dy = (bx - ax) / length, (by - ay) / length
        nx, ny = -dy, dx
        ext = 10.0
        a0 = (ax - dx * ext, ay - dy * ext)
        b0 = (bx + dx * ext, by + dy * ext)
        return polygon([(a0[0] + nx * near, a0[1] + ny * near), (b0[0] + nx * near, b0[1] + ny * near),
                        (b0[0] + nx * far, b0[1] + ny * far), (a0[0] + nx * far, a0[1] + ny * far)])

    for p0, p1 in diagonals:
        f.fill(band(p0, p1, -3, 3), white)
    # Counterchanged red: in each quarter the narrow red lies on the side
    # that turns with the flag's half-turn symmetry; the broad white is
    # uppermost next to the hoist.
    quarters = [
        ((0, 0, 30, 15), diagonals[0], 0, 2),      # hoist, top: red below the line
        ((30, 15, 60, 30), diagonals[0], -2, 0),   # fly, bottom: red above
        ((0, 15, 30, 30), diagonals[1], 0, 2),     # hoist, bottom: red below
        ((30, 0, 60, 15), diagonals[1], -2, 0),    # fly, top: red above
    ]
    for (qx0, qy0, qx1, qy1), (p0, p1), near, far in quarters:
        a = f.point(qx0, qy0)
        b = f.point(qx1, qy1)
        f.fill(band(p0, p1, near, far), red, clip=(a[0], a[1], b[0], b[1]))
    f.box(25, 0, 35, 30, white)
    f.box(0, 10, 60, 20, white)
    f.box(27, 0, 33, 30, red)
    f.box(0, 12, 60, 18, red)
    return f.finish()


def united_states():
    f = Flag(1.9, 1.0, 140, 74)
    red, white, blue = 0xB22234, 0xFFFFFF, 0x3C3B6E
    for i in range(13):
        f.box(0, i / 13.0, 1.9, (i + 1) / 13.0, red if i % 2 == 0 else white)
    f.box(0, 0, 0.76, 7 / 13.0, blue)
    radius = 0.0616 / 2 * 1.15
    for row in range(9):
        count = 6 if row % 2 == 0 else 5
        for col in range(count):
            x = 0.063 + (2 * col + (0 if row % 2 == 0 else 1)) * 0.063
            y = 0.054 + row * 0.054
            # Stars are drawn in pixels so that they stay round.
            cx, cy = f.point(x, y)
            f.canvas.fill(star(cx, cy, radius * f.sy * 1.05), white, clip=f.clip)
    return f.finish()


def spain():
    f = Flag(3, 2, 138, 92)
    red, yellow = 0xC60B1E, 0xFFC400
    f.box(0, 0, 3, 0.5, red)
    f.box(0, 0.5, 3, 1.5, yellow)
    f.box(0, 1.5, 3, 2, red)
    c = f.canvas
    # The arms, simplified: crowned quartered shield between two pillars,
    # centred half the hoist's height in from the hoist.
    cx, cy = f.point(1.0, 1.02)
    s = f.sy * 2 / 92.0   # pixels per pixel of a 92-high flag
    dark = 0x6B3A10
    gold = 0xE8B020

    def px(dx, dy):
        return (cx + dx * s, cy + dy * s)

    # Pillars with their red scrolls.
    for side in (-1, 1):
        x = 12.5 * side
        c.fill(rect(*px(x - 2.6, -10), *px(x + 2.6, 13)), dark)
        c.fill(rect(*px(x - 1.9, -9.3), *px(x + 1.9, 12.3)), mix(0xFFFFFF, 0xB8B8C8, 0.3))
        c.fill(rect(*px(x - 3.4, 12), *px(x + 3.4, 14.6)), dark)
        c.fill(rect(*px(x - 2.7, 12.6), *px(x + 2.7, 14)), gold)
        c.fill(rect(*px(x - 3.2, -12.5), *px(x + 3.2, -9.6)), dark)
        c.fill(rect(*px(x - 2.5, -12), *px(x + 2.5, -10.1)), gold)
        c.fill(polygon([px(x - 3.6, 1), px(x + 3.6, -1.0), px(x + 3.6, 2.2), px(x - 3.6, 4.2)]), 0xB0101C)
    # Crown.
    crown = polygon([px(-7.5, -11), px(-8.5, -16.5), px(-4.5, -14.5), px(0, -18.5),
                     px(4.5, -14.5), px(8.5, -16.5), px(7.5, -11)])
    c.fill([[(x, y) for x, y in crown[0]]], dark)
    c.fill(polygon([px(-6.6, -11.7), px(-7.3, -15.3), px(-4.2, -13.6), px(0, -17.3),
                    px(4.2, -13.6), px(7.3, -15.3), px(6.6, -11.7)]), gold)
    c.fill(rect(*px(-5, -14.2), *px(5, -12.2)), 0xB0101C)
    # Shield: square top, round bottom.
    def shield(inset):
        top = -10.5 + inset
        half = 9.0 - inset
        bottom_c = 5.0
        points = [px(-half, top), px(half, top)]
        points += [px(x, y) for x, y in arc(0, bottom_c, half, 9.5 - inset, 0, 180)]
        return polygon(points)
    c.fill(shield(0), dark)
    inner = shield(0.8)
    quarters = [((-9, -11, 0, 2), 0xC8102E), ((0, -11, 9, 2), 0xF2F2F2),
                ((-9, 2, 0, 16), 0xF2C200), ((0, 2, 9, 16), 0xC8102E)]
    for (qx0, qy0, qx1, qy1), colour in quarters:
        a, b = px(qx0, qy0), px(qx1, qy1)
        c.fill(inner, colour, clip=(a[0], a[1], b[0], b[1]))
    # Castle, lion, pales and chains, at the size of a few pixels.
    c.fill(rect(*px(-6.5, -6), *px(-2.5, -1.5)), gold)
    c.fill(rect(*px(-7, -8), *px(-2, -6.2)), gold)
    c.fill(ellipse(*px(4.5, -4.5), 2.2 * s, 2.6 * s), 0x7A2D8C)
    for i in range(4):
        x = -8 + i * 2.1
        c.fill(rect(*px(x + 0.9, 2.2), *px(x + 1.9, 13)), 0xC8102E, clip=(0, 0, px(0, 0)[0], HEIGHT))
    c.fill(rect(*px(2, 5), *px(7, 9)), gold)
    c.fill(rect(*px(3, 6), *px(6, 8)), 0xC8102E)
    c.fill(ellipse(*px(0, 12.5), 2.0 * s), 0x2E8B3A)
    c.fill(ellipse(*px(0, 2), 2.4 * s, 2.9 * s), 0xE0A800)
    c.fill(ellipse(*px(0, 2), 1.7 * s, 2.2 * s), 0x2040A0)
    return f.finish()


def portugal():
    f = Flag(5, 3.333333, 138, 92)
    green, red = 0x046A38, 0xDA291C
    f.box(0, 0, 2, 3.333333, green)
    f.box(2, 0, 5, 3.333333, red)
    c = f.canvas
    cx, cy = f.point(2, 1.666667)
    r = f.ph / 4.0      # the sphere is half the flag's height across
    yellow, dark = 0xFFE000, 0x7A5200
    # Armillary sphere: outer circle, bands of the equator, ecliptic and
    # a meridian, drawn as gold rings with a dark line each side.
    c.fill(ring(cx, cy, r + 0.6, r - 3.4), dark)
    c.fill(ring(cx, cy, r, r - 2.8), yellow)
    for rx, ry, angle in ((r - 2, r * 0.36, 0), (r - 2, r * 0.30, -28), (r * 0.30, r - 2, 0)):
        a = math.radians(angle)

        def rotate(x, y, a=a):
            return (cx + x * math.cos(a) - y * math.sin(a), cy + x * math.sin(a) + y * math.cos(a))
        outer = [rotate(x, y) for x, y in arc(0, 0, rx + 1.4, ry + 1.4, 0, 360)[:-1]]
        inner = [rotate(x, y) for x, y in arc(0, 0, max(rx - 1.4, 0.5), max(ry - 1.4, 0.5), 0, 360)[:-1]]
        c.fill([orient(outer), orient(inner, False)], dark)
        outer = [rotate(x, y) for x, y in arc(0, 0, rx + 0.7, ry + 0.7, 0, 360)[:-1]]
        inner = [rotate(x, y) for x, y in arc(0, 0, max(rx - 0.7, 0.5), max(ry - 0.7, 0.5), 0, 360)[:-1]]
        c.fill([orient(outer), orient(inner, False)], yellow)
    # The shield: red with seven gold castles, white inside with five blue
    # escutcheons in a cross.
    w, top, straight = 10.5, -12.0, 2.0

    def shield(inset):
        half = w - inset
        points = [(cx - half, cy + top + inset), (cx + half, cy + top + inset)]
        points += [(cx + x, cy + y) for x, y in arc(0, straight, half, 10.0 - inset, 0, 180)]
        return polygon(points)
    c.fill(shield(-0.6), 0x400000)
    c.fill(shield(0), red)
    for x, y in ((-7.8, -9.5), (0, -9.8), (7.8, -9.5), (-8.1, -1.5), (8.1, -1.5), (-5.5, 6.8), (5.5, 6.8)):
        c.fill(rect(cx + x - 1.1, cy + y - 1.0, cx + x + 1.1, cy + y + 1.2), yellow)
    c.fill(shield(3.0), 0xFFFFFF)
    for x, y in ((0, -6), (-4, -1), (0, -1), (4, -1), (0, 4)):
        c.fill(rounded_rect(cx + x - 1.5, cy + y - 1.9, cx + x + 1.5, cy + y + 2.0, 0.9), 0x0038A8)
    return f.finish()


FLAGS = {
    "flag_spain": spain,
    "flag_france": france,
    "flag_germany": germany,
    "flag_italy": italy,
    "flag_united_kingdom": united_kingdom,
    "flag_portugal": portugal,
    "flag_united_states": united_states,
}
