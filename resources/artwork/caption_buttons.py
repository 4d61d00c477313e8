"""The caption-button pictures of the skinned window frame, 12 x 12.

The frame draws them transparently: the colour of the bottom-left pixel is
left out, so the rounded corners carry the key colour. The button edge is
hard against the key (a soft edge would need the caption colour behind it,
which differs between active, inactive and dark frames); the glyph inside is
smoothed against the button's own face. At a scale above 1 the button is
the same rounded square with its edge one real pixel wide; the glyphs are
the design's shapes at the scale.
"""

from artwork.canvas import Canvas, hex_color

SIZE = 12
KEY = (255, 0, 255)

ENABLED = {"top": hex_color("#FFFFFF"), "bottom": hex_color("#D3D8EE"),
           "edge": hex_color("#2B2A6E"), "glyph": hex_color("#1E1D61")}
DISABLED = {"top": hex_color("#E6E6E6"), "bottom": hex_color("#C8C8C8"),
            "edge": hex_color("#8C8C8C"), "glyph": hex_color("#9C9C9C")}
CLOSE = {"top": hex_color("#F09484"), "bottom": hex_color("#C63B2B"),
         "edge": hex_color("#7A1F16"), "glyph": hex_color("#FFFFFF")}

# Rows of the rounded button outline: first and last column inside it.
_SPANS = [(2, 9), (1, 10)] + [(0, 11)] * 8 + [(1, 10), (2, 9)]


def close_button(enabled, scale=1.0):
    canvas = _button(CLOSE if enabled else DISABLED, scale)
    glyph = (CLOSE if enabled else DISABLED)["glyph"]
    canvas.line(3.5, 3.5, 8.5, 8.5, 1.7, glyph)
    canvas.line(8.5, 3.5, 3.5, 8.5, 1.7, glyph)
    return canvas


def minimize_button(enabled, scale=1.0):
    style = ENABLED if enabled else DISABLED
    canvas = _button(style, scale)
    canvas.fill_rect(3, 7, 9, 9, style["glyph"])
    return canvas


def maximize_button(enabled, scale=1.0):
    style = ENABLED if enabled else DISABLED
    canvas = _button(style, scale)
    _window_outline(canvas, 3, 3, 9, 9, style["glyph"])
    return canvas


def restore_button(enabled, scale=1.0):
    style = ENABLED if enabled else DISABLED
    canvas = _button(style, scale)
    _window_outline(canvas, 4, 2, 10, 7, style["glyph"])
    # The front window hides the back one's lower-left corner.
    for y in range(4, 10):
        for x in range(2, 8):
            canvas.set(x, y, _face_at(style, y))
    _window_outline(canvas, 2, 4, 8, 10, style["glyph"])
    return canvas


def hammer_button(scale=1.0):
    style = ENABLED
    canvas = _button(style, scale)
    # Head across the top right, handle down to the bottom left, both at 45 degrees.
    canvas.polygon(_bar((7.3, 4.7), (1, 1), 2.7, 1.5), style["glyph"])
    canvas.polygon(_bar((4.6, 7.4), (1, -1), 3.4, 0.85), style["glyph"])
    return canvas


def _bar(center, direction, half_length, half_width):
    """The corners of a rectangle centred on `center`, long side along `direction`."""
    norm = (direction[0] ** 2 + direction[1] ** 2) ** 0.5
    ux, uy = direction[0] / norm, direction[1] / norm
    vx, vy = -uy, ux
    cx, cy = center
    return [(cx + sx * ux * half_length + sy * vx * half_width,
             cy + sx * uy * half_length + sy * vy * half_width)
            for sx, sy in ((-1, -1), (1, -1), (1, 1), (-1, 1))]


def _button(style, scale):
    canvas = Canvas(SIZE, SIZE, KEY, scale)
    spans = _real_spans(canvas.height, scale)
    for y, (first, last) in enumerate(spans):
        for x in range(first, last + 1):
            edge = (y in (0, canvas.height - 1) or x in (first, last)
                    or not _inside(spans, x, y - 1) or not _inside(spans, x, y + 1))
            canvas.set_real(x, y, style["edge"] if edge else _face_at(style, (y + 0.5) / scale - 0.5))
    return canvas


def _real_spans(height, scale):
    """The outline's rows at the scale: each real row takes the design row
    under its centre, its corners cut in proportion."""
    size = height
    spans = []
    for y in range(height):
        first, last = _SPANS[min(SIZE - 1, int((y + 0.5) / scale))]
        cut = int(round(first * scale))
        spans.append((cut, size - 1 - cut))
    return spans


def _inside(spans, x, y):
    if not 0 <= y < len(spans):
        return False
    first, last = spans[y]
    return first <= x <= last


def _face_at(style, y):
    t = (y - 1) / (SIZE - 3)
    top, bottom = style["top"], style["bottom"]
    return tuple(top[i] + (bottom[i] - top[i]) * t for i in range(3))


def _window_outline(canvas, x0, y0, x1, y1, color):
    """A small window: one-pixel sides, two-pixel title bar; x1, y1 exclusive."""
    canvas.fill_rect(x0, y0, x1, y0 + 2, color)
    canvas.fill_rect(x0, y1 - 1, x1, y1, color)
    canvas.fill_rect(x0, y0, x0 + 1, y1, color)
    canvas.fill_rect(x1 - 1, y0, x1, y1, color)
