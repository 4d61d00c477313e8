"""A geometric sans drawn from strokes, for the large lettering of the banners.

Glyphs are built from line segments, circular arcs and dots in units where the
capital height is 1, y pointing up from the baseline. Strokes run a little past
the baseline and the x-height or capital line and are clipped there, so their
ends are flat where a typeface's would be. Only the letters the artwork writes
are defined.
"""

import math

from artwork.canvas import arc_distance, segment_distance

X_HEIGHT = 0.70
GAP = 0.10  # between the ink of neighbouring letters, plus the stroke weight
OVER = 0.2  # how far a clipped stroke runs past its clipping line


def _seg(x0, y0, x1, y1, top, bottom=0.0):
    return ("seg", x0, y0, x1, y1, bottom, top)


def _arc(cx, cy, r, a0, a1, top=1.0, bottom=0.0):
    return ("arc", cx, cy, r, a0, a1, bottom, top)


def _stem(x, top, bottom=0.0):
    return _seg(x, bottom - OVER, x, top + OVER, top, bottom)


def _bowl(w, x=0.0):
    """A round bowl filling the x-height, its left ink edge at x."""
    r = X_HEIGHT / 2 - w / 2
    return X_HEIGHT / 2 + x, X_HEIGHT / 2, r


def _o(w):
    cx, cy, r = _bowl(w)
    return X_HEIGHT, [_arc(cx, cy, r, 0, 360)]


def _c(w):
    cx, cy, r = _bowl(w)
    return X_HEIGHT - 0.06, [_arc(cx, cy, r, 48, 312)]


def _e(w):
    cx, cy, r = _bowl(w)
    return X_HEIGHT, [_arc(cx, cy, r, 0, 318), _seg(cx - r, cy, cx + r, cy, 1.0)]


def _a(w):
    cx, cy, r = _bowl(w)
    return X_HEIGHT, [_arc(cx, cy, r, 0, 360), _stem(X_HEIGHT - w / 2, X_HEIGHT)]


def _d(w):
    cx, cy, r = _bowl(w)
    return X_HEIGHT, [_arc(cx, cy, r, 0, 360), _stem(X_HEIGHT - w / 2, 1.0)]


def _l(w):
    return w, [_stem(w / 2, 1.0)]


def _i(w):
    return w, [_stem(w / 2, X_HEIGHT), ("dot", w / 2, 0.93 - w * 0.55, w * 0.62)]


def _r(w):
    rr = 0.26
    cx, cy = w / 2 + rr, X_HEIGHT - w / 2 - rr
    return w / 2 + rr + rr * math.cos(math.radians(52)) + w * 0.45, [
        _stem(w / 2, X_HEIGHT), _arc(cx, cy, rr, 52, 180)]


def _n(w):
    ra = X_HEIGHT / 2 - w / 2 - 0.04
    cx, cy = w / 2 + ra, X_HEIGHT - w / 2 - ra
    return 2 * ra + w, [_stem(w / 2, X_HEIGHT), _arc(cx, cy, ra, 0, 180),
                        _seg(cx + ra, cy, cx + ra, -OVER, 1.0)]


def _t(w):
    x = 0.14 + w / 2
    return x + 0.2 + w / 2, [_stem(x, 0.93), _seg(0.0, X_HEIGHT - w / 2, x + 0.2, X_HEIGHT - w / 2, 1.0)]


def _s(w):
    rs = (X_HEIGHT - w) / 4
    x = w / 2 + rs
    return 2 * rs + w, [_arc(x, X_HEIGHT - w / 2 - rs, rs, 35, 270),
                        _arc(x, w / 2 + rs, rs, -145, 90)]


def _v(w):
    width = 0.64
    dx = (width / 2) * OVER / X_HEIGHT
    return width, [_seg(-dx + w * 0.35, X_HEIGHT + OVER, width / 2, -w * 0.35, X_HEIGHT),
                   _seg(width + dx - w * 0.35, X_HEIGHT + OVER, width / 2, -w * 0.35, X_HEIGHT)]


def _C(w):
    r = 0.5 - w / 2
    return 0.92, [_arc(0.5, 0.5, r, 45, 315)]


def _N(w):
    width = 0.78
    return width, [_stem(w / 2, 1.0), _stem(width - w / 2, 1.0),
                   _seg(w / 2, 1.0 + OVER * 0.3, width - w / 2, -OVER * 0.3, 1.0)]


def _K(w):
    width = 0.70
    return width, [_stem(w / 2, 1.0),
                   _seg(width + 0.1, 1.0 + 0.16, w / 2, 0.34, 1.0),
                   _seg(w / 2 + 0.2, 0.56, width + 0.1, -0.15, 1.0)]


def _X(w):
    width = 0.74
    return width, [_seg(-0.05, -0.07, width + 0.05, 1.07, 1.0),
                   _seg(-0.05, 1.07, width + 0.05, -0.07, 1.0)]


def _6(w):
    r = 0.31 - w / 2
    cx, cy = 0.31, 0.31
    a = math.radians(160)
    return 0.62, [_arc(cx, cy, r, 0, 360),
                  _seg(cx + r * math.cos(a), cy + r * math.sin(a), 0.48, 1.0 + OVER, 1.0)]


GLYPHS = {"o": _o, "c": _c, "e": _e, "a": _a, "d": _d, "l": _l, "i": _i, "r": _r,
          "n": _n, "t": _t, "s": _s, "v": _v, "C": _C, "N": _N, "K": _K, "X": _X,
          "6": _6}


def layout(text, weight, tracking=0.0):
    """Primitives of the whole text in units, and its ink width."""
    prims = []
    x = 0.0
    for index, ch in enumerate(text):
        if index:
            x += GAP + weight * 0.5 + tracking
        advance, glyph = GLYPHS[ch](weight)
        prims += [_shifted(p, x) for p in glyph]
        x += advance
    return prims, x


def _shifted(prim, dx):
    if prim[0] == "seg":
        return ("seg", prim[1] + dx, prim[2], prim[3] + dx, prim[4], prim[5], prim[6])
    if prim[0] == "arc":
        return ("arc", prim[1] + dx) + prim[2:]
    return ("dot", prim[1] + dx) + prim[2:]


def text_width(text, size, weight, tracking=0.0):
    return layout(text, weight, tracking)[1] * size


def draw_text(canvas, text, x, baseline, size, weight, color, tracking=0.0, alpha=1.0):
    """Left ink edge at x; size is the capital height in pixels."""
    prims, width = layout(text, weight, tracking)
    half = weight / 2

    def coverage(px, py):
        u = (px - x) / size
        v = (baseline - py) / size
        return max(_prim_coverage(p, u, v, half, size) for p in prims)
    box = (x - 2, baseline - size - 2, x + width * size + 2, baseline + 2)
    canvas.paint_shape(box, coverage, color, alpha)


def draw_centered(canvas, text, center_x, baseline, size, weight, color, tracking=0.0):
    width = text_width(text, size, weight, tracking)
    draw_text(canvas, text, center_x - width / 2, baseline, size, weight, color, tracking)


def _prim_coverage(prim, u, v, half, size):
    """How far (u, v) lies inside the primitive, in pixels (negative: outside)."""
    kind = prim[0]
    if kind == "dot":
        return (prim[3] - math.hypot(u - prim[1], v - prim[2])) * size
    bottom, top = prim[-2], prim[-1]
    clip = min(v - bottom, top - v) * size
    if clip <= -0.5:
        return clip
    if kind == "seg":
        d = segment_distance(u, v, prim[1], prim[2], prim[3], prim[4])
    else:
        d = arc_distance(u, v, *prim[1:6])
    return min(clip, (half - d) * size)
