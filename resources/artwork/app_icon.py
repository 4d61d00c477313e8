"""The application icon: the banner's emblem (an open ring with a rising
line leaving through it) on a rounded square of the banner's indigo.

Each size is painted on its own rather than scaled down from the largest,
so the small ones keep strokes at least a pixel and a bit wide.
"""

import math

from artwork import banners
from artwork.canvas import Canvas, clamp01, quantize

SIZES = (16, 24, 32, 48, 256)
DESIGN = 64.0  # the emblem's coordinates are drawn for a 64-pixel square


def paint(size):
    """(canvas, alpha): the RGB picture and a coverage 0..1 per pixel."""
    canvas = Canvas(size, size)
    canvas.vertical_gradient(0, size, [(0.0, banners.TOP), (0.55, banners.MIDDLE),
                                       (1.0, banners.BASE)])
    scale = size / DESIGN
    _emblem(canvas, size / 2.0 - 1.5 * scale, size / 2.0 + 1.0 * scale, scale)
    alpha = [[_square_coverage(x + 0.5, y + 0.5, size) for x in range(size)]
             for y in range(size)]
    return canvas, alpha


def rgba_rows(size):
    """Rows of (r, g, b, a) bytes, top row first."""
    canvas, alpha = paint(size)
    return [[tuple(quantize(c) for c in canvas.get(x, y)) + (quantize(255 * alpha[y][x]),)
             for x in range(size)] for y in range(size)]


def _emblem(canvas, cx, cy, scale):
    """The banner's emblem, drawn around (cx, cy) at `scale` of its 64-pixel design."""
    def width(design, smallest):
        return max(smallest, design * scale)
    canvas.arc(cx, cy, 21 * scale, 70, 345, width(5.0, 1.5), banners.WHITE)
    points = [(cx - 13 * scale, cy + 8 * scale), (cx - 5 * scale, cy - 1 * scale),
              (cx + 2 * scale, cy + 5 * scale), (cx + 17 * scale, cy - 12 * scale)]
    canvas.polyline(points, width(4.2, 1.4), banners.ACCENT)
    canvas.polygon([(cx + 23 * scale, cy - 18 * scale), (cx + 10 * scale, cy - 16 * scale),
                    (cx + 21 * scale, cy - 5 * scale)], banners.ACCENT)


def _square_coverage(px, py, size):
    """How much of the pixel centred at (px, py) the rounded square covers."""
    radius = size * 0.18
    inset = max(0.0, size / 64.0)  # a hair of margin, as system icons have
    half = size / 2.0 - inset
    dx = max(abs(px - size / 2.0) - (half - radius), 0.0)
    dy = max(abs(py - size / 2.0) - (half - radius), 0.0)
    return clamp01(radius - math.hypot(dx, dy) + 0.5)
