#!/usr/bin/env python3
"""Writes the interface kit's SVG sources under art/ui/ (buttons, HUD, pop-up, loading,
splash, hands, bubble, particles) from one palette and one set of shapes, so the whole kit
stays in one style. Run: python3 tools/ui_kit.py [--out art/ui]

The SVGs it writes are the sources the build bakes; commit them with this script.
The logo lettering is converted to outlines here (python3-fonttools) so the bake does not
depend on which fonts the baking machine has.
"""
import argparse
import json
import math
import os
import sys

# ---------------------------------------------------------------------------------------------
# Palette (art/README.md)
P = {
    "rose": ("#FDE0EA", "#F6A5C0", "#E0719A"),
    "peach": ("#FFE9DB", "#FFC6A5", "#F39A78"),
    "butter": ("#FFF4CC", "#FFD978", "#F2AE3D"),
    "mint": ("#DDF6EA", "#A6E4C8", "#56BE93"),
    "sky": ("#DFF0FB", "#A9D6F2", "#5FA4D6"),
    "lavender": ("#EEE6FC", "#C8B6F2", "#9278D8"),
    "cream": ("#FFFBF4", "#FFF3E2", "#F3DCC2"),
}
LINE = "#8E5A6E"
INK = "#6E3F55"
HILITE = "#FFFBF4"
SKINS = {  # light, shade, outline
    "fair": ("#FFE6D8", "#F7C6B1", "#C98E7D"),
    "warm": ("#F6CDAE", "#E6A886", "#B57A62"),
    "tan": ("#DDA67F", "#C4845E", "#93603F"),
    "deep": ("#A8704F", "#8A5539", "#5E3626"),
}
OUT_W = 6  # interface outline weight in px


def f(v):
    """Short number text for SVG."""
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


class Svg:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs = []
        self.body = []
        self._n = 0

    def _id(self, p):
        self._n += 1
        return f"{p}{self._n}"

    def lin(self, stops, x1=0, y1=0, x2=0, y2=1, units=None):
        gid = self._id("g")
        u = f' gradientUnits="{units}"' if units else ""
        st = _stop_text(stops)
        self.defs.append(f'<linearGradient id="{gid}" x1="{f(x1)}" y1="{f(y1)}" x2="{f(x2)}" '
                         f'y2="{f(y2)}"{u}>{st}</linearGradient>')
        return f"url(#{gid})"

    def rad(self, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None, units=None):
        gid = self._id("r")
        u = f' gradientUnits="{units}"' if units else ""
        fxy = f' fx="{f(fx)}" fy="{f(fy)}"' if fx is not None else ""
        st = _stop_text(stops)
        self.defs.append(f'<radialGradient id="{gid}" cx="{f(cx)}" cy="{f(cy)}" r="{f(r)}"{fxy}{u}>'
                         f'{st}</radialGradient>')
        return f"url(#{gid})"

    def blur(self, std):
        fid = self._id("b")
        self.defs.append(f'<filter id="{fid}" x="-50%" y="-50%" width="200%" height="200%">'
                         f'<feGaussianBlur stdDeviation="{f(std)}"/></filter>')
        return f"url(#{fid})"

    def clip(self, shape):
        cid = self._id("c")
        self.defs.append(f'<clipPath id="{cid}">{shape}</clipPath>')
        return f"url(#{cid})"

    def add(self, *parts):
        self.body.extend(parts)

    def text(self):
        return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{self.w}" height="{self.h}" '
                f'viewBox="0 0 {self.w} {self.h}">\n'
                + (f"<defs>{''.join(self.defs)}</defs>\n" if self.defs else "")
                + "\n".join(self.body) + "\n</svg>\n")


def _stop_text(stops):
    out = []
    for o, c, a in _stops(stops):
        op = "" if a == 1 else f' stop-opacity="{f(a)}"'
        out.append(f'<stop offset="{f(o)}" stop-color="{c}"{op}/>')
    return "".join(out)


def _stops(stops):
    for s in stops:
        if len(s) == 2:
            yield s[0], s[1], 1
        else:
            yield s


def attrs(**kw):
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        k = k.rstrip("_").replace("_", "-")
        out.append(f'{k}="{f(v) if isinstance(v, (int, float)) else v}"')
    return " ".join(out)


def rrect(x, y, w, h, r, **kw):
    r = min(r, w / 2, h / 2)
    return f'<rect x="{f(x)}" y="{f(y)}" width="{f(w)}" height="{f(h)}" rx="{f(r)}" {attrs(**kw)}/>'


def circle(cx, cy, r, **kw):
    return f'<circle cx="{f(cx)}" cy="{f(cy)}" r="{f(r)}" {attrs(**kw)}/>'


def ellipse(cx, cy, rx, ry, **kw):
    return f'<ellipse cx="{f(cx)}" cy="{f(cy)}" rx="{f(rx)}" ry="{f(ry)}" {attrs(**kw)}/>'


def path(d, **kw):
    return f'<path d="{d}" {attrs(**kw)}/>'


def group(content, **kw):
    return f"<g {attrs(**kw)}>{''.join(content) if isinstance(content, list) else content}</g>"


def star_points(cx, cy, ro, ri, n=5, rot=-90):
    pts = []
    for i in range(n * 2):
        a = math.radians(rot + i * 180 / n)
        r = ro if i % 2 == 0 else ri
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def poly_d(pts, close=True):
    d = "M" + " L".join(f"{f(x)},{f(y)}" for x, y in pts)
    return d + (" Z" if close else "")


def round_star_d(cx, cy, ro, ri, n=5, rot=-90, soft=0.35):
    """A star with rounded tips and valleys (quadratic corners)."""
    pts = star_points(cx, cy, ro, ri, n, rot)
    m = len(pts)
    d = []
    for i in range(m):
        p0 = pts[i - 1]
        p1 = pts[i]
        p2 = pts[(i + 1) % m]
        a = (p1[0] + (p0[0] - p1[0]) * soft, p1[1] + (p0[1] - p1[1]) * soft)
        b = (p1[0] + (p2[0] - p1[0]) * soft, p1[1] + (p2[1] - p1[1]) * soft)
        d.append(("M" if i == 0 else "L") + f"{f(a[0])},{f(a[1])} Q{f(p1[0])},{f(p1[1])} {f(b[0])},{f(b[1])}")
    return " ".join(d) + " Z"


def heart_d(cx, cy, s):
    """Heart of width ~s centred at (cx, cy)."""
    k = s / 100.0

    def p(x, y):
        return f"{f(cx + (x - 50) * k)},{f(cy + (y - 52) * k)}"
    return (f"M{p(50, 88)} C{p(22, 70)} {p(4, 50)} {p(10, 32)} C{p(16, 14)} {p(40, 10)} {p(50, 28)} "
            f"C{p(60, 10)} {p(84, 14)} {p(90, 32)} C{p(96, 50)} {p(78, 70)} {p(50, 88)} Z")


# ---------------------------------------------------------------------------------------------
# Building blocks in the house style

def soft_shadow(s, shape_fn, dy, color, opacity, blur=6):
    s.add(group(shape_fn(dy), fill=color, opacity=opacity, filter=s.blur(blur)))


def pressable_rect(s, x, y, w, h, r, color, lip=12, outline=LINE):
    """A pressable pill/panel: soft shadow, darker lip, gradient face, outline, gloss."""
    light, base, deep = P[color]
    s.add(group(rrect(x, y + lip + 4, w, h, r), fill=deep, opacity=0.28, filter=s.blur(5)))
    s.add(rrect(x, y + lip, w, h, r, fill=deep, stroke=outline, stroke_width=OUT_W))
    s.add(rrect(x, y, w, h, r, fill=s.lin([(0, light), (0.55, base), (1, base)]),
                stroke=outline, stroke_width=OUT_W))
    # gloss: a cream band across the upper part, and a small shine in the top-left corner
    gx, gy, gw, gh = x + r * 0.45, y + h * 0.1, w - r * 0.9, h * 0.34
    s.add(rrect(gx, gy, gw, gh, gh / 2, fill=s.lin([(0, HILITE, 0.85), (1, HILITE, 0.05)])))
    s.add(ellipse(x + r * 0.62, y + h * 0.3, r * 0.16, r * 0.1, fill=HILITE, opacity=0.9,
                  transform=f"rotate(-30 {f(x + r * 0.62)} {f(y + h * 0.3)})"))


def pressable_circle(s, cx, cy, rad, color, lip=12):
    light, base, deep = P[color]
    s.add(group(circle(cx, cy + lip + 4, rad), fill=deep, opacity=0.28, filter=s.blur(5)))
    s.add(circle(cx, cy + lip, rad, fill=deep, stroke=LINE, stroke_width=OUT_W))
    s.add(circle(cx, cy, rad, fill=s.rad([(0, light), (0.7, base), (1, base)], cx=0.4, cy=0.3, r=0.75),
                 stroke=LINE, stroke_width=OUT_W))
    s.add(path(f"M{f(cx - rad * 0.62)},{f(cy - rad * 0.18)} A{f(rad * 0.66)},{f(rad * 0.66)} 0 0 1 "
               f"{f(cx + rad * 0.18)},{f(cy - rad * 0.64)}", fill="none", stroke=HILITE,
               stroke_width=rad * 0.13, stroke_linecap="round", opacity=0.85))
    s.add(circle(cx - rad * 0.62, cy + rad * 0.02, rad * 0.065, fill=HILITE, opacity=0.85))


def icon_stroke(s, d, w, color=HILITE, outline=INK, closed_fill=None):
    """Chunky outlined icon from a centre-line path: a thick dark stroke under a lighter one."""
    fill = closed_fill if closed_fill else "none"
    s.add(path(d, fill=outline if closed_fill else "none", stroke=outline, stroke_width=w + 2 * OUT_W,
               stroke_linecap="round", stroke_linejoin="round"))
    s.add(path(d, fill=fill, stroke=color, stroke_width=w, stroke_linecap="round",
               stroke_linejoin="round"))


def icon_shape(s, d, color=HILITE, outline=INK, w=OUT_W, round_w=8):
    """A filled icon shape with rounded corners and an outline."""
    s.add(path(d, fill=outline, stroke=outline, stroke_width=round_w + 2 * w, stroke_linejoin="round"))
    s.add(path(d, fill=color, stroke=color, stroke_width=round_w, stroke_linejoin="round"))


# ---------------------------------------------------------------------------------------------
# Icons, drawn in a box centred at (cx, cy) of size sz

def ic_arrow(s, cx, cy, sz, left=False):
    k = sz / 100
    sgn = -1 if left else 1
    pts = [(-28, -14), (4, -14), (4, -32), (34, 0), (4, 32), (4, 14), (-28, 14)]
    d = poly_d([(cx + sgn * x * k, cy + y * k) for x, y in pts])
    icon_shape(s, d, round_w=10 * k)


def ic_x(s, cx, cy, sz):
    k = sz / 100
    d = (f"M{f(cx - 26 * k)},{f(cy - 26 * k)} L{f(cx + 26 * k)},{f(cy + 26 * k)} "
         f"M{f(cx + 26 * k)},{f(cy - 26 * k)} L{f(cx - 26 * k)},{f(cy + 26 * k)}")
    icon_stroke(s, d, 20 * k)


def ic_check(s, cx, cy, sz):
    k = sz / 100
    d = f"M{f(cx - 30 * k)},{f(cy + 2 * k)} L{f(cx - 8 * k)},{f(cy + 24 * k)} L{f(cx + 32 * k)},{f(cy - 22 * k)}"
    icon_stroke(s, d, 20 * k)


def ic_skip(s, cx, cy, sz):
    k = sz / 100
    for ox in (-16, 16):
        d = poly_d([(cx + (ox - 16) * k, cy - 24 * k), (cx + (ox + 18) * k, cy), (cx + (ox - 16) * k, cy + 24 * k)])
        icon_shape(s, d, round_w=10 * k)


def ic_play(s, cx, cy, sz, color=HILITE):
    k = sz / 100
    d = poly_d([(cx - 20 * k, cy - 28 * k), (cx + 28 * k, cy), (cx - 20 * k, cy + 28 * k)])
    icon_shape(s, d, color=color, round_w=12 * k)


def ic_retry(s, cx, cy, sz):
    """A clockwise arrow round a circle, its head at the top pointing right."""
    k = sz / 100
    r = 27 * k
    a0, a1 = math.radians(-20), math.radians(-105)   # arc runs clockwise from a0 to a1 (+360)
    x0, y0 = cx + r * math.cos(a0), cy + r * math.sin(a0)
    x1, y1 = cx + r * math.cos(a1), cy + r * math.sin(a1)
    d = f"M{f(x0)},{f(y0)} A{f(r)},{f(r)} 0 1 1 {f(x1)},{f(y1)}"
    # head: tangent of a clockwise circle at a1 is (-sin, cos)
    tx, ty = -math.sin(a1), math.cos(a1)
    nx, ny = math.cos(a1), math.sin(a1)
    hl, hw = 22 * k, 17 * k
    tip = (x1 + tx * hl, y1 + ty * hl)
    b1 = (x1 + nx * hw, y1 + ny * hw)
    b2 = (x1 - nx * hw, y1 - ny * hw)
    s.add(path(d, fill="none", stroke=INK, stroke_width=16 * k + 2 * OUT_W, stroke_linecap="round"))
    icon_shape(s, poly_d([tip, b1, b2]), round_w=7 * k)
    s.add(path(d, fill="none", stroke=HILITE, stroke_width=16 * k, stroke_linecap="round"))
    s.add(path(poly_d([tip, b1, b2]), fill=HILITE, stroke=HILITE, stroke_width=7 * k, stroke_linejoin="round"))


def ic_house(s, cx, cy, sz):
    k = sz / 100
    body = poly_d([(cx - 30 * k, cy - 4 * k), (cx, cy - 32 * k), (cx + 30 * k, cy - 4 * k),
                   (cx + 30 * k, cy + 30 * k), (cx - 30 * k, cy + 30 * k)])
    icon_shape(s, body, round_w=12 * k)
    s.add(rrect(cx - 9 * k, cy + 8 * k, 18 * k, 22 * k, 8 * k, fill=P["rose"][2], stroke=INK, stroke_width=4 * k))
    s.add(path(heart_d(cx, cy - 8 * k, 14 * k), fill=P["rose"][1], stroke=INK, stroke_width=3 * k))


def ic_gear(s, cx, cy, sz):
    k = sz / 100
    pts = []
    teeth = 8
    for i in range(teeth * 4):
        a = math.radians(i * 360 / (teeth * 4) - 90 + 360 / (teeth * 8))
        r = 34 if (i % 4) in (0, 1) else 24
        pts.append((cx + r * k * math.cos(a), cy + r * k * math.sin(a)))
    icon_shape(s, poly_d(pts), round_w=7 * k)
    s.add(circle(cx, cy, 11 * k, fill=P["sky"][1], stroke=INK, stroke_width=OUT_W))


def ic_crown(s, cx, cy, sz):
    k = sz / 100
    pts = [(-32, 22), (-36, -16), (-16, 2), (0, -28), (16, 2), (36, -16), (32, 22)]
    icon_shape(s, poly_d([(cx + x * k, cy + y * k) for x, y in pts]), color=P["butter"][0], round_w=10 * k)
    s.add(rrect(cx - 32 * k, cy + 16 * k, 64 * k, 12 * k, 6 * k, fill=P["butter"][1], stroke=INK, stroke_width=OUT_W))
    for x, y, c in ((-36, -18, "rose"), (0, -30, "sky"), (36, -18, "mint")):
        s.add(circle(cx + x * k, cy + y * k, 7 * k, fill=P[c][1], stroke=INK, stroke_width=4 * k))
    s.add(path(heart_d(cx, cy + 2 * k, 16 * k), fill=P["rose"][1], stroke=INK, stroke_width=3 * k))


def ic_video(s, cx, cy, sz, color=HILITE):
    k = sz / 100
    icon_shape(s, f"M{f(cx - 34 * k)},{f(cy - 20 * k)} h{f(44 * k)} v{f(40 * k)} h{f(-44 * k)} Z", color=color,
               round_w=12 * k)
    icon_shape(s, poly_d([(cx + 14 * k, cy - 4 * k), (cx + 34 * k, cy - 16 * k), (cx + 34 * k, cy + 16 * k),
                          (cx + 14 * k, cy + 4 * k)]), color=color, round_w=8 * k)
    s.add(path(poly_d([(cx - 18 * k, cy - 10 * k), (cx + 0 * k, cy), (cx - 18 * k, cy + 10 * k)]),
               fill=P["rose"][2], stroke=P["rose"][2], stroke_width=4 * k, stroke_linejoin="round"))


def ic_gift(s, cx, cy, sz):
    k = sz / 100
    icon_shape(s, f"M{f(cx - 28 * k)},{f(cy - 6 * k)} h{f(56 * k)} v{f(36 * k)} h{f(-56 * k)} Z", round_w=8 * k)
    icon_shape(s, f"M{f(cx - 33 * k)},{f(cy - 20 * k)} h{f(66 * k)} v{f(14 * k)} h{f(-66 * k)} Z", round_w=8 * k)
    s.add(rrect(cx - 6 * k, cy - 24 * k, 12 * k, 58 * k, 3 * k, fill=P["rose"][1], stroke=INK, stroke_width=3 * k))
    for sgn in (-1, 1):
        s.add(ellipse(cx + sgn * 13 * k, cy - 30 * k, 13 * k, 8 * k, fill=P["rose"][1], stroke=INK,
                      stroke_width=4 * k, transform=f"rotate({sgn * 25} {f(cx + sgn * 13 * k)} {f(cy - 30 * k)})"))


def ic_speaker(s, cx, cy, sz, on=True):
    k = sz / 100
    icon_shape(s, poly_d([(cx - 30 * k, cy - 10 * k), (cx - 16 * k, cy - 10 * k), (cx + 2 * k, cy - 28 * k),
                          (cx + 2 * k, cy + 28 * k), (cx - 16 * k, cy + 10 * k), (cx - 30 * k, cy + 10 * k)]),
               round_w=8 * k)
    if on:
        for r in (14, 26):
            d = (f"M{f(cx + 8 * k + r * k * math.cos(-0.8))},{f(cy + r * k * math.sin(-0.8))} "
                 f"A{f(r * k)},{f(r * k)} 0 0 1 {f(cx + 8 * k + r * k * math.cos(0.8))},{f(cy + r * k * math.sin(0.8))}")
            icon_stroke(s, d, 7 * k)
    else:
        icon_stroke(s, f"M{f(cx + 12 * k)},{f(cy - 12 * k)} L{f(cx + 32 * k)},{f(cy + 12 * k)} "
                       f"M{f(cx + 32 * k)},{f(cy - 12 * k)} L{f(cx + 12 * k)},{f(cy + 12 * k)}", 8 * k)


def ic_note(s, cx, cy, sz, on=True):
    k = sz / 100
    icon_stroke(s, f"M{f(cx - 10 * k)},{f(cy + 20 * k)} L{f(cx - 10 * k)},{f(cy - 26 * k)} "
                   f"L{f(cx + 24 * k)},{f(cy - 32 * k)} L{f(cx + 24 * k)},{f(cy + 12 * k)}", 8 * k)
    for x, y in ((-20, 22), (14, 14)):
        icon_shape(s, f"M{f(cx + (x - 10) * k)},{f(cy + y * k)} a{f(10 * k)},{f(8 * k)} 0 1 0 {f(20 * k)},0 "
                      f"a{f(10 * k)},{f(8 * k)} 0 1 0 {f(-20 * k)},0 Z", round_w=4 * k)
    if not on:
        icon_stroke(s, f"M{f(cx - 34 * k)},{f(cy - 34 * k)} L{f(cx + 34 * k)},{f(cy + 34 * k)}", 8 * k,
                    color=P["rose"][1])


def ic_vibrate(s, cx, cy, sz, on=True):
    k = sz / 100
    icon_shape(s, f"M{f(cx - 14 * k)},{f(cy - 28 * k)} h{f(28 * k)} v{f(56 * k)} h{f(-28 * k)} Z", round_w=10 * k)
    s.add(circle(cx, cy + 20 * k, 3.5 * k, fill=INK))
    if on:
        for sgn in (-1, 1):
            x = cx + sgn * 28 * k
            icon_stroke(s, f"M{f(x)},{f(cy - 14 * k)} L{f(x + sgn * 6 * k)},{f(cy - 5 * k)} L{f(x)},{f(cy + 4 * k)} "
                           f"L{f(x + sgn * 6 * k)},{f(cy + 13 * k)}", 5 * k)
    else:
        icon_stroke(s, f"M{f(cx - 32 * k)},{f(cy - 32 * k)} L{f(cx + 32 * k)},{f(cy + 32 * k)}", 8 * k,
                    color=P["rose"][1])


def ic_hanger(s, cx, cy, sz):
    k = sz / 100
    d = (f"M{f(cx - 8 * k)},{f(cy - 22 * k)} a{f(9 * k)},{f(9 * k)} 0 1 1 {f(10 * k)},{f(8 * k)} "
         f"L{f(cx + 2 * k)},{f(cy - 4 * k)} L{f(cx + 36 * k)},{f(cy + 20 * k)} L{f(cx - 36 * k)},{f(cy + 20 * k)} "
         f"L{f(cx + 2 * k)},{f(cy - 4 * k)}")
    icon_stroke(s, d, 8 * k)


# ---------------------------------------------------------------------------------------------
# Kit pieces. Each returns (relative path, Svg, sidecar dict or None)

KIT = []


def piece(fn):
    KIT.append(fn)
    return fn


ROUND_BUTTONS = [
    # name, colour, icon, size
    ("next", "rose", lambda s, c, z: ic_arrow(s, c, c, z)),
    ("back", "sky", lambda s, c, z: ic_arrow(s, c, c, z, left=True)),
    ("battle", "lavender", lambda s, c, z: ic_crown(s, c, c, z)),
    ("doll_house", "peach", lambda s, c, z: ic_house(s, c, c, z)),
    ("settings", "sky", lambda s, c, z: ic_gear(s, c, c, z)),
    ("skip", "butter", lambda s, c, z: ic_skip(s, c, c, z)),
    ("retry", "mint", lambda s, c, z: ic_retry(s, c, c, z)),
    ("wardrobe", "rose", lambda s, c, z: ic_hanger(s, c, c, z)),
]


def make_round(name, color, icon, size=200):
    s = Svg(size, size + 16)
    rad = size / 2 - 10
    c = size / 2
    pressable_circle(s, c, c, rad, color)
    icon(s, c, size * 0.5)
    return f"buttons/{name}", s, None


for _n, _c, _i in ROUND_BUTTONS:
    KIT.append(lambda n=_n, c=_c, i=_i: make_round(n, c, i))


@piece
def close_button():
    s = Svg(128, 140)
    pressable_circle(s, 64, 62, 54, "rose", lip=9)
    ic_x(s, 64, 62, 64)
    return "buttons/close", s, None


def pill(name, color, icon=None, w=460, h=150):
    s = Svg(w, h + 20)
    pressable_rect(s, 5, 4, w - 10, h - 8, (h - 8) / 2, color)
    if icon:
        icon(s, 5 + (h - 8) / 2 + 6, 4 + (h - 8) / 2, (h - 8) * 0.85)
    border = [int(h / 2) + 6, 34, int(h / 2) + 6, int(h / 2)]
    return f"buttons/{name}", s, ({"border": border} if not icon else None)


KIT.append(lambda: pill("claim", "mint", lambda s, x, y, z: ic_gift(s, x, y, z)))
KIT.append(lambda: pill("watch_ad", "butter", lambda s, x, y, z: ic_video(s, x, y, z)))
for _c in ("rose", "mint", "butter", "sky", "lavender"):
    KIT.append(lambda c=_c: pill(f"pill_{c}", c))


def toggle(on):
    s = Svg(180, 100)
    color = "mint" if on else "cream"
    light, base, deep = P[color]
    s.add(rrect(6, 12, 168, 80, 40, fill=deep, stroke=LINE, stroke_width=OUT_W))
    s.add(rrect(6, 6, 168, 80, 40, fill=s.lin([(0, deep), (0.3, base), (1, light)]), stroke=LINE, stroke_width=OUT_W))
    kx = 132 if on else 48
    s.add(group(circle(kx, 52, 32), fill=LINE, opacity=0.25, filter=s.blur(3)))
    s.add(circle(kx, 46, 32, fill=s.rad([(0, HILITE), (1, P["cream"][1])], cx=0.4, cy=0.3), stroke=LINE,
                 stroke_width=OUT_W))
    s.add(ellipse(kx - 10, 36, 10, 6, fill="#FFFFFF", opacity=0.8))
    return f"buttons/toggle_{'on' if on else 'off'}", s, None


KIT.append(lambda: toggle(True))
KIT.append(lambda: toggle(False))


def setting_icon(name, fn, on):
    s = Svg(120, 120)
    s.add(circle(60, 60, 54, fill=s.rad([(0, P["sky"][0]), (1, P["sky"][1])], cx=0.4, cy=0.35), stroke=LINE,
                 stroke_width=OUT_W))
    fn(s, 60, 60, 74, on)
    return f"icons/{name}_{'on' if on else 'off'}", s, None


for _n, _fn in (("sound", ic_speaker), ("music", ic_note), ("vibrate", ic_vibrate)):
    KIT.append(lambda n=_n, fn=_fn: setting_icon(n, fn, True))
    KIT.append(lambda n=_n, fn=_fn: setting_icon(n, fn, False))


# --- HUD ----------------------------------------------------------------------------------------

def coin_art(s, cx, cy, r):
    light, base, deep = P["butter"]
    s.add(circle(cx, cy + r * 0.1, r, fill=deep, stroke=LINE, stroke_width=max(3, r * 0.1)))
    s.add(circle(cx, cy, r, fill=s.rad([(0, light), (0.65, base), (1, deep)], cx=0.38, cy=0.3, r=0.8),
                 stroke=LINE, stroke_width=max(3, r * 0.1)))
    s.add(circle(cx, cy, r * 0.7, fill="none", stroke=deep, stroke_width=max(2, r * 0.07), opacity=0.9))
    s.add(path(heart_d(cx, cy + r * 0.04, r * 0.78), fill=s.lin([(0, light), (1, base)]), stroke=deep,
               stroke_width=max(2, r * 0.07), stroke_linejoin="round"))
    s.add(path(f"M{f(cx - r * 0.62)},{f(cy - r * 0.2)} A{f(r * 0.65)},{f(r * 0.65)} 0 0 1 {f(cx - r * 0.1)},{f(cy - r * 0.66)}",
               fill="none", stroke="#FFFFFF", stroke_width=r * 0.12, stroke_linecap="round", opacity=0.75))


@piece
def coin():
    s = Svg(96, 96)
    coin_art(s, 48, 46, 40)
    return "hud/coin", s, None


@piece
def coin_panel():
    s = Svg(320, 110)
    light, base, deep = P["cream"]
    s.add(group(rrect(22, 22, 290, 76, 38), fill=P["rose"][2], opacity=0.25, filter=s.blur(4)))
    s.add(rrect(22, 16, 290, 76, 38, fill=s.lin([(0, "#FFFFFF"), (1, light)]), stroke=LINE, stroke_width=OUT_W))
    s.add(rrect(40, 24, 254, 20, 10, fill=HILITE, opacity=0.7))
    # the plus bubble at the right end
    s.add(circle(276, 54, 26, fill=s.rad([(0, P["mint"][0]), (1, P["mint"][1])], cx=0.4, cy=0.3), stroke=LINE,
                 stroke_width=OUT_W))
    icon_stroke(s, "M264,54 L288,54 M276,42 L276,66", 8)
    coin_art(s, 48, 52, 40)
    return "hud/coin_panel", s, None


@piece
def lock():
    s = Svg(96, 112)
    light, base, deep = P["lavender"]
    s.add(path("M28,52 L28,36 A20,20 0 0 1 68,36 L68,52", fill="none", stroke=LINE, stroke_width=20,
               stroke_linecap="round"))
    s.add(path("M28,52 L28,36 A20,20 0 0 1 68,36 L68,52", fill="none", stroke=P["cream"][2], stroke_width=9,
               stroke_linecap="round"))
    s.add(rrect(12, 48, 72, 56, 18, fill=deep, stroke=LINE, stroke_width=OUT_W, transform="translate(0,4)"))
    s.add(rrect(12, 48, 72, 56, 18, fill=s.lin([(0, light), (1, base)]), stroke=LINE, stroke_width=OUT_W))
    s.add(path(heart_d(48, 74, 30), fill=P["rose"][1], stroke=INK, stroke_width=4, stroke_linejoin="round"))
    s.add(rrect(20, 54, 40, 8, 4, fill=HILITE, opacity=0.7))
    return "hud/lock", s, None


@piece
def price_tag():
    s = Svg(230, 100)
    light, base, deep = P["butter"]
    d = "M40,12 L200,12 Q214,12 214,26 L214,74 Q214,88 200,88 L40,88 L12,50 Z"
    s.add(group(path(d), fill=deep, opacity=0.3, filter=s.blur(4), transform="translate(0,6)"))
    s.add(path(d, fill=s.lin([(0, light), (1, base)]), stroke=LINE, stroke_width=OUT_W, stroke_linejoin="round"))
    s.add(circle(40, 50, 9, fill=P["cream"][0], stroke=LINE, stroke_width=5))
    s.add(rrect(60, 20, 140, 16, 8, fill=HILITE, opacity=0.7))
    coin_art(s, 76, 52, 20)
    return "hud/price_tag", s, {"border": [100, 20, 40, 20]}


@piece
def ad_badge():
    s = Svg(110, 84)
    pressable_rect(s, 6, 6, 98, 62, 26, "rose", lip=6)
    ic_video(s, 55, 37, 54)
    return "hud/ad_badge", s, None


def star_art(s, cx, cy, r, filled=True):
    light, base, deep = P["butter"]
    d = round_star_d(cx, cy + r * 0.06, r, r * 0.5)
    if filled:
        s.add(group(path(round_star_d(cx, cy + r * 0.16, r, r * 0.5)), fill=deep, opacity=0.35, filter=s.blur(r * 0.06)))
        s.add(path(d, fill=s.rad([(0, light), (0.6, base), (1, deep)], cx=0.42, cy=0.35, r=0.7), stroke=LINE,
                   stroke_width=max(3, r * 0.09), stroke_linejoin="round"))
        s.add(path(round_star_d(cx - r * 0.05, cy - r * 0.02, r * 0.55, r * 0.27), fill=HILITE, opacity=0.45))
        s.add(ellipse(cx - r * 0.3, cy - r * 0.22, r * 0.12, r * 0.07, fill="#FFFFFF", opacity=0.85,
                      transform=f"rotate(-35 {f(cx - r * 0.3)} {f(cy - r * 0.22)})"))
    else:
        s.add(path(d, fill=P["cream"][1], stroke=P["cream"][2], stroke_width=max(3, r * 0.09),
                   stroke_linejoin="round"))
        s.add(path(round_star_d(cx, cy + r * 0.06, r * 0.7, r * 0.35), fill="none", stroke=P["cream"][2],
                   stroke_width=max(2, r * 0.05), stroke_dasharray=f"{f(r * 0.12)} {f(r * 0.1)}", opacity=0.9))


@piece
def star():
    s = Svg(128, 128)
    star_art(s, 64, 62, 56)
    return "hud/star", s, None


@piece
def star_empty():
    s = Svg(128, 128)
    star_art(s, 64, 62, 56, filled=False)
    return "hud/star_empty", s, None


@piece
def heart():
    s = Svg(96, 90)
    light, base, deep = P["rose"]
    s.add(path(heart_d(48, 48, 84), fill=s.rad([(0, light), (0.7, base), (1, deep)], cx=0.38, cy=0.3), stroke=LINE,
               stroke_width=OUT_W, stroke_linejoin="round"))
    s.add(ellipse(30, 30, 9, 6, fill="#FFFFFF", opacity=0.8, transform="rotate(-35 30 30)"))
    return "hud/heart", s, None


@piece
def noti_dot():
    s = Svg(48, 48)
    s.add(circle(24, 24, 18, fill=s.rad([(0, "#FF9DB8"), (1, "#EE5C88")], cx=0.4, cy=0.3), stroke="#FFFFFF",
                 stroke_width=5))
    s.add(ellipse(18, 17, 5, 3, fill="#FFFFFF", opacity=0.85))
    return "hud/noti_dot", s, None


def tab(on):
    s = Svg(260, 120)
    color = "rose" if on else "sky"
    light, base, deep = P[color]
    d = "M8,118 L8,40 Q8,10 38,10 L222,10 Q252,10 252,40 L252,118 Z"
    if on:
        s.add(path(d, fill=s.lin([(0, light), (1, base)]), stroke=LINE, stroke_width=OUT_W, stroke_linejoin="round"))
        s.add(rrect(28, 20, 204, 22, 11, fill=HILITE, opacity=0.75))
    else:
        # a resting tab sits a little lower and quieter than the chosen one
        d = "M8,118 L8,50 Q8,24 36,24 L224,24 Q252,24 252,50 L252,118 Z"
        s.add(path(d, fill=s.lin([(0, light), (1, base)]), stroke=LINE, stroke_width=OUT_W,
                   stroke_linejoin="round"))
        s.add(rrect(30, 32, 200, 16, 8, fill=HILITE, opacity=0.5))
        s.add(rrect(8, 104, 244, 14, 0, fill=deep, opacity=0.25))
    return f"hud/tab_{'on' if on else 'off'}", s, {"border": [44, 10, 44, 44]}


KIT.append(lambda: tab(True))
KIT.append(lambda: tab(False))


@piece
def toast():
    s = Svg(760, 150)
    s.add(group(rrect(20, 26, 720, 104, 52), fill=INK, opacity=0.25, filter=s.blur(8)))
    s.add(rrect(20, 18, 720, 104, 52, fill=s.lin([(0, "#FFFFFF", 0.97), (1, P["cream"][1], 0.97)]), stroke=LINE,
                stroke_width=OUT_W))
    s.add(rrect(48, 28, 664, 22, 11, fill=HILITE, opacity=0.8))
    s.add(path(heart_d(76, 70, 36), fill=P["rose"][1], stroke=LINE, stroke_width=4, stroke_linejoin="round"))
    return "hud/toast", s, {"border": [120, 40, 70, 40]}


# --- pop-up -------------------------------------------------------------------------------------

@piece
def popup_frame():
    w, h = 900, 1100
    s = Svg(w, h)
    light, base, deep = P["cream"]
    s.add(group(rrect(24, 40, w - 48, h - 64, 64), fill=INK, opacity=0.3, filter=s.blur(12)))
    s.add(rrect(24, 24, w - 48, h - 64, 64, fill=P["rose"][1], stroke=LINE, stroke_width=OUT_W))
    s.add(rrect(44, 44, w - 88, h - 104, 46, fill=s.lin([(0, "#FFFFFF"), (0.3, light), (1, base)]), stroke=LINE,
                stroke_width=4))
    # scalloped stitching just inside the panel
    s.add(rrect(62, 62, w - 124, h - 140, 32, fill="none", stroke=P["rose"][1], stroke_width=4,
                stroke_dasharray="14 12", stroke_linecap="round"))
    # polka dots on the pink rim
    for x in range(90, w - 60, 80):
        s.add(circle(x, 34, 4, fill=HILITE, opacity=0.7))
        s.add(circle(x, h - 50, 4, fill=HILITE, opacity=0.7))
    return "popup/frame", s, {"border": [110, 110, 110, 110]}


@piece
def popup_ribbon():
    w, h = 780, 190
    s = Svg(w, h)
    light, base, deep = P["rose"]
    for sgn in (-1, 1):
        x0 = w / 2 + sgn * 330
        tail = poly_d([(x0, 60), (x0 + sgn * 56, 60), (x0 + sgn * 30, 105), (x0 + sgn * 56, 150), (x0, 150)])
        s.add(path(tail, fill=deep, stroke=LINE, stroke_width=OUT_W, stroke_linejoin="round"))
    d = "M60,40 Q390,0 720,40 L720,140 Q390,100 60,140 Z"
    s.add(group(path(d), fill=INK, opacity=0.25, filter=s.blur(6), transform="translate(0,8)"))
    s.add(path(d, fill=s.lin([(0, light), (0.5, base), (1, base)]), stroke=LINE, stroke_width=OUT_W,
               stroke_linejoin="round"))
    s.add(path("M90,52 Q390,16 690,52", fill="none", stroke=HILITE, stroke_width=10, stroke_linecap="round",
               opacity=0.7))
    s.add(path("M70,128 Q390,90 710,128", fill="none", stroke=deep, stroke_width=4, stroke_dasharray="10 10",
               opacity=0.8))
    return "popup/ribbon", s, None


@piece
def backdrop():
    s = Svg(64, 64)
    s.add('<rect x="0" y="0" width="64" height="64" fill="#3B2233" fill-opacity="0.6"/>')
    return "popup/backdrop", s, None


@piece
def panel_small():
    s = Svg(400, 300)
    light, base, deep = P["cream"]
    s.add(group(rrect(10, 16, 380, 270, 48), fill=INK, opacity=0.22, filter=s.blur(6)))
    s.add(rrect(10, 10, 380, 270, 48, fill=s.lin([(0, "#FFFFFF"), (1, base)]), stroke=LINE, stroke_width=OUT_W))
    s.add(rrect(26, 26, 348, 238, 34, fill="none", stroke=P["rose"][1], stroke_width=4, stroke_dasharray="12 10",
                stroke_linecap="round"))
    return "popup/panel", s, {"border": [70, 70, 70, 70]}


# --- loading and splash -------------------------------------------------------------------------

@piece
def bar_back():
    s = Svg(500, 76)
    s.add(rrect(6, 10, 488, 60, 30, fill=P["rose"][2], stroke=LINE, stroke_width=OUT_W))
    s.add(rrect(6, 6, 488, 60, 30, fill=s.lin([(0, P["cream"][2]), (0.4, P["cream"][1]), (1, "#FFFFFF")]),
                stroke=LINE, stroke_width=OUT_W))
    return "loading/bar_back", s, {"border": [36, 30, 36, 30]}


@piece
def bar_fill():
    s = Svg(464, 40)
    s.add(rrect(2, 2, 460, 36, 18, fill=s.lin([(0, P["rose"][1]), (0.5, P["peach"][1]), (1, P["butter"][1])], 0, 0, 1, 0)))
    s.add(rrect(2, 2, 460, 36, 18, fill=s.lin([(0, "#FFFFFF", 0.55), (0.5, "#FFFFFF", 0), (1, P["rose"][2], 0.25)])))
    for x in range(24, 450, 36):
        s.add(circle(x, 20, 5, fill="#FFFFFF", opacity=0.45))
    return "loading/bar_fill", s, None


@piece
def loading_star():
    s = Svg(110, 110)
    s.add(circle(55, 55, 50, fill=s.rad([(0, "#FFFFFF", 0.9), (0.45, P["butter"][0], 0.6), (1, P["butter"][1], 0)])))
    star_art(s, 55, 53, 38)
    return "loading/star", s, None


def text_outline(text, font_path, size, x, y, anchor="middle", spacing=0.0):
    """The text as SVG path data (font units -> px), baseline at y."""
    from fontTools.pens.svgPathPen import SVGPathPen
    from fontTools.pens.transformPen import TransformPen
    from fontTools.ttLib import TTFont
    font = TTFont(font_path)
    gs = font.getGlyphSet()
    cmap = font.getBestCmap()
    upm = font["head"].unitsPerEm
    k = size / upm
    names = [cmap[ord(c)] for c in text]
    width = sum(gs[n].width for n in names) * k + spacing * size * (len(names) - 1)
    cx = x - (width / 2 if anchor == "middle" else 0)
    out = []
    for n in names:
        pen = SVGPathPen(gs)
        gs[n].draw(TransformPen(pen, (k, 0, 0, -k, cx, y)))
        out.append(pen.getCommands())
        cx += gs[n].width * k + spacing * size
    return " ".join(out), width


TITLE_FONT = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf"


def logo_art(s, cx, cy, scale=1.0):
    k = scale
    # a soft cloud plaque
    blobs = [(-250, 10, 120), (-120, -40, 140), (40, -60, 150), (190, -30, 130), (300, 20, 100),
             (-320, 60, 80), (0, 60, 190), (230, 70, 110), (-200, 90, 110)]
    cloud = "".join(circle(cx + x * k, cy + y * k, r * k) for x, y, r in blobs)
    s.add(group(cloud, fill=P["rose"][2], opacity=0.35, filter=s.blur(10 * k), transform=f"translate(0,{f(16 * k)})"))
    s.add(group(cloud, fill=LINE, stroke=LINE, stroke_width=2 * OUT_W * k))
    s.add(group(cloud, fill=s.lin([(0, "#FFFFFF"), (1, P["rose"][0])], units="userSpaceOnUse", x1=0,
                                  y1=cy - 200 * k, x2=0, y2=cy + 200 * k)))
    # lettering: "Paper Doll" big in rose, "Tales" on a ribbon
    d1, _ = text_outline("Paper Doll", TITLE_FONT, 118 * k, cx, cy + 10 * k, spacing=0.01)
    s.add(path(d1, fill=LINE, stroke=LINE, stroke_width=22 * k, stroke_linejoin="round"))
    s.add(path(d1, fill=s.lin([(0, "#FFC2D6"), (0.5, P["rose"][1]), (1, P["rose"][2])], units="userSpaceOnUse",
                              x1=0, y1=cy - 80 * k, x2=0, y2=cy + 10 * k),
               stroke="#FFFFFF", stroke_width=5 * k, stroke_linejoin="round"))
    # ribbon
    rw, ry = 300 * k, cy + 40 * k
    rib = (f"M{f(cx - rw / 2)},{f(ry)} Q{f(cx)},{f(ry - 18 * k)} {f(cx + rw / 2)},{f(ry)} L{f(cx + rw / 2)},{f(ry + 84 * k)} "
           f"Q{f(cx)},{f(ry + 66 * k)} {f(cx - rw / 2)},{f(ry + 84 * k)} Z")
    for sgn in (-1, 1):
        x0 = cx + sgn * rw / 2
        s.add(path(poly_d([(x0 - sgn * 10 * k, ry + 18 * k), (x0 + sgn * 60 * k, ry + 18 * k),
                           (x0 + sgn * 38 * k, ry + 56 * k), (x0 + sgn * 60 * k, ry + 96 * k),
                           (x0 - sgn * 10 * k, ry + 96 * k)]),
                   fill=P["lavender"][2], stroke=LINE, stroke_width=OUT_W * k, stroke_linejoin="round"))
    s.add(path(rib, fill=s.lin([(0, P["lavender"][0]), (1, P["lavender"][1])]), stroke=LINE,
               stroke_width=OUT_W * k, stroke_linejoin="round"))
    d2, _ = text_outline("Tales", TITLE_FONT, 66 * k, cx, ry + 62 * k, spacing=0.04)
    s.add(path(d2, fill=LINE, stroke=LINE, stroke_width=10 * k, stroke_linejoin="round"))
    s.add(path(d2, fill="#FFFFFF"))
    # sparkles and a heart
    for x, y, r in ((-330, -70, 26), (320, -90, 22), (350, 110, 16), (-350, 140, 14)):
        sparkle_art(s, cx + x * k, cy + y * k, r * k)
    s.add(path(heart_d(cx + 250 * k, cy - 110 * k, 56 * k), fill=P["rose"][1], stroke=LINE, stroke_width=OUT_W * k,
               stroke_linejoin="round", transform=f"rotate(14 {f(cx + 250 * k)} {f(cy - 110 * k)})"))
    star_art(s, cx - 260 * k, cy - 110 * k, 34 * k)


def sparkle_art(s, cx, cy, r, color="#FFFFFF", glow=P["butter"][1]):
    s.add(circle(cx, cy, r * 1.2, fill=s.rad([(0, glow, 0.7), (1, glow, 0)])))
    d = (f"M{f(cx)},{f(cy - r)} Q{f(cx + r * 0.16)},{f(cy - r * 0.16)} {f(cx + r)},{f(cy)} "
         f"Q{f(cx + r * 0.16)},{f(cy + r * 0.16)} {f(cx)},{f(cy + r)} Q{f(cx - r * 0.16)},{f(cy + r * 0.16)} "
         f"{f(cx - r)},{f(cy)} Q{f(cx - r * 0.16)},{f(cy - r * 0.16)} {f(cx)},{f(cy - r)} Z")
    s.add(path(d, fill=color))


@piece
def logo():
    s = Svg(900, 520)
    logo_art(s, 450, 250, 1.0)
    return "loading/logo", s, None


def pastel_background(s, w, h, seed=3):
    s.add(f'<rect x="0" y="0" width="{w}" height="{h}" fill="{s.lin([(0, P["rose"][0]), (0.55, P["peach"][0]), (1, P["butter"][0])])}"/>')
    # soft sun glow and clouds
    s.add(circle(w * 0.5, h * 0.38, w * 0.75, fill=s.rad([(0, "#FFFFFF", 0.7), (1, "#FFFFFF", 0)])))
    # a loose diagonal pattern of tiny hearts, stars and dots
    import random
    rnd = random.Random(seed)
    step = 120
    for row, y in enumerate(range(40, h, step)):
        for col, x in enumerate(range(40 + (row % 2) * step // 2, w, step)):
            kind = (row + col) % 3
            jx, jy = rnd.uniform(-14, 14), rnd.uniform(-14, 14)
            c = rnd.choice(["rose", "lavender", "sky", "mint", "butter"])
            if kind == 0:
                s.add(path(heart_d(x + jx, y + jy, 26), fill=P[c][1], opacity=0.45))
            elif kind == 1:
                s.add(path(round_star_d(x + jx, y + jy, 14, 7), fill=P[c][1], opacity=0.5))
            else:
                s.add(circle(x + jx, y + jy, 6, fill=P[c][1], opacity=0.5))
    # rolling hills of cloud at the bottom
    for i, (c, yo) in enumerate((("lavender", 0), ("rose", 60), ("cream", 120))):
        y0 = h - 300 + yo
        d = f"M0,{h} L0,{y0}"
        for x in range(0, w + 1, 180):
            d += f" Q{x + 90},{y0 - 70 + (i * 13 % 30)} {x + 180},{y0}"
        d += f" L{w},{h} Z"
        s.add(path(d, fill=P[c][1] if c != "cream" else "#FFFFFF", opacity=0.75 if c != "cream" else 0.9))


@piece
def splash_cover():
    s = Svg(1080, 1920)
    pastel_background(s, 1080, 1920)
    logo_art(s, 540, 760, 1.1)
    return "splash/cover", s, None


@piece
def loading_background():
    s = Svg(1080, 1920)
    pastel_background(s, 1080, 1920, seed=7)
    return "loading/background", s, None


# --- hands (world art, ppu 48) --------------------------------------------------------------

def capsule_d(x0, y0, x1, y1):
    return f"M{f(x0)},{f(y0)} L{f(x1)},{f(y1)}"


def finger(s, x0, y0, x1, y1, w, light, shade, line, nail=True):
    d = capsule_d(x0, y0, x1, y1)
    s.add(path(d, fill="none", stroke=line, stroke_width=w + 12, stroke_linecap="round"))
    s.add(path(d, fill="none", stroke=s.skin, stroke_width=w, stroke_linecap="round"))
    # shade along the right side of the finger, light from the top left
    s.add(path(capsule_d(x0 + w * 0.22, y0, x1 + w * 0.22, y1), fill="none", stroke=shade, stroke_width=w * 0.3,
               stroke_linecap="round", opacity=0.55))
    if nail:
        s.add(ellipse(x1, y1 + w * 0.08, w * 0.26, w * 0.3, fill=P["rose"][0], stroke=line, stroke_width=2.5,
                      opacity=0.95))
        s.add(ellipse(x1 - w * 0.07, y1 - w * 0.02, w * 0.07, w * 0.1, fill="#FFFFFF", opacity=0.8))


def hand_layers(skin):
    """The carrying hand seen from its back, hanging from the top, pinching at (190, 394).
    back: cuff, wrist, palm and fingers; front: the thumb, drawn over the carried item."""
    light, shade, line = SKINS[skin]
    w, h = 384, 432
    back, front = Svg(w, h), Svg(w, h)
    for s in (back, front):
        s.skin = s.lin([(0, light), (1, shade)], units="userSpaceOnUse", x1=0, y1=60, x2=0, y2=420)
    b = back
    # fingers first, so the palm's edge reads as the knuckle line
    finger(b, 276, 262, 280, 312, 34, light, shade, line)
    finger(b, 252, 276, 254, 342, 38, light, shade, line)
    finger(b, 226, 284, 224, 360, 40, light, shade, line)
    finger(b, 198, 284, 196, 372, 40, light, shade, line)
    palm = ("M152,50 C152,130 116,200 120,256 C126,296 160,316 200,316 C248,316 286,296 290,254 "
            "C294,206 244,130 244,50 Z")
    b.add(path(palm, fill=b.skin, stroke=line, stroke_width=6, stroke_linejoin="round"))
    b.add(ellipse(176, 200, 26, 42, fill="#FFFFFF", opacity=0.25, transform="rotate(12 176 200)"))
    for x in (204, 232, 258):
        b.add(path(f"M{x - 10},300 Q{x},308 {x + 10},300", fill="none", stroke=line, stroke_width=3.5,
                   stroke_linecap="round", opacity=0.55))
    b.add(ellipse(238, 262, 26, 14, fill=P["rose"][1], opacity=0.3))
    # sleeve cuff with a cream frill
    b.add(rrect(122, -30, 150, 110, 30, fill=b.lin([(0, P["rose"][0]), (1, P["rose"][1])]), stroke=LINE,
                stroke_width=5))
    b.add(rrect(140, -10, 22, 70, 11, fill=HILITE, opacity=0.45))
    fr = "M114,78"
    for i in range(6):
        fr += " q14,26 28,0"
    fr += " L282,66 L114,66 Z"
    b.add(path(fr, fill=P["cream"][0], stroke=LINE, stroke_width=4, stroke_linejoin="round"))
    # thumb, in front of the item
    t = front
    thumb = "M136,214 Q112,298 170,378"
    t.add(path(thumb, fill="none", stroke=line, stroke_width=56, stroke_linecap="round"))
    t.add(path(thumb, fill="none", stroke=t.skin, stroke_width=44, stroke_linecap="round"))
    t.add(path("M126,240 Q116,290 142,330", fill="none", stroke="#FFFFFF", stroke_width=9, stroke_linecap="round",
               opacity=0.35))
    t.add(path("M150,228 Q138,300 182,362", fill="none", stroke=shade, stroke_width=10, stroke_linecap="round",
               opacity=0.5))
    side = {"ppu": 48, "pivot": [round(188 / w, 3), round(1 - 394 / h, 3)]}
    return back, front, side


for _skin in SKINS:
    def _mk(skin=_skin, layer=0):
        back, front, side = hand_layers(skin)
        return (f"hand/carry_{skin}_{'back' if layer == 0 else 'front'}", back if layer == 0 else front, side)
    KIT.append(lambda skin=_skin: _mk(skin, 0))
    KIT.append(lambda skin=_skin: _mk(skin, 1))


@piece
def point_hand():
    """Tutorial pointer: a translucent cream glove, index finger up-left, tip at the pivot."""
    w, h = 288, 336
    s = Svg(w, h)
    line = P["lavender"][2]
    fill = s.lin([(0, "#FFFFFF"), (1, P["lavender"][0])])
    g = []
    # finger from tip (70, 40) down-right into the hand
    g.append(path("M70,44 L128,150", fill="none", stroke=line, stroke_width=58, stroke_linecap="round"))
    palm = "M112,150 Q170,120 232,160 Q276,200 262,262 Q246,320 176,322 Q110,320 96,262 Q86,206 112,150 Z"
    g.append(path(palm, fill=line, stroke=line, stroke_width=12, stroke_linejoin="round"))
    for x, y in ((186, 150), (226, 176), (250, 216)):
        g.append(circle(x, y, 30, fill=line))
    g.append(path("M96,236 Q58,228 50,200", fill="none", stroke=line, stroke_width=50, stroke_linecap="round"))
    # fills
    g.append(path("M70,44 L128,150", fill="none", stroke="#FFFFFF", stroke_width=46, stroke_linecap="round"))
    for x, y in ((186, 150), (226, 176), (250, 216)):
        g.append(circle(x, y, 24, fill=fill))
    g.append(path(palm, fill=fill))
    g.append(path("M96,236 Q58,228 50,200", fill="none", stroke="#FFFFFF", stroke_width=38, stroke_linecap="round"))
    g.append(path("M70,44 L112,122", fill="none", stroke="#FFFFFF", stroke_width=46, stroke_linecap="round"))
    g.append(ellipse(64, 40, 10, 14, fill=P["rose"][0], transform="rotate(-30 64 40)"))
    g.append(path("M150,270 Q190,290 230,262", fill="none", stroke=line, stroke_width=5, stroke_linecap="round",
                  opacity=0.6))
    s.add(group(g, opacity=0.88))
    # a glow ring at the fingertip
    s.add(circle(60, 28, 24, fill="none", stroke="#FFFFFF", stroke_width=6, opacity=0.8))
    return "hand/point", s, {"ppu": 48, "pivot": [round(60 / w, 3), round(1 - 28 / h, 3)]}


# --- speech bubble (world, ppu 48) ------------------------------------------------------------

@piece
def bubble():
    w, h = 640, 280
    s = Svg(w, h)
    s.add(group(rrect(12, 20, w - 24, h - 36, 90), fill=P["rose"][2], opacity=0.25, filter=s.blur(6)))
    s.add(rrect(12, 12, w - 24, h - 36, 90, fill=s.lin([(0, "#FFFFFF"), (1, P["cream"][0])]), stroke=P["rose"][2],
                stroke_width=7))
    s.add(rrect(60, 28, w - 120, 26, 13, fill=P["rose"][0], opacity=0.6))
    return "bubble/bubble", s, {"ppu": 48, "border": [100, 100, 100, 100]}


@piece
def bubble_tail():
    """Tail of the bubble: its tip is the bottom-right corner; its top edge overlaps the bubble."""
    w, h = 110, 100
    s = Svg(w, h)
    d = "M8,0 L72,0 Q76,50 106,96 Q40,86 8,0 Z"
    s.add(path(d, fill=s.lin([(0, P["cream"][0]), (1, "#FFFFFF")])))
    s.add(path("M72,12 Q76,50 106,96 Q40,86 8,12", fill="none", stroke=P["rose"][2], stroke_width=7,
               stroke_linejoin="round", stroke_linecap="round"))
    return "bubble/tail", s, {"ppu": 48}


# --- particles and effects (world, ppu 32) ------------------------------------------------------

@piece
def sparkle():
    s = Svg(64, 64)
    sparkle_art(s, 32, 32, 28)
    s.add(circle(32, 32, 4, fill="#FFFFFF"))
    return "fx/sparkle", s, None


@piece
def equip_burst():
    s = Svg(256, 256)
    c = 128
    s.add(circle(c, c, 120, fill=s.rad([(0, "#FFFFFF", 0.0), (0.55, "#FFFFFF", 0.0), (0.75, P["butter"][0], 0.7),
                                         (0.88, P["rose"][1], 0.45), (1, P["rose"][1], 0)])))
    for i in range(12):
        a = math.radians(i * 30)
        r0, r1 = 70, 112 if i % 2 == 0 else 96
        s.add(path(f"M{f(c + r0 * math.cos(a))},{f(c + r0 * math.sin(a))} L{f(c + r1 * math.cos(a))},{f(c + r1 * math.sin(a))}",
                   stroke="#FFFFFF", stroke_width=10 if i % 2 == 0 else 6, stroke_linecap="round", opacity=0.9))
    for i in range(6):
        a = math.radians(15 + i * 60)
        sparkle_art(s, c + 100 * math.cos(a), c + 100 * math.sin(a), 14)
    return "fx/equip_burst", s, None


CONFETTI = [("rose", "rect"), ("butter", "circle"), ("mint", "rect"), ("sky", "heart"), ("lavender", "rect"),
            ("peach", "star")]


def confetti(i):
    color, shape = CONFETTI[i]
    light, base, deep = P[color]
    s = Svg(40, 40)
    fill = s.lin([(0, light), (1, deep)])
    if shape == "rect":
        s.add(rrect(10, 4, 20, 32, 5, fill=fill, transform="rotate(12 20 20)"))
        s.add(rrect(13, 8, 5, 22, 2.5, fill="#FFFFFF", opacity=0.5, transform="rotate(12 20 20)"))
    elif shape == "circle":
        s.add(circle(20, 20, 14, fill=fill))
        s.add(circle(15, 15, 4, fill="#FFFFFF", opacity=0.6))
    elif shape == "heart":
        s.add(path(heart_d(20, 21, 34), fill=fill))
    else:
        s.add(path(round_star_d(20, 21, 18, 9), fill=fill))
    return f"fx/confetti_{i + 1}", s, None


for _i in range(len(CONFETTI)):
    KIT.append(lambda i=_i: confetti(i))


@piece
def firework():
    s = Svg(192, 192)
    c = 96
    s.add(circle(c, c, 90, fill=s.rad([(0, "#FFFFFF", 0.9), (0.2, P["butter"][0], 0.6), (1, P["rose"][1], 0)])))
    cols = ["rose", "butter", "mint", "sky", "lavender", "peach"]
    for i in range(16):
        a = math.radians(i * 22.5)
        r1 = 84 if i % 2 == 0 else 62
        col = P[cols[i % len(cols)]][1]
        x1, y1 = c + r1 * math.cos(a), c + r1 * math.sin(a)
        s.add(path(f"M{f(c + 24 * math.cos(a))},{f(c + 24 * math.sin(a))} L{f(x1)},{f(y1)}", stroke=col,
                   stroke_width=7, stroke_linecap="round"))
        s.add(circle(x1, y1, 6, fill="#FFFFFF"))
    return "fx/firework", s, None


@piece
def firework_spark():
    s = Svg(32, 32)
    s.add(circle(16, 16, 15, fill=s.rad([(0, "#FFFFFF"), (0.35, P["butter"][0], 0.9), (1, P["butter"][1], 0)])))
    return "fx/firework_spark", s, None


@piece
def glow():
    s = Svg(128, 128)
    s.add(circle(64, 64, 62, fill=s.rad([(0, "#FFFFFF", 0.95), (0.4, P["butter"][0], 0.5), (1, P["rose"][0], 0)])))
    return "fx/glow", s, None


@piece
def tap_ring():
    s = Svg(128, 128)
    s.add(circle(64, 64, 48, fill="none", stroke="#FFFFFF", stroke_width=10, opacity=0.9))
    s.add(circle(64, 64, 48, fill="none", stroke=P["rose"][1], stroke_width=4))
    for i in range(8):
        a = math.radians(i * 45 + 22.5)
        s.add(circle(64 + 58 * math.cos(a), 64 + 58 * math.sin(a), 4, fill=P["butter"][1]))
    return "fx/tap", s, None


@piece
def heart_particle():
    s = Svg(48, 48)
    s.add(path(heart_d(24, 25, 42), fill=s.lin([(0, P["rose"][0]), (1, P["rose"][1])])))
    s.add(ellipse(16, 16, 5, 3, fill="#FFFFFF", opacity=0.8, transform="rotate(-35 16 16)"))
    return "fx/heart", s, None


@piece
def star_particle():
    s = Svg(48, 48)
    s.add(path(round_star_d(24, 25, 22, 11), fill=s.lin([(0, P["butter"][0]), (1, P["butter"][1])])))
    return "fx/star", s, None


# ---------------------------------------------------------------------------------------------

def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=os.path.join(os.path.dirname(__file__), "..", "art", "ui"))
    args = ap.parse_args()
    out = os.path.normpath(args.out)
    written = set()
    for make in KIT:
        rel, svg, side = make()
        if rel in written:
            sys.exit(f"ui_kit: two pieces named {rel}")
        written.add(rel)
        p = os.path.join(out, rel + ".svg")
        os.makedirs(os.path.dirname(p), exist_ok=True)
        _write_if_changed(p, svg.text())
        sp = os.path.join(out, rel + ".sprite.json")
        if side:
            _write_if_changed(sp, json.dumps(side) + "\n")
        elif os.path.exists(sp):
            os.remove(sp)
    print(f"ui_kit: {len(written)} pieces in {out}")


def _write_if_changed(p, text):
    if os.path.exists(p):
        with open(p, encoding="utf-8") as fh:
            if fh.read() == text:
                return
    with open(p, "w", encoding="utf-8") as fh:
        fh.write(text)


if __name__ == "__main__":
    main()
