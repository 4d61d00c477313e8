"""An RGB picture to paint with anti-aliased shapes, saved as a 24-bit BMP.

Channels are floats while painting and are rounded once when saved, so
layered translucent shapes do not accumulate rounding error. Shapes are given
as distance functions: a pixel's coverage is how far its centre lies inside
the shape's edge, clamped to 0..1, which anti-aliases without supersampling.

A canvas may be painted at a scale (1.25 for 125 %, say): every painter
still speaks in the 96-dpi design's pixels, the canvas has the design's size
times the scale (rounded as the program rounds lengths), and shapes are
measured at the real pixels' centres, so their edges stay one pixel soft at
every scale. A design pixel painted on its own (set, blend) takes the real
pixels whose centres it holds; a rectangle (fill_rect) covers the real
pixels under it, each by the share it overlaps. At scale 1
every pixel is what the design gives.
"""

import math
import struct


def hex_color(text):
    """'#RRGGBB' -> (r, g, b)."""
    text = text.lstrip("#")
    return tuple(int(text[i:i + 2], 16) for i in (0, 2, 4))


def mix(a, b, t):
    """The colour t of the way from a to b."""
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def clamp01(value):
    return 0.0 if value < 0.0 else 1.0 if value > 1.0 else value


def scaled(length, scale):
    """A design length at `scale`: to the nearest pixel, halves up."""
    return int(math.floor(length * scale + 0.5))


class Canvas:
    def __init__(self, width, height, color=(0, 0, 0), scale=1.0):
        self.scale = scale
        self.width = scaled(width, scale)
        self.height = scaled(height, scale)
        self.rows = [[list(color) for _ in range(self.width)] for _ in range(self.height)]

    def copy(self):
        twin = Canvas(0, 0)
        twin.scale, twin.width, twin.height = self.scale, self.width, self.height
        twin.rows = [[list(pixel) for pixel in row] for row in self.rows]
        return twin

    def get(self, x, y):
        return tuple(self.rows[y][x])

    def _put(self, x, y, color, alpha):
        """Real pixel x, y."""
        if alpha <= 0.0 or not (0 <= x < self.width and 0 <= y < self.height):
            return
        pixel = self.rows[y][x]
        for i in range(3):
            pixel[i] += (color[i] - pixel[i]) * alpha

    def set_real(self, x, y, color):
        """Real pixel x, y: for edges that stay one pixel at every scale."""
        self._put(x, y, color, 1.0)

    def _centred(self, x0, y0, x1, y1):
        """The real pixels whose centres lie in design pixels x0..x1-1, y0..y1-1."""
        s = self.scale
        for ry in range(scaled(y0, s), scaled(y1, s)):
            for rx in range(scaled(x0, s), scaled(x1, s)):
                yield rx, ry

    def set(self, x, y, color):
        """Design pixel x, y: the real pixels whose centres it holds."""
        for rx, ry in self._centred(x, y, x + 1, y + 1):
            self._put(rx, ry, color, 1.0)

    def blend(self, x, y, color, alpha):
        """Design pixel x, y: the real pixels whose centres it holds."""
        for rx, ry in self._centred(x, y, x + 1, y + 1):
            self._put(rx, ry, color, alpha)

    def fill_rect(self, x0, y0, x1, y1, color, alpha=1.0):
        """Design pixels x0 <= x < x1, y0 <= y < y1; a real pixel the
        rectangle's edge crosses takes the share it covers."""
        s = self.scale
        left, top, right, bottom = x0 * s, y0 * s, x1 * s, y1 * s
        for ry in range(max(0, int(math.floor(top))), min(self.height, int(math.ceil(bottom)))):
            share_y = min(ry + 1, bottom) - max(ry, top)
            for rx in range(max(0, int(math.floor(left))), min(self.width, int(math.ceil(right)))):
                share = share_y * (min(rx + 1, right) - max(rx, left))
                if share > 1e-9:
                    self._put(rx, ry, color, alpha * min(1.0, share))

    def vertical_gradient(self, y0, y1, stops):
        """Fills design rows y0..y1-1 across the width; stops are (position 0..1, colour)."""
        top, bottom = scaled(y0, self.scale), scaled(y1, self.scale)
        span = max(1, bottom - top - 1)
        for y in range(max(0, top), min(self.height, bottom)):
            color = gradient_at(stops, (y - top) / span)
            for x in range(self.width):
                self.rows[y][x] = list(color)

    def paint_shape(self, box, inside, color, alpha=1.0):
        """Blends `color` wherever a real pixel's centre lies inside the shape.

        inside(px, py) is how far, in design pixels, the design point px, py
        lies inside the shape's edge (negative: outside); box is the shape's
        design bounds. A pixel whose centre is on the edge is half covered."""
        s = self.scale
        x0, y0, x1, y1 = clip_box(tuple(v * s for v in box), self.width, self.height)
        for y in range(y0, y1):
            for x in range(x0, x1):
                c = clamp01(inside((x + 0.5) / s, (y + 0.5) / s) * s + 0.5)
                if c > 0.0:
                    self._put(x, y, color, c * alpha)

    def disc(self, cx, cy, radius, color, alpha=1.0):
        def coverage(px, py):
            return radius - math.hypot(px - cx, py - cy)
        self.paint_shape((cx - radius - 1, cy - radius - 1, cx + radius + 1, cy + radius + 1),
                         coverage, color, alpha)

    def line(self, x0, y0, x1, y1, width, color, alpha=1.0):
        half = width / 2.0

        def coverage(px, py):
            return half - segment_distance(px, py, x0, y0, x1, y1)
        pad = half + 1
        self.paint_shape((min(x0, x1) - pad, min(y0, y1) - pad,
                          max(x0, x1) + pad, max(y0, y1) + pad), coverage, color, alpha)

    def polyline(self, points, width, color, alpha=1.0):
        """One pass for the whole line, so joints are not painted twice."""
        half = width / 2.0
        segments = list(zip(points, points[1:]))

        def coverage(px, py):
            d = min(segment_distance(px, py, a[0], a[1], b[0], b[1]) for a, b in segments)
            return half - d
        xs = [p[0] for p in points]
        ys = [p[1] for p in points]
        pad = half + 1
        self.paint_shape((min(xs) - pad, min(ys) - pad, max(xs) + pad, max(ys) + pad),
                         coverage, color, alpha)

    def ring(self, cx, cy, radius, width, color, alpha=1.0):
        self.arc(cx, cy, radius, 0, 360, width, color, alpha)

    def arc(self, cx, cy, radius, a0, a1, width, color, alpha=1.0):
        """A circular arc with round ends, from a0 counter-clockwise to a1
        degrees (as on a screen: 90 points up)."""
        half = width / 2.0

        def coverage(px, py):
            return half - arc_distance(px, -py, cx, -cy, radius, a0, a1)
        pad = radius + half + 1
        self.paint_shape((cx - pad, cy - pad, cx + pad, cy + pad), coverage, color, alpha)

    def polygon(self, points, color, alpha=1.0):
        """A convex polygon, corners in either winding order."""
        edges = list(zip(points, points[1:] + points[:1]))
        a, b = edges[0]
        sign = 1.0 if _edge(a, b, points[2][0], points[2][1]) > 0 else -1.0

        def coverage(px, py):
            return min(sign * _edge(p, q, px, py) for p, q in edges)
        xs = [p[0] for p in points]
        ys = [p[1] for p in points]
        self.paint_shape((min(xs) - 1, min(ys) - 1, max(xs) + 1, max(ys) + 1),
                         coverage, color, alpha)

    def to_bmp(self):
        return encode_bmp(self.width, self.height,
                          [[tuple(quantize(c) for c in pixel) for pixel in row]
                           for row in self.rows])


def quantize(value):
    return max(0, min(255, int(math.floor(value + 0.5))))


def gradient_at(stops, t):
    for (t0, c0), (t1, c1) in zip(stops, stops[1:]):
        if t <= t1:
            return mix(c0, c1, 0.0 if t1 == t0 else (t - t0) / (t1 - t0))
    return stops[-1][1]


def clip_box(box, width, height):
    x0, y0, x1, y1 = box
    return (max(0, int(math.floor(x0))), max(0, int(math.floor(y0))),
            min(width, int(math.ceil(x1)) + 1), min(height, int(math.ceil(y1)) + 1))


def segment_distance(px, py, x0, y0, x1, y1):
    dx, dy = x1 - x0, y1 - y0
    length2 = dx * dx + dy * dy
    t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((px - x0) * dx + (py - y0) * dy) / length2))
    return math.hypot(px - (x0 + t * dx), py - (y0 + t * dy))


def arc_distance(px, py, cx, cy, r, a0, a1):
    """Distance to an arc running counter-clockwise (y up) from a0 to a1 degrees."""
    angle = math.degrees(math.atan2(py - cy, px - cx))
    if (angle - a0) % 360.0 <= a1 - a0:
        return abs(math.hypot(px - cx, py - cy) - r)
    ends = [(cx + r * math.cos(math.radians(a)), cy + r * math.sin(math.radians(a)))
            for a in (a0, a1)]
    return min(math.hypot(px - ex, py - ey) for ex, ey in ends)


def _edge(p, q, px, py):
    """Signed distance of a point from the line through p and q."""
    ex, ey = q[0] - p[0], q[1] - p[1]
    return ((px - p[0]) * ey - (py - p[1]) * ex) / math.hypot(ex, ey)


def encode_bmp(width, height, rows):
    """A 24-bit BI_RGB bitmap file; rows are top-down (r, g, b) tuples."""
    stride = (width * 3 + 3) & ~3
    padding = b"\0" * (stride - width * 3)
    pixels = bytearray()
    for row in reversed(rows):  # a positive height stores the bottom row first
        for r, g, b in row:
            pixels += bytes((b, g, r))
        pixels += padding
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels),
                       3780, 3780, 0, 0)  # 3780 pixels per metre = 96 dpi
    offset = 14 + len(info)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    return header + info + bytes(pixels)
