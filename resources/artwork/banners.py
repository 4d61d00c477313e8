"""The banner column of the main window: a top banner and a footer.

The column is one deep indigo band. The window fills the part of the column
that the two pictures leave uncovered (on screens above 96 dpi) with the
footer's top-left pixel, so the top banner fades into exactly the colour the
footer is painted on.
"""

import functools

from artwork import pixel_font, stroke_font
from artwork.canvas import Canvas, hex_color

TOP_SIZE = (166, 310)
BOTTOM_SIZE = (166, 52)
CENTER_X = 82.5  # the window shows 165 of the 166 columns

BASE = hex_color("#1E1D61")  # the caption bar's deep indigo
TOP = hex_color("#4B45A8")
MIDDLE = hex_color("#2D2B82")
WHITE = (255, 255, 255)
ACCENT = hex_color("#84C874")  # the progress bar's green
FALLING = hex_color("#E27D7D")
LILAC = hex_color("#A9A3F2")
MUTED = hex_color("#B4B1E4")
FOOTER_LINE = hex_color("#8F8BCB")
FOOTER_NAME = hex_color("#ECEBFA")

EMBLEM = (82.5, 66)


def top_banner(tag, scale=1.0):
    """The product banner; `tag` is the localized word under the edition."""
    canvas = _top_artwork(scale).copy()
    pixel_font.draw_centered(canvas, tag, CENTER_X, 184, MUTED, tracking=2)
    return canvas


@functools.lru_cache(maxsize=None)
def _top_artwork(scale):
    """Everything of the top banner but the localized word, shared by all."""
    canvas = Canvas(*TOP_SIZE, scale=scale)
    # Flat base colour over the last rows: the column continues below it.
    canvas.vertical_gradient(0, TOP_SIZE[1], [(0.0, TOP), (0.45, MIDDLE), (0.88, BASE),
                                              (1.0, BASE)])
    for radius, alpha in ((44, 0.07), (62, 0.05), (82, 0.035)):
        canvas.ring(EMBLEM[0], EMBLEM[1], radius, 1.2, WHITE, alpha)
    _emblem(canvas, *EMBLEM)
    stroke_font.draw_centered(canvas, "Calderion", CENTER_X, 139, 22, 0.14, WHITE)
    _edition(canvas, 167)
    _chart(canvas, 212, 282)
    return canvas


def bottom_banner(line, scale=1.0):
    """The maker's footer; `line` is the localized 'a product of'."""
    canvas = Canvas(*BOTTOM_SIZE, BASE, scale=scale)
    pixel_font.draw_centered(canvas, line, CENTER_X, 10, FOOTER_LINE, tracking=2)
    stroke_font.draw_centered(canvas, "Norvelcast", CENTER_X, 39, 14, 0.12, FOOTER_NAME)
    return canvas


def _emblem(canvas, cx, cy):
    """An open ring, the C of the name, with a rising line leaving through it."""
    canvas.arc(cx, cy, 24, 70, 345, 4.6, WHITE)
    canvas.polyline([(cx - 14, cy + 9), (cx - 5, cy - 1), (cx + 2, cy + 5), (cx + 20, cy - 14)],
                    3.6, ACCENT)
    canvas.polygon([(cx + 25, cy - 19), (cx + 12, cy - 17), (cx + 23, cy - 6)], ACCENT)


def _edition(canvas, baseline):
    """The edition label between two hairlines that fade outward."""
    size, weight, tracking = 14, 0.17, 0.1
    width = stroke_font.text_width("KX6", size, weight, tracking)
    stroke_font.draw_centered(canvas, "KX6", CENTER_X, baseline, size, weight, ACCENT, tracking)
    row = int(baseline - size / 2)
    reach = 34
    inner_left = CENTER_X - width / 2 - 9
    inner_right = CENTER_X + width / 2 + 9
    for step in range(reach):
        alpha = 0.55 * (1.0 - step / reach)
        canvas.blend(int(inner_left) - step, row, LILAC, alpha)
        canvas.blend(int(inner_right) + step, row, LILAC, alpha)


def _chart(canvas, top, bottom):
    """A quiet price chart: grid, candles and a rising line."""
    for y in range(top, bottom + 1, 14):
        strength = 1.0 - 0.7 * (y - top) / (bottom - top)
        canvas.fill_rect(10, y, 156, y + 1, WHITE, 0.05 * strength)
    closes = [40, 36, 44, 41, 50, 47, 56, 52, 61, 66, 60, 70, 76, 72, 82]
    scale = (bottom - top) / 60.0

    def height(value):
        return bottom - (value - 30) * scale
    points = [(12 + 10 * i, height(value)) for i, value in enumerate(closes)]
    for i, (x, _) in enumerate(points):
        opened = closes[i - 1] if i else closes[0] - 3
        _candle(canvas, x, height(opened), height(closes[i]))
    _glow_under(canvas, points, bottom)
    canvas.polyline(points, 1.6, LILAC, 0.8)


def _candle(canvas, x, y_open, y_close):
    color = ACCENT if y_close <= y_open else FALLING
    y0, y1 = sorted((y_open, y_close))
    canvas.line(x, y0 - 4, x, y1 + 4, 1.0, color, 0.22)
    canvas.fill_rect(int(x - 2), int(y0), int(x + 3), int(y1) + 1, color, 0.28)


def _glow_under(canvas, points, bottom):
    """Soft light under the line, strongest near it."""
    for (xa, ya), (xb, yb) in zip(points, points[1:]):
        for x in range(int(xa), int(xb)):
            y_line = ya + (yb - ya) * (x + 0.5 - xa) / (xb - xa)
            for y in range(int(y_line) + 1, bottom + 1):
                depth = (y - y_line) / max(1.0, bottom - y_line)
                canvas.blend(x, y, LILAC, 0.16 * (1.0 - depth))
