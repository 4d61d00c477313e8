"""Check box, radio button and combo-box arrow pictures of the control skin.

Check boxes are drawn opaque and fill their whole 13 x 13 square. Radio
buttons and combo arrows are drawn transparently (the bottom-left pixel's
colour is left out), so everything around their shapes is the key colour; the
outer edge of a radio circle is softened toward a light face colour, the
background these controls normally sit on.

At a scale above 1 (1.25 for 125 %) each picture is the design's size times
the scale, rounded as the program rounds lengths; the check box's border and
the radio circle's rim stay one real pixel, and the combo arrow keeps hard
edges, since a soft one would blend into the key colour.
"""

import math

from artwork.canvas import Canvas, clamp01, hex_color, mix

KEY = (255, 0, 255)
LIGHT_BACKGROUND = hex_color("#F0F0F0")

# The skin palette's control colours.
BORDER = hex_color("#ACA899")
BORDER_DISABLED = hex_color("#ACA892")
WINDOW = hex_color("#FAFAFA")
FACE_SHADE = hex_color("#E7E7E7")
TEXT_DISABLED = hex_color("#999999")
DISABLED_FACE = hex_color("#EEEEEE")

MARK = hex_color("#2D2B82")  # the banner's indigo ties the marks to the brand
MARK_LIGHT = hex_color("#5A55C2")
ARROW = hex_color("#3A3A3A")

CHECKBOX_SIZE = (13, 13)
RADIO_SIZE = (11, 12)
COMBO_SIZE = (8, 8)


def checkbox(enabled, checked, scale=1.0):
    width, height = CHECKBOX_SIZE
    canvas = Canvas(width, height, BORDER if enabled else BORDER_DISABLED, scale)
    width, height = canvas.width, canvas.height
    for y in range(1, height - 1):
        face = mix(FACE_SHADE, WINDOW, (y - 1) / (height - 3)) if enabled else DISABLED_FACE
        for x in range(1, width - 1):
            canvas.set_real(x, y, face)
    if checked:
        mark = MARK if enabled else TEXT_DISABLED
        canvas.polyline([(3.4, 6.6), (5.6, 8.9), (9.7, 3.9)], 1.9, mark)
    return canvas


def radio_button(enabled, checked, scale=1.0):
    """A circle centred on the row a 13-pixel check box centres on."""
    width, height = RADIO_SIZE
    canvas = Canvas(width, height, KEY, scale)
    cx, cy, radius = 5.5, 6.5, 5.5
    border = BORDER if enabled else BORDER_DISABLED
    for y in range(canvas.height):
        for x in range(canvas.width):
            d = math.hypot((x + 0.5) / scale - cx, (y + 0.5) / scale - cy)
            # Real pixels: a one-pixel soft edge and a one-pixel rim.
            outer = clamp01((radius - d) * scale + 0.5)
            if outer < 0.3:
                continue  # stays the key colour
            face = _radio_face(enabled, y, canvas.height)
            inner = clamp01(((radius - 1.0 / scale) - d) * scale + 0.5)
            color = mix(border, face, inner)
            canvas.set_real(x, y, mix(LIGHT_BACKGROUND, color, outer))
    if checked:
        dot = MARK if enabled else TEXT_DISABLED
        canvas.disc(cx, cy, 2.6, dot)
        if enabled:
            canvas.disc(cx - 0.6, cy - 0.7, 1.0, MARK_LIGHT, 0.7)
    return canvas


def _radio_face(enabled, y, height):
    if not enabled:
        return DISABLED_FACE
    return mix(FACE_SHADE, WINDOW, clamp01((y - 1) / (height - 3)))


def combo_arrow(enabled, scale=1.0):
    """A solid downward triangle, 8 wide at its top row (design row 2) and
    2 at its last (row 5): a real pixel is in when its centre is."""
    canvas = Canvas(COMBO_SIZE[0], COMBO_SIZE[1], KEY, scale)
    color = ARROW if enabled else TEXT_DISABLED
    for y in range(canvas.height):
        py = (y + 0.5) / scale
        if not 2 <= py < 6:
            continue
        for x in range(canvas.width):
            px = (x + 0.5) / scale
            if py - 2 <= px <= 10 - py:
                canvas.set_real(x, y, color)
    return canvas
