"""A small anti-aliased vector rasteriser and BMP/ICO writers.

Standard library only, deterministic: the same script gives the same bytes.
Shapes are lists of contours (lists of (x, y) points in pixel coordinates,
y down). Solid contours run one way and holes the other (see orient); a
fill takes the union of its contours with the non-zero rule, so a letter
made of several overlapping strokes is blended once.

Coverage is exact across each sub-scanline and sampled SUBROWS times down
each pixel row.
"""

import math
import struct

SUBROWS = 8


def signed_area(contour):
    area = 0.0
    n = len(contour)
    for i in range(n):
        x0, y0 = contour[i]
        x1, y1 = contour[(i + 1) % n]
        area += x0 * y1 - x1 * y0
    return area / 2.0


def orient(contour, positive=True):
    """The contour running the solid way (positive) or the hole way."""
    if (signed_area(contour) >= 0) != positive:
        return list(reversed(contour))
    return list(contour)


def coverage(contours, width, height, clip=None, rule="nonzero"):
    """Per-pixel coverage 0..1 of the shape, as {row: [floats]}."""
    cx0, cy0, cx1, cy1 = clip if clip else (0.0, 0.0, float(width), float(height))
    cx0, cy0 = max(cx0, 0.0), max(cy0, 0.0)
    cx1, cy1 = min(cx1, float(width)), min(cy1, float(height))
    crossings = {}
    for contour in contours:
        n = len(contour)
        for i in range(n):
            x0, y0 = contour[i]
            x1, y1 = contour[(i + 1) % n]
            if y0 == y1:
                continue
            direction = 1 if y1 > y0 else -1
            if y0 > y1:
                x0, y0, x1, y1 = x1, y1, x0, y0
            # Sub-scanlines s sample y = (s + 0.5) / SUBROWS.
            s0 = max(int(math.ceil(y0 * SUBROWS - 0.5)), int(cy0 * SUBROWS))
            s1 = min(int(math.ceil(y1 * SUBROWS - 0.5)), int(math.ceil(cy1 * SUBROWS)))
            if s0 >= s1:
                continue
            slope = (x1 - x0) / (y1 - y0)
            for s in range(s0, s1):
                y = (s + 0.5) / SUBROWS
                if y < cy0 or y >= cy1:
                    continue
                crossings.setdefault(s, []).append((x0 + (y - y0) * slope, direction))
    rows = {}
    weight = 1.0 / SUBROWS
    for s, points in crossings.items():
        points.sort()
        row = rows.get(s // SUBROWS)
        if row is None:
            row = rows[s // SUBROWS] = [0.0] * width
        winding = 0
        start = None
        for x, direction in points:
            before = winding
            winding += direction
            inside_before = (before != 0) if rule == "nonzero" else (before % 2 == 1)
            inside_after = (winding != 0) if rule == "nonzero" else (winding % 2 == 1)
            if not inside_before and inside_after:
                start = x
            elif inside_before and not inside_after:
                add_span(row, max(start, cx0), min(x, cx1), weight)
    for row in rows.values():
        for i in range(width):
            if row[i] > 1.0:
                row[i] = 1.0
    return rows


def add_span(row, a, b, weight):
    if b <= a:
        return
    ia = int(math.floor(a))
    ib = int(math.floor(b))
    if ia == ib:
        row[ia] += (b - a) * weight
        return
    row[ia] += (ia + 1 - a) * weight
    for i in range(ia + 1, ib):
        row[i] += weight
    if ib < len(row):
        row[ib] += (b - ib) * weight


class Canvas:
    """RGBA pixels, channels 0..1, straight (not premultiplied) alpha."""

    def __init__(self, width, height, color=(0, 0, 0), alpha=1.0):
        self.width = width
        self.height = height
        r, g, b = rgb(color)
        self.pixels = [[r, g, b, alpha] for _ in range(width * height)]

    def blend(self, x, y, color, amount):
        if amount <= 0.0:
            return
        p = self.pixels[y * self.width + x]
        if amount >= 1.0:
            p[0], p[1], p[2], p[3] = color[0], color[1], color[2], 1.0
            return
        da = p[3]
        out_a = amount + da * (1.0 - amount)
        if out_a <= 0.0:
            return
        k = da * (1.0 - amount)
        for c in range(3):
            p[c] = (color[c] * amount + p[c] * k) / out_a
        p[3] = out_a

    def fill(self, contours, paint, opacity=1.0, clip=None, rule="nonzero"):
        """Paints the shape with a colour or a function (x, y) -> colour."""
        self.apply(coverage(contours, self.width, self.height, clip, rule), paint, opacity)

    def apply(self, rows, paint, opacity=1.0):
        solid = None if callable(paint) else rgb(paint)
        for y, row in rows.items():
            for x in range(self.width):
                amount = row[x] * opacity
                if amount > 0.0:
                    color = solid if solid else rgb(paint(x + 0.5, y + 0.5))
                    self.blend(x, y, color, amount)

    def shadow(self, contours, color, opacity, radius, dx=0.0, dy=0.0):
        """A soft shadow of the shape, moved by (dx, dy) and blurred."""
        moved = [[(x + dx, y + dy) for x, y in c] for c in contours]
        rows = coverage(moved, self.width, self.height)
        mask = [0.0] * (self.width * self.height)
        for y, row in rows.items():
            mask[y * self.width:(y + 1) * self.width] = row
        for _ in range(2):
            mask = box_blur(mask, self.width, self.height, radius)
        out = {}
        for y in range(self.height):
            out[y] = mask[y * self.width:(y + 1) * self.width]
        self.apply(out, color, opacity)

    def shade(self, rows, function):
        """Multiplies the colour where rows cover by function(x, y)."""
        for y, row in rows.items():
            for x in range(self.width):
                if row[x] > 0.0:
                    k = 1.0 + (function(x + 0.5, y + 0.5) - 1.0) * row[x]
                    p = self.pixels[y * self.width + x]
                    for c in range(3):
                        p[c] = min(1.0, max(0.0, p[c] * k))

    def set_pixel(self, x, y, color):
        r, g, b = rgb(color)
        self.pixels[y * self.width + x] = [r, g, b, 1.0]

    def draw(self, other, x0, y0):
        """Composites another canvas with its alpha at (x0, y0)."""
        for y in range(other.height):
            for x in range(other.width):
                p = other.pixels[y * other.width + x]
                tx, ty = x + x0, y + y0
                if 0 <= tx < self.width and 0 <= ty < self.height:
                    self.blend(tx, ty, p[:3], p[3])

    def bytes_rgb(self):
        """Rows top-down of (r, g, b) 0..255."""
        out = []
        for y in range(self.height):
            row = []
            for x in range(self.width):
                p = self.pixels[y * self.width + x]
                row.append(tuple(to_byte(p[c]) for c in range(3)))
            out.append(row)
        return out

    def alpha_bytes(self):
        return [[to_byte(self.pixels[y * self.width + x][3]) for x in range(self.width)]
                for y in range(self.height)]


def box_blur(values, width, height, radius):
    r = max(1, int(round(radius)))
    out = [0.0] * len(values)
    span = 2 * r + 1
    for y in range(height):
        base = y * width
        total = 0.0
        for x in range(-r, r + 1):
            total += values[base + min(max(x, 0), width - 1)]
        for x in range(width):
            out[base + x] = total / span
            total += values[base + min(x + r + 1, width - 1)] - values[base + max(x - r, 0)]
    result = [0.0] * len(values)
    for x in range(width):
        total = 0.0
        for y in range(-r, r + 1):
            total += out[min(max(y, 0), height - 1) * width + x]
        for y in range(height):
            result[y * width + x] = total / span
            total += out[min(y + r + 1, height - 1) * width + x] - out[max(y - r, 0) * width + x]
    return result


def to_byte(value):
    return max(0, min(255, int(round(value * 255.0))))


def rgb(color):
    """A colour as floats 0..1 from 0xRRGGBB, (r, g, b) bytes or floats."""
    if isinstance(color, int):
        return ((color >> 16 & 255) / 255.0, (color >> 8 & 255) / 255.0, (color & 255) / 255.0)
    if any(isinstance(c, int) for c in color) and max(color) > 1:
        return tuple(c / 255.0 for c in color)
    return tuple(float(c) for c in color)


def mix(a, b, t):
    a, b = rgb(a), rgb(b)
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def gradient(stops, t):
    """Colour at t of a list of (position, colour) stops."""
    t = min(max(t, stops[0][0]), stops[-1][0])
    for (p0, c0), (p1, c1) in zip(stops, stops[1:]):
        if t <= p1:
            return mix(c0, c1, 0.0 if p1 == p0 else (t - p0) / (p1 - p0))
    return rgb(stops[-1][1])


def linear(x0, y0, x1, y1, stops):
    dx, dy = x1 - x0, y1 - y0
    length2 = dx * dx + dy * dy
    return lambda x, y: gradient(stops, ((x - x0) * dx + (y - y0) * dy) / length2)


def radial(cx, cy, radius, stops):
    return lambda x, y: gradient(stops, math.hypot(x - cx, y - cy) / radius)


# Shapes ------------------------------------------------------------------

def rect(x0, y0, x1, y1):
    return [orient([(x0, y0), (x1, y0), (x1, y1), (x0, y1)])]


def arc(cx, cy, rx, ry, a0, a1, steps=None):
    """Points of an elliptic arc from angle a0 to a1 (degrees, y down)."""
    if steps is None:
        steps = max(4, int(abs(a1 - a0) / 360.0 * max(24, 2.0 * math.pi * max(rx, ry) / 0.7)))
    points = []
    for i in range(steps + 1):
        a = math.radians(a0 + (a1 - a0) * i / steps)
        points.append((cx + rx * math.cos(a), cy + ry * math.sin(a)))
    return points


def ellipse(cx, cy, rx, ry=None):
    ry = rx if ry is None else ry
    return [orient(arc(cx, cy, rx, ry, 0, 360)[:-1])]


def ring(cx, cy, r_out, r_in, ry_out=None, ry_in=None):
    outer = arc(cx, cy, r_out, ry_out or r_out, 0, 360)[:-1]
    inner = arc(cx, cy, r_in, ry_in or r_in, 0, 360)[:-1]
    return [orient(outer), orient(inner, False)]


def rounded_rect_path(x0, y0, x1, y1, r):
    r = min(r, (x1 - x0) / 2.0, (y1 - y0) / 2.0)
    points = []
    points += arc(x1 - r, y0 + r, r, r, -90, 0)
    points += arc(x1 - r, y1 - r, r, r, 0, 90)
    points += arc(x0 + r, y1 - r, r, r, 90, 180)
    points += arc(x0 + r, y0 + r, r, r, 180, 270)
    return points


def rounded_rect(x0, y0, x1, y1, r):
    return [orient(rounded_rect_path(x0, y0, x1, y1, r))]


def polygon(points):
    return [orient(list(points))]


def star(cx, cy, outer, inner=None, points=5, rotation=-90.0):
    inner = outer * 0.381966 if inner is None else inner
    result = []
    for i in range(points * 2):
        a = math.radians(rotation + i * 180.0 / points)
        r = outer if i % 2 == 0 else inner
        result.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return [orient(result)]


def stroke(points, width, closed=False, cap="butt"):
    """The outline of a polyline drawn with a pen of the given width.

    Joins are mitred (the paths here are smooth or have right angles);
    caps are butt, square or round. A closed path gives an outer contour
    and a hole."""
    pts = dedupe(points, closed)
    n = len(pts)
    half = width / 2.0
    normals = []
    segments = n if closed else n - 1
    for i in range(segments):
        x0, y0 = pts[i]
        x1, y1 = pts[(i + 1) % n]
        length = math.hypot(x1 - x0, y1 - y0)
        normals.append(((y0 - y1) / length, (x1 - x0) / length))
    left, right = [], []
    for i in range(n):
        if closed:
            na, nb = normals[i - 1], normals[i % segments]
        else:
            na = normals[max(i - 1, 0)]
            nb = normals[min(i, segments - 1)]
        mx, my = na[0] + nb[0], na[1] + nb[1]
        m = math.hypot(mx, my)
        if m < 1e-9:
            mx, my, scale = nb[0], nb[1], 1.0
        else:
            mx, my = mx / m, my / m
            cos_half = mx * nb[0] + my * nb[1]
            scale = 1.0 / max(cos_half, 0.25)
        x, y = pts[i]
        left.append((x + mx * half * scale, y + my * half * scale))
        right.append((x - mx * half * scale, y - my * half * scale))
    if closed:
        a, b = left, right
        if abs(signed_area(a)) < abs(signed_area(b)):
            a, b = b, a
        return [orient(a), orient(b, False)]
    if cap == "square":
        left, right = extend_ends(left, right, normals, half)
    outline = left + list(reversed(right))
    if cap == "round":
        (x0, y0), (x1, y1) = pts[0], pts[-1]
        a_end = math.degrees(math.atan2(normals[-1][1], normals[-1][0]))
        a_start = math.degrees(math.atan2(normals[0][1], normals[0][0]))
        outline = (left + arc(x1, y1, half, half, a_end, a_end - 180)[1:-1]
                   + list(reversed(right)) + arc(x0, y0, half, half, a_start + 180, a_start)[1:-1])
    return [orient(outline)]


def extend_ends(left, right, normals, amount):
    (nx0, ny0), (nx1, ny1) = normals[0], normals[-1]
    # The direction of travel is the normal turned back by a quarter.
    d0 = (ny0, -nx0)
    d1 = (ny1, -nx1)
    left = [(left[0][0] - d0[0] * amount, left[0][1] - d0[1] * amount)] + left[1:-1] + \
        [(left[-1][0] + d1[0] * amount, left[-1][1] + d1[1] * amount)]
    right = [(right[0][0] - d0[0] * amount, right[0][1] - d0[1] * amount)] + right[1:-1] + \
        [(right[-1][0] + d1[0] * amount, right[-1][1] + d1[1] * amount)]
    return left, right


def dedupe(points, closed):
    out = []
    for p in points:
        if not out or math.hypot(p[0] - out[-1][0], p[1] - out[-1][1]) > 1e-6:
            out.append(p)
    if closed and len(out) > 1 and math.hypot(out[0][0] - out[-1][0], out[0][1] - out[-1][1]) <= 1e-6:
        out.pop()
    return out


def transform(contours, function):
    return [[function(x, y) for x, y in c] for c in contours]


def place(contours, scale, dx, dy, shear=0.0, base_y=0.0):
    """Scales, slants (x moves by shear per unit above base_y) and moves."""
    return [[(dx + (x - shear * (y - base_y)) * scale, dy + y * scale) for x, y in c] for c in contours]


# Files --------------------------------------------------------------------

def bmp_bytes(rows, bits=24, palette=None):
    """A BMP file (bottom-up) of top-down rows of (r, g, b) tuples or, for
    8-bit, of palette indexes."""
    height = len(rows)
    width = len(rows[0])
    if bits == 8:
        palette = palette or [(i, i, i) for i in range(256)]
        colours = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in palette)
    else:
        colours = b""
    stride = (width * bits // 8 + 3) & ~3
    data = bytearray()
    for row in reversed(rows):
        line = bytearray()
        for value in row:
            if bits == 8:
                line.append(value)
            elif bits == 24:
                line += bytes((value[2], value[1], value[0]))
            else:
                line += bytes((value[2], value[1], value[0], 255))
        line += b"\0" * (stride - len(line))
        data += line
    offset = 14 + 40 + len(colours)
    header = struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, len(data), 2835, 2835,
                       256 if bits == 8 else 0, 0)
    return header + info + colours + bytes(data)


def ico_bytes(canvases):
    """An icon file with one 32-bit image (with its AND mask) per canvas."""
    images = []
    for canvas in canvases:
        w, h = canvas.width, canvas.height
        colour = canvas.bytes_rgb()
        alpha = canvas.alpha_bytes()
        xor = bytearray()
        for y in reversed(range(h)):
            for x in range(w):
                r, g, b = colour[y][x]
                a = alpha[y][x]
                if a == 0:
                    r = g = b = 0
                xor += bytes((b, g, r, a))
        and_stride = ((w + 31) // 32) * 4
        mask = bytearray()
        for y in reversed(range(h)):
            line = bytearray(and_stride)
            for x in range(w):
                if alpha[y][x] < 128:
                    line[x // 8] |= 0x80 >> (x % 8)
            mask += line
        info = struct.pack("<IiiHHIIiiII", 40, w, h * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
        images.append((w, h, info + bytes(xor) + bytes(mask)))
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for w, h, data in images:
        out += struct.pack("<BBBBHHII", w % 256, h % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    for _, _, data in images:
        out += data
    return out
