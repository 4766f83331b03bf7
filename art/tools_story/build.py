#!/usr/bin/env python3
"""Writes the chapter scene art (art/story/) and the doll-selection art (art/select/).

Edit this file, not the SVGs: `python3 art/tools_story/build.py`. Backgrounds are drawn at 32 px
per world unit, actors and props at 64 (their sidecars say so). Palette and line follow
art/README.md: warm pastels, cocoa-plum outlines, light from the top left.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
LINE = "#8E5A6E"
DEEP = "#6E3F55"
CREAM = "#FFFBF4"

_gid = [0]


def gid(p):
    _gid[0] += 1
    return "%s%d" % (p, _gid[0])


def grad(top, bottom, horiz=False):
    i = gid("g")
    x2, y2 = ("1", "0") if horiz else ("0", "1")
    return i, ('<linearGradient id="%s" x1="0" y1="0" x2="%s" y2="%s"><stop offset="0" stop-color="%s"/>'
               '<stop offset="1" stop-color="%s"/></linearGradient>' % (i, x2, y2, top, bottom))


class Pic:
    def __init__(self, w, h):
        self.w, self.h, self.defs, self.body = w, h, [], []

    def fill(self, top, bottom=None, horiz=False):
        if bottom is None:
            return top
        i, d = grad(top, bottom, horiz)
        self.defs.append(d)
        return "url(#%s)" % i

    def add(self, s):
        self.body.append(s)

    def svg(self):
        return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n<defs>%s'
                '<filter id="soft" x="-30%%" y="-30%%" width="160%%" height="160%%"><feGaussianBlur stdDeviation="6"/>'
                '</filter></defs>\n%s\n</svg>\n' % (self.w, self.h, self.w, self.h, "".join(self.defs), "\n".join(self.body)))


def shape(p, tag, fill, lw=4, line=LINE, extra=""):
    p.add('<%s %s fill="%s" stroke="%s" stroke-width="%s" stroke-linejoin="round" stroke-linecap="round"/>'
          % (tag, extra, fill, line, lw))


def ell(p, cx, cy, rx, ry, fill, lw=4, line=LINE):
    shape(p, "ellipse", fill, lw, line, 'cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f"' % (cx, cy, rx, ry))


def path(p, d, fill, lw=4, line=LINE):
    shape(p, "path", fill, lw, line, 'd="%s"' % d)


def rect(p, x, y, w, h, r, fill, lw=4, line=LINE):
    shape(p, "rect", fill, lw, line, 'x="%.1f" y="%.1f" width="%.1f" height="%.1f" rx="%.1f"' % (x, y, w, h, r))


def hi(p, cx, cy, rx, ry, op=0.6):
    p.add('<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="%s" opacity="%.2f"/>' % (cx, cy, rx, ry, CREAM, op))


def shadow(p, cx, cy, rx, ry, color="#8E5A6E", op=0.22):
    p.add('<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="%s" opacity="%.2f" filter="url(#soft)"/>'
          % (cx, cy, rx, ry, color, op))


def write(rel, pic, ppu=None, pivot=None):  # ppu=0: the caller writes the sidecar
    out = os.path.join(ROOT, rel + ".svg")
    os.makedirs(os.path.dirname(out), exist_ok=True)
    with open(out, "w") as fh:
        fh.write(pic.svg())
    side = os.path.join(ROOT, rel + ".sprite.json")
    if ppu or pivot:
        parts = []
        if ppu:
            parts.append('"ppu": %d' % ppu)
        if pivot:
            parts.append('"pivot": [%s, %s]' % pivot)
        with open(side, "w") as fh:
            fh.write("{%s}\n" % ", ".join(parts))


# ------------------------------------------------------------------------------ characters
def crab(w=220, h=160):
    p = Pic(w, h)
    shadow(p, w / 2, h - 10, w * 0.36, 8)
    for s in (-1, 1):
        for k in range(3):
            path(p, "M%.1f,%.1f l%.1f,%.1f" % (w / 2 + s * 40, h * 0.7 + k * 8, s * 40, 22), "none", 8, "#E0719A")
        ell(p, w / 2 + s * 78, h * 0.3, 26, 22, p.fill("#F6A5C0", "#E0719A"))
        path(p, "M%.1f,%.1f l%.1f,%.1f" % (w / 2 + s * 70, h * 0.22, s * 24, -14), "none", 5, LINE)
    ell(p, w / 2, h * 0.62, w * 0.3, h * 0.25, p.fill("#F6A5C0", "#E0719A"))
    hi(p, w / 2 - 20, h * 0.52, 20, 7)
    for s in (-1, 1):
        path(p, "M%.1f,%.1f l0,-30" % (w / 2 + s * 18, h * 0.45), "none", 4, LINE)
        ell(p, w / 2 + s * 18, h * 0.45 - 34, 10, 10, CREAM, 3)
        p.add('<circle cx="%.1f" cy="%.1f" r="5" fill="%s"/>' % (w / 2 + s * 18, h * 0.45 - 33, DEEP))
    return p


def butterfly(w=160, h=130):
    p = Pic(w, h)
    for s in (-1, 1):
        path(p, "M%.1f,%.1f Q%.1f,%.1f %.1f,%.1f Q%.1f,%.1f %.1f,%.1f Z" % (
            w / 2, h / 2, w / 2 + s * 80, -10, w / 2 + s * 70, h * 0.45, w / 2 + s * 60, h * 0.95, w / 2, h / 2),
            p.fill("#C8B6F2", "#9278D8"))
        ell(p, w / 2 + s * 34, h * 0.36, 10, 8, "#FFD978", 0)
    rect(p, w / 2 - 7, h * 0.25, 14, h * 0.55, 7, DEEP, 0)
    return p


def bird(w=150, h=120):
    p = Pic(w, h)
    ell(p, w * 0.5, h * 0.58, w * 0.34, h * 0.32, p.fill("#DFF0FB", "#5FA4D6"))
    path(p, "M%.1f,%.1f q-30,-30 -10,-44 q20,20 30,30 Z" % (w * 0.5, h * 0.5), p.fill("#A9D6F2", "#5FA4D6"))
    path(p, "M%.1f,%.1f l22,8 l-22,8 Z" % (w * 0.82, h * 0.5), "#FFD978", 3)
    p.add('<circle cx="%.1f" cy="%.1f" r="6" fill="%s"/>' % (w * 0.7, h * 0.46, DEEP))
    return p


def snowflake_icon(w=160, h=160):
    p = Pic(w, h)
    ell(p, w / 2, h / 2, 70, 70, p.fill("#DFF0FB", "#A9D6F2"), 6)
    for k in range(6):
        p.add('<g transform="rotate(%d %d %d)"><path d="M%d,%d l0,-52 m0,18 l-14,-14 m14,14 l14,-14" fill="none" '
              'stroke="%s" stroke-width="8" stroke-linecap="round"/></g>' % (k * 60, w / 2, h / 2, w / 2, h / 2, "#FFFBF4"))
    return p


def teacup_icon(w=160, h=160):
    p = Pic(w, h)
    ell(p, w / 2, h / 2, 70, 70, p.fill("#FDE0EA", "#F6A5C0"), 6)
    path(p, "M40,66 L120,66 Q118,118 80,120 Q42,118 40,66 Z", p.fill(CREAM, "#F3DCC2"), 6)
    path(p, "M118,76 q26,4 14,26 q-6,8 -18,6", "none", 6)
    ell(p, 80, 124, 50, 9, "#FFF3E2", 5)
    ell(p, 80, 92, 9, 9, "#F6A5C0", 0)
    path(p, "M66,52 q-8,-12 0,-22 M94,52 q-8,-12 0,-22", "none", 5)
    return p


def ball_icon(w=160, h=160):
    p = Pic(w, h)
    ell(p, w / 2, h / 2, 70, 70, p.fill("#FFF4CC", "#FFD978"), 6)
    ell(p, 80, 80, 44, 44, CREAM, 6)
    path(p, "M80,36 Q56,80 80,124 Q104,80 80,36 Z", "#F6A5C0", 0)
    path(p, "M36,80 Q80,60 124,80 Q80,100 36,80 Z", "#A9D6F2", 0)
    ell(p, 80, 80, 44, 44, "none", 6)
    hi(p, 64, 58, 14, 7)
    return p


# ------------------------------------------------------------------------------ props
def table(w=520, h=360):
    p = Pic(w, h)
    shadow(p, w / 2, h - 12, w * 0.4, 12)
    for x in (0.2, 0.8):
        rect(p, w * x - 12, h * 0.45, 24, h * 0.5, 10, p.fill("#FFE3A3", "#F2B766"))
    path(p, "M%.1f,%.1f L%.1f,%.1f Q%.1f,%.1f %.1f,%.1f L%.1f,%.1f Q%.1f,%.1f %.1f,%.1f Z" % (
        w * 0.06, h * 0.42, w * 0.94, h * 0.42, w * 1.0, h * 0.62, w * 0.9, h * 0.66, w * 0.1, h * 0.66, 0, h * 0.62,
        w * 0.06, h * 0.42), p.fill(CREAM, "#FDE0EA"))
    for k in range(7):
        ell(p, w * (0.14 + k * 0.12), h * 0.64, 14, 9, "#F6A5C0", 0)
    # teapot
    ell(p, w * 0.3, h * 0.3, 70, 56, p.fill("#DFF0FB", "#A9D6F2"))
    path(p, "M%.1f,%.1f q-50,-10 -56,-44" % (w * 0.3 - 62, h * 0.32), "none", 12)
    path(p, "M%.1f,%.1f q40,0 34,46" % (w * 0.3 + 62, h * 0.22), "none", 10)
    ell(p, w * 0.3, h * 0.16, 20, 10, "#FFD978")
    hi(p, w * 0.3 - 24, h * 0.24, 20, 10)
    # cake stand
    rect(p, w * 0.62, h * 0.36, 140, 22, 10, p.fill(CREAM, "#F3DCC2"))
    for k, c in enumerate(("#F6A5C0", "#FFD978", "#A6E4C8")):
        x = w * 0.62 + 24 + k * 46
        path(p, "M%.1f,%.1f l10,-44 l26,0 l10,44 Z" % (x - 10, h * 0.36), p.fill("#FFE9DB", "#F39A78"), 3)
        ell(p, x + 13, h * 0.36 - 50, 22, 16, c, 3)
        ell(p, x + 13, h * 0.36 - 68, 6, 6, "#E0719A", 0)
    return p


def parasol(w=520, h=700):
    p = Pic(w, h)
    rect(p, w / 2 - 8, h * 0.2, 16, h * 0.78, 8, p.fill(CREAM, "#F3DCC2"))
    path(p, "M%.1f,%.1f Q%.1f,%.1f %.1f,%.1f Z" % (20, h * 0.32, w / 2, -h * 0.12, w - 20, h * 0.32),
         p.fill("#FDE0EA", "#F6A5C0"))
    for k in range(1, 5):
        x = 20 + k * (w - 40) / 5
        path(p, "M%.1f,%.1f L%.1f,%.1f" % (w / 2, h * 0.04, x, h * 0.32), "none", 3)
    for k in range(5):
        x0 = 20 + k * (w - 40) / 5
        x1 = x0 + (w - 40) / 5
        p.add('<path d="M%.1f,%.1f Q%.1f,%.1f %.1f,%.1f" fill="%s" stroke="%s" stroke-width="4"/>'
              % (x0, h * 0.32, (x0 + x1) / 2, h * 0.38, x1, h * 0.32, "#FFFBF4" if k % 2 else "#A9D6F2", LINE))
    shadow(p, w / 2, h - 8, 60, 8)
    return p


def sandcastle(w=360, h=300):
    p = Pic(w, h)
    shadow(p, w / 2, h - 10, w * 0.42, 10)
    sand = p.fill("#FFF4CC", "#F2AE3D")
    rect(p, 30, h * 0.5, w - 60, h * 0.46, 14, sand)
    for x in (40, w / 2 - 45, w - 130):
        rect(p, x, h * 0.22, 90, h * 0.34, 10, sand)
        for k in range(3):
            rect(p, x + k * 32, h * 0.16, 24, 24, 6, sand, 3)
    path(p, "M%.1f,%.1f l0,-60 l40,14 l-40,14" % (w / 2, h * 0.16), "#F6A5C0", 4)
    path(p, "M%.1f,%.1f Q%.1f,%.1f %.1f,%.1f Z" % (w / 2 - 30, h * 0.96, w / 2, h * 0.6, w / 2 + 30, h * 0.96),
         "#C4845E", 3)
    return p


def cart(w=560, h=480, canopy=("#DDF6EA", "#56BE93"), body=("#FFF4CC", "#FFD978")):
    p = Pic(w, h)
    shadow(p, w / 2, h - 10, w * 0.42, 12)
    for x in (0.12, 0.88):
        rect(p, w * x - 8, h * 0.1, 16, h * 0.5, 8, p.fill(CREAM, "#F3DCC2"))
    path(p, "M%.1f,%.1f Q%.1f,%.1f %.1f,%.1f L%.1f,%.1f L%.1f,%.1f Z" % (
        w * 0.04, h * 0.22, w / 2, -h * 0.04, w * 0.96, h * 0.22, w * 0.96, h * 0.3, w * 0.04, h * 0.3), p.fill(*canopy))
    for k in range(6):
        x = w * 0.04 + k * w * 0.92 / 6
        p.add('<path d="M%.1f,%.1f q%.1f,40 %.1f,0" fill="%s" stroke="%s" stroke-width="4"/>'
              % (x, h * 0.3, w * 0.077, w * 0.153, canopy[0] if k % 2 else CREAM, LINE))
    rect(p, w * 0.08, h * 0.5, w * 0.84, h * 0.34, 24, p.fill(*body))
    hi(p, w * 0.24, h * 0.56, 60, 10)
    for k, c in enumerate(("#F6A5C0", "#A9D6F2", "#A6E4C8", "#FFD978")):
        ell(p, w * (0.26 + k * 0.16), h * 0.45, 26, 24, c, 4)
    for x in (0.24, 0.76):
        ell(p, w * x, h * 0.88, 40, 40, p.fill("#EEE6FC", "#9278D8"), 5)
        ell(p, w * x, h * 0.88, 12, 12, CREAM, 3)
    return p


def snowman(w=360, h=520):
    p = Pic(w, h)
    shadow(p, w / 2, h - 12, w * 0.36, 12)
    snow = p.fill(CREAM, "#DFF0FB")
    ell(p, w / 2, h * 0.72, w * 0.38, h * 0.24, snow)
    ell(p, w / 2, h * 0.38, w * 0.28, h * 0.17, snow)
    ell(p, w / 2, h * 0.16, w * 0.2, h * 0.12, snow)
    rect(p, w * 0.3, h * 0.02, w * 0.4, 24, 10, p.fill("#C8B6F2", "#9278D8"))
    for s in (-1, 1):
        p.add('<circle cx="%.1f" cy="%.1f" r="7" fill="%s"/>' % (w / 2 + s * 22, h * 0.14, DEEP))
    path(p, "M%.1f,%.1f l44,10 l-44,8 Z" % (w / 2, h * 0.18), "#F39A78", 3)
    rect(p, w * 0.24, h * 0.26, w * 0.52, 26, 12, p.fill("#F6A5C0", "#E0719A"))
    for k in range(3):
        p.add('<circle cx="%.1f" cy="%.1f" r="8" fill="%s"/>' % (w / 2, h * (0.36 + k * 0.06), DEEP))
    for s in (-1, 1):
        path(p, "M%.1f,%.1f l%.1f,-50" % (w / 2 + s * w * 0.26, h * 0.38, s * 70), "none", 8, "#93603F")
    return p


def lamp(w=120, h=700):
    p = Pic(w, h)
    rect(p, w / 2 - 10, h * 0.16, 20, h * 0.82, 8, p.fill("#C8B6F2", "#9278D8"))
    rect(p, w / 2 - 40, h * 0.02, 80, 100, 20, p.fill("#FFF4CC", "#FFD978"))
    p.add('<ellipse cx="%.1f" cy="%.1f" rx="70" ry="70" fill="#FFF4CC" opacity="0.35" filter="url(#soft)"/>' % (w / 2, 60))
    return p


# ------------------------------------------------------------------------------ backgrounds
def hills(p, y, color, dy=60, n=3):
    pts = "M0,%d" % y
    step = p.w / n
    for k in range(n):
        pts += " Q%.1f,%.1f %.1f,%.1f" % (k * step + step / 2, y - dy, (k + 1) * step, y)
    pts += " L%d,%d L0,%d Z" % (p.w, p.h, p.h)
    path(p, pts, color, 4)


def cloud(p, x, y, s=1.0):
    for dx, dy, r in ((0, 0, 50), (50, -20, 60), (110, 0, 48), (55, 15, 55)):
        p.add('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="%s"/>' % (x + dx * s, y + dy * s, r * s, CREAM))


def flowers(p, y0, y1, colors, n=40, seed=3):
    import random
    rnd = random.Random(seed)
    for _ in range(n):
        x, y = rnd.uniform(20, p.w - 20), rnd.uniform(y0, y1)
        c = rnd.choice(colors)
        for k in range(5):
            import math
            a = k * 2 * math.pi / 5
            p.add('<circle cx="%.1f" cy="%.1f" r="7" fill="%s"/>' % (x + 9 * math.cos(a), y + 9 * math.sin(a), c))
        p.add('<circle cx="%.1f" cy="%.1f" r="5" fill="#FFD978"/>' % (x, y))


W, H = 1344, 756            # the chapter picture: 37.33 x 21 units at 36 px per unit, the 1280x720 capture
HORIZON = 300
BG_PPU = 36


def frame(p):
    # a photo border for the diary's picture; the scene on screen goes on past its edges, so
    # the border is kept out of the chapter's own background (see surround())
    p.add('<!--photoframe-->')
    p.add('<rect x="6" y="6" width="%d" height="%d" rx="26" fill="none" stroke="%s" stroke-width="14"/>' % (W - 12, H - 12, CREAM))
    p.add('<rect x="14" y="14" width="%d" height="%d" rx="20" fill="none" stroke="%s" stroke-width="4"/>' % (W - 28, H - 28, LINE))


# ------------------------------------------------------------------------------ the phone frame
# A chapter is a 16:9 picture; a phone is 9:16 to 9:20. Above and below the picture the scene
# goes on: more sky (or wall) and more ground (or floor), drawn in the colours the picture ends
# in, so the chapter fills the screen while the capture still frames the 16:9 action.
SURROUND_PPU = 24
SURROUND_H = 28.0  # units above and below the picture: past the top and bottom of a 9:20 screen (60 degrees)


def without_frame(pic):
    out = Pic(pic.w, pic.h)
    out.defs = pic.defs[:]
    out.body = []
    skip = 0
    for b in pic.body:
        if b == '<!--photoframe-->':
            skip = 2
            continue
        if skip:
            skip -= 1
            continue
        out.body.append(b)
    return out


def edge_colours(pic):
    """The commonest colour of the picture's top and bottom rows, as the renderer draws them."""
    import collections
    import subprocess
    import tempfile
    with tempfile.TemporaryDirectory() as tmp:
        svg, png = os.path.join(tmp, "a.svg"), os.path.join(tmp, "a.png")
        with open(svg, "w") as fh:
            fh.write(pic.svg())
        subprocess.run(["rsvg-convert", "-o", png, svg], check=True)
        cols = []
        for y in (10, pic.h - 11):  # inside the outlines drawn along the edges
            txt = subprocess.run(["convert", png, "-crop", "%dx1+0+%d" % (pic.w, y), "-depth", "8", "txt:-"],
                                 capture_output=True, text=True, check=True).stdout
            seen = collections.Counter(line.split()[2][:7] for line in txt.splitlines()[1:] if "#" in line)
            cols.append(seen.most_common(1)[0][0])
    return cols


def _mix(c, to, t):
    a = [int(c[i:i + 2], 16) for i in (1, 3, 5)]
    b = [int(to[i:i + 2], 16) for i in (1, 3, 5)]
    return "#%02X%02X%02X" % tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def write_scene_bg(name, bg):
    """The chapter's background without the photo border, and its sky and ground."""
    pic = without_frame(bg())
    write("story/%s/bg" % name, pic, ppu=BG_PPU)
    top, bottom = edge_colours(pic)
    import surround as scene_surround
    sky, ground = scene_surround.draw(name, top, bottom)
    write("story/%s/sky" % name, sky, ppu=SURROUND_PPU)
    write("story/%s/ground" % name, ground, ppu=SURROUND_PPU)


def bg_garden():
    p = Pic(W, H)
    p.add('<rect width="%d" height="%d" fill="%s"/>' % (W, H, p.fill("#DFF0FB", "#FFF3E2")))
    p.add('<circle cx="1130" cy="110" r="62" fill="#FFF4CC"/><circle cx="1130" cy="110" r="92" fill="#FFF4CC" opacity="0.4"/>')
    for x, y, sc in ((260, 90, 0.9), (640, 60, 0.7), (900, 170, 0.6)):
        cloud(p, x, y, sc)
    hills(p, HORIZON + 20, p.fill("#DDF6EA", "#A6E4C8"), 60, 2)
    for k in range(15):
        ell(p, k * 96, HORIZON + 40, 62, 48, p.fill("#A6E4C8", "#56BE93"))
    flowers(p, HORIZON + 10, HORIZON + 60, ["#F6A5C0", "#FDE0EA", "#FFD978"], 26, 5)
    for k in range(18):
        x = k * 78 + 6
        path(p, "M%d,%d l0,-96 l20,-22 l20,22 l0,96 Z" % (x, HORIZON + 160), p.fill(CREAM, "#F3DCC2"), 4)
    rect(p, -10, HORIZON + 90, W + 20, 20, 8, p.fill(CREAM, "#F3DCC2"))
    p.add('<rect y="%d" width="%d" height="%d" fill="%s"/>' % (HORIZON + 160, W, H - HORIZON - 160, p.fill("#C9F0DB", "#8FD6B2")))
    path(p, "M0,%d L%d,%d" % (HORIZON + 160, W, HORIZON + 160), "none", 4)
    for k in range(4):
        ell(p, 520 + (k % 2) * 50, HORIZON + 200 + k * 58, 80 + k * 10, 20, p.fill("#FFF3E2", "#F3DCC2"), 4)
    flowers(p, HORIZON + 190, H - 30, ["#F6A5C0", "#C8B6F2", "#FFD978", CREAM], 50, 9)
    rect(p, 1180, HORIZON - 170, 56, 340, 24, p.fill("#F39A78", "#C4845E"))
    for dx, dy, r in ((30, -230, 130), (-60, -170, 96), (110, -160, 100), (20, -120, 110)):
        ell(p, 1200 + dx, HORIZON + dy, r, r * 0.85, p.fill("#A6E4C8", "#56BE93"))
    for dx, dy in ((-20, -250), (80, -190), (130, -130), (-60, -130)):
        p.add('<circle cx="%d" cy="%d" r="13" fill="#F6A5C0" stroke="%s" stroke-width="3"/>' % (1200 + dx, HORIZON + dy, LINE))
    frame(p)
    return p


def bg_beach():
    p = Pic(W, H)
    p.add('<rect width="%d" height="%d" fill="%s"/>' % (W, H, p.fill("#A9D6F2", "#FFE9DB")))
    p.add('<circle cx="200" cy="120" r="70" fill="#FFF4CC"/><circle cx="200" cy="120" r="105" fill="#FFF4CC" opacity="0.4"/>')
    for x, y, sc in ((620, 80, 0.9), (980, 150, 0.7)):
        cloud(p, x, y, sc)
    p.add('<rect y="%d" width="%d" height="200" fill="%s"/>' % (HORIZON, W, p.fill("#A9D6F2", "#5FA4D6")))
    for k in range(10):
        p.add('<path d="M%d,%d q36,-14 72,0" fill="none" stroke="%s" stroke-width="5" stroke-linecap="round" opacity="0.8"/>'
              % (k * 140 + (k % 2) * 40, HORIZON + 30 + (k % 3) * 40, CREAM))
    top = HORIZON + 170
    path(p, "M0,%d Q336,%d 672,%d T1344,%d L1344,%d L0,%d Z" % (top, top - 30, top, top, H + 8, H + 8), p.fill("#FFF4CC", "#F7D9A0"))
    p.add('<path d="M0,%d Q336,%d 672,%d T1344,%d" fill="none" stroke="%s" stroke-width="10" opacity="0.9"/>'
          % (top + 6, top - 24, top + 6, top + 6, CREAM))
    import random
    rnd = random.Random(4)
    for _ in range(50):
        p.add('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="#F2AE3D" opacity="0.35"/>'
              % (rnd.uniform(0, W), rnd.uniform(top + 30, H), rnd.uniform(3, 6)))
    for x, y, c in ((180, 700, "#F6A5C0"), (1180, 690, "#C8B6F2"), (640, 720, "#FFD978")):
        path(p, "M%d,%d q20,-36 40,0 q-20,14 -40,0 Z" % (x, y), c, 3)
    base = top + 40
    path(p, "M1260,%d Q1230,%d 1270,%d" % (base, base - 260, base - 470), "none", 36, LINE)
    path(p, "M1260,%d Q1230,%d 1270,%d" % (base, base - 260, base - 470), "none", 28, "#F39A78")
    for a in (-70, -25, 20, 65, 110, 155, 200):
        p.add('<g transform="rotate(%d 1270 %d)"><path d="M1270,%d q110,-55 220,18 q-110,-8 -220,-18 Z" fill="%s" '
              'stroke="%s" stroke-width="4"/></g>' % (a, base - 470, base - 470, "#A6E4C8", LINE))
    frame(p)
    return p


def bg_snow():
    p = Pic(W, H)
    p.add('<rect width="%d" height="%d" fill="%s"/>' % (W, H, p.fill("#C8B6F2", "#FDE0EA")))
    import random
    rnd = random.Random(7)
    for k, (x, c) in enumerate(((10, "#FFC6A5"), (300, "#A9D6F2"), (590, "#F6A5C0"), (880, "#FFD978"), (1170, "#A6E4C8"))):
        hgt = 250 + (k % 2) * 50
        y0 = HORIZON + 120 - hgt
        rect(p, x, y0, 250, hgt, 14, p.fill(c, c))
        path(p, "M%d,%d L%d,%d L%d,%d Z" % (x - 18, y0 + 10, x + 125, y0 - 110, x + 268, y0 + 10), p.fill(CREAM, "#DFF0FB"))
        for wx in (x + 36, x + 150):
            rect(p, wx, y0 + 50, 64, 70, 12, p.fill("#FFF4CC", "#FFD978"))
            path(p, "M%d,%d l64,0 M%d,%d l0,70" % (wx, y0 + 85, wx + 32, y0 + 50), "none", 3)
        rect(p, x + 92, HORIZON + 20, 64, 100, 28, p.fill("#F39A78", "#C4845E"))
    p.add('<rect y="%d" width="%d" height="%d" fill="%s"/>' % (HORIZON + 120, W, H - HORIZON - 120, p.fill(CREAM, "#DFF0FB")))
    path(p, "M0,%d Q336,%d 672,%d T1344,%d" % (HORIZON + 124, HORIZON + 100, HORIZON + 124, HORIZON + 124), "none", 4)
    for k in range(7):
        ell(p, 100 + k * 190, HORIZON + 220 + (k % 3) * 70, 80, 14, "#DFF0FB", 0)
    y1, y2 = 40, 110
    p.add('<path d="M0,%d Q672,%d 1344,%d" fill="none" stroke="%s" stroke-width="4"/>' % (y1, y2 * 2 - y1, y1, LINE))
    for k in range(17):
        x = 40 + k * 78
        t = x / 1344.0
        y = (1 - t) ** 2 * y1 + 2 * (1 - t) * t * (y2 * 2 - y1) + t * t * y1
        c = ("#F6A5C0", "#A9D6F2", "#FFD978", "#A6E4C8")[k % 4]
        path(p, "M%.1f,%.1f l40,0 l-20,40 Z" % (x - 20, y), c, 3)
    for _ in range(90):
        p.add('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="%s" opacity="0.9"/>'
              % (rnd.uniform(0, W), rnd.uniform(0, H), rnd.uniform(3, 8), CREAM))
    frame(p)
    return p


# ------------------------------------------------------------------------------ selection
def card(w=448, h=768):
    p = Pic(w, h)
    shadow(p, w / 2, h / 2 + 14, w / 2 - 20, h / 2 - 20, "#E0719A", 0.25)
    rect(p, 12, 12, w - 24, h - 24, 48, p.fill("#FFFBF4", "#FDE0EA"), 6)
    rect(p, 36, 36, w - 72, h - 72, 32, "none", 3, "#F6A5C0")
    import math
    for k in range(12):
        a = k * 2 * math.pi / 12
        p.add('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="#FDE0EA"/>' % (w / 2 + 150 * math.cos(a), h * 0.42 + 200 * math.sin(a), 18))
    for (x, y) in ((70, 80), (w - 70, 80), (70, h - 80), (w - 70, h - 80)):
        p.add('<path d="M%.1f,%.1f c-10,-14 -30,-4 -20,12 l20,18 l20,-18 c10,-16 -10,-26 -20,-12 Z" fill="#F6A5C0" stroke="%s" stroke-width="3"/>' % (x, y, LINE))
    return p


def wrap_half(right, w=224, h=768):
    """One half of the cellophane wrap. The halves meet behind the doll (they are drawn under
    her), so the perforation never crosses a face; the heart seal sits in the right half's
    lower corner, clear of the feet."""
    p = Pic(w, h)
    edge_x = 0 if right else w
    # zig-zag torn edge at the middle of the card
    zz = []
    for k in range(25):
        y = k * h / 24.0
        zz.append((edge_x + (10 if k % 2 else -10) * (1 if right else -1), y))
    outer = w if right else 0
    d = "M%.1f,0 L%.1f,0 " % (outer, zz[0][0]) + " ".join("L%.1f,%.1f" % pt for pt in zz) + " L%.1f,%.1f Z" % (outer, h)
    p.add('<path d="%s" fill="#FFFBF4" fill-opacity="0.3" stroke="none"/>' % d)
    # the perforation the paper tears along
    p.add('<path d="M%.1f,0 %s" fill="none" stroke="%s" stroke-width="3" stroke-dasharray="6 8" opacity="0.45"/>'
          % (zz[0][0], " ".join("L%.1f,%.1f" % pt for pt in zz), "#E0719A"))
    # opaque paper frame along the outside and top/bottom
    x0 = w - 46 if right else 0
    rect(p, x0, 0, 46, h, 0, p.fill("#FDE0EA", "#F6A5C0"), 0)
    rect(p, 0, 0, w, 40, 0, p.fill("#FDE0EA", "#F6A5C0"), 0)
    rect(p, 0, h - 40, w, 40, 0, p.fill("#FDE0EA", "#F6A5C0"), 0)
    for k in range(8):
        p.add('<circle cx="%.1f" cy="%.1f" r="6" fill="%s" opacity="0.8"/>' % (x0 + 23, 80 + k * 86, CREAM))
    if right:
        # the seal: a heart badge in the corner, beside the legs
        ell(p, w - 96, h - 104, 40, 40, p.fill("#FFF4CC", "#FFD978"), 5)
        p.add('<path d="M%.1f,%.1f c-10,-14 -30,-4 -20,12 l20,18 l20,-18 c10,-16 -10,-26 -20,-12 Z" fill="#F6A5C0" stroke="%s" stroke-width="3"/>'
              % (w - 96, h - 112, LINE))
    return p


def wrap_gloss(w=448, h=768):
    """The wrap's glossy streaks, over the doll: light, away from the face."""
    p = Pic(w, h)
    p.add('<path d="M%.1f,%.1f l70,-70 M%.1f,%.1f l100,-100" stroke="%s" stroke-width="10" stroke-linecap="round" opacity="0.45"/>'
          % (56, 200, 52, 290, CREAM))
    p.add('<path d="M%.1f,%.1f l50,-50" stroke="%s" stroke-width="8" stroke-linecap="round" opacity="0.4"/>'
          % (w - 150, h - 150, CREAM))
    return p


def title_ribbon(w=760, h=170):
    """The banner the selection's heading is written on (the text is the game's, both languages)."""
    p = Pic(w, h)
    for s_ in (1, -1):
        x = 40 if s_ == 1 else w - 40
        path(p, "M%.1f,50 L%.1f,50 L%.1f,92 L%.1f,134 L%.1f,134 Z" % (x + 40 * s_, x - 36 * s_, x - 14 * s_, x - 36 * s_, x + 40 * s_),
             "#E0719A", 5)
    shadow(p, w / 2, h / 2 + 10, w / 2 - 80, h / 2 - 40, "#E0719A", 0.3)
    rect(p, 66, 18, w - 132, h - 52, 44, p.fill("#FDE0EA", "#F6A5C0"), 6)
    rect(p, 84, 30, w - 168, h - 84, 30, "none", 3, "#FFFBF4")
    hi(p, 190, 44, 90, 10, 0.55)
    return p


def swipe_icon(w=160, h=320):
    p = Pic(w, h)
    for k in range(3):
        p.add('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="#FFFBF4" stroke="%s" stroke-width="4" opacity="%.2f"/>'
              % (w / 2, 40 + k * 60, 14 - k * 2, LINE, 0.5 + k * 0.2))
    path(p, "M%.1f,%.1f l40,-10 l-40,90 l-40,-90 Z" % (w / 2, h - 100), p.fill("#FDE0EA", "#F6A5C0"), 5)
    return p


def select_bg():
    W, H = 1280, 2048
    p = Pic(W, H)
    p.add('<rect width="%d" height="%d" fill="%s"/>' % (W, H, p.fill("#FDE0EA", "#EEE6FC")))
    import random
    rnd = random.Random(11)
    for _ in range(70):
        x, y = rnd.uniform(0, W), rnd.uniform(0, H)
        c = rnd.choice(("#FFFBF4", "#F6A5C0", "#C8B6F2", "#FFD978"))
        p.add('<path d="M%.1f,%.1f l6,14 l15,2 l-11,10 l3,15 l-13,-8 l-13,8 l3,-15 l-11,-10 l15,-2 Z" fill="%s" opacity="0.55"/>' % (x, y, c))
    for k in range(5):
        ell(p, k * 320, H * 0.72, 260, 120, "#FFFBF4", 0)
    return p


# ------------------------------------------------------------------------------ chapters
# name -> (background, actors {file: pic}, [(prop file, pic)])
def chapters():
    import dollcast
    return {
        "story01": (bg_garden, {
            "bella": lambda: dollcast.friend("bella"),
            "mochi": lambda: dollcast.pet("mochi", 320, 260),
            "butterfly": butterfly,
            "table": table,
        }),
        "story02": (bg_beach, {
            "lily": lambda: dollcast.friend("lily_sun"),
            "kai": lambda: dollcast.friend("kai_chef", 420, 860),
            "crab": crab,
            "parasol": parasol,
            "sandcastle": sandcastle,
            "cart": cart,
        }),
        "story03": (bg_snow, {
            "nora": lambda: dollcast.friend("nora"),
            "grace": lambda: dollcast.friend("grace_winter", 420, 860),
            "puppy": lambda: dollcast.pet("puppy", 340, 280),
            "bird": bird,
            "snowman": snowman,
            "stand": lambda: cart(560, 480, ("#FDE0EA", "#E0719A"), ("#FFE9DB", "#F39A78")),
            "lamp": lamp,
        }),
    }


def preview(name, bg, actors):
    """The chapter picture the diary shows before the chapter is played: the scene with its
    cast at their final places, half size (672 x 378)."""
    import templates
    full = bg()
    p = Pic(W // 2, H // 2)
    p.defs = full.defs[:]
    p.add('<g transform="scale(0.5)">')
    p.body.extend(full.body)
    import arc
    for actor, (x, y) in templates.FINAL_PLACES[name]:
        pic = arc.CAST[actor[5:]]() if actor.startswith("cast/") else actors[actor]()
        p.defs.extend(pic.defs)
        # actor art is 64 px per unit with its pivot at the bottom middle; the scene is 36
        k = BG_PPU / 64.0
        px = W / 2 + x * BG_PPU - pic.w * k / 2
        py = H / 2 - y * BG_PPU - pic.h * k
        p.add('<g transform="translate(%.1f %.1f) scale(%.4f)">%s</g>' % (px, py, k, "".join(pic.body)))
    p.body.append("</g>")
    return p


def main():
    for name, (bg, actors) in chapters().items():
        write_scene_bg(name, bg)
        for actor, make in actors.items():
            write("story/%s/%s" % (name, actor), make(), ppu=64, pivot=("0.5", "0"))
    write("story/icons/goal01", teacup_icon())
    write("story/icons/goal02", ball_icon())
    write("story/icons/goal03", snowflake_icon())
    write("select/card", card(), ppu=32)
    write("select/wrap_left", wrap_half(False), ppu=32, pivot=("1", "0.5"))
    write("select/wrap_right", wrap_half(True), ppu=32, pivot=("0", "0.5"))
    write("select/wrap_gloss", wrap_gloss(), ppu=32)
    write("select/title", title_ribbon(), ppu=32)
    write("select/swipe", swipe_icon(), ppu=48)
    write("select/bg", select_bg())
    photo = Pic(72, 108)
    photo.add('<rect width="72" height="108" fill="#FFFFFF"/>')
    # the doll photo's shape: 19.33 x 29 units, as the photo camera frames the doll
    write("story/photo", photo, ppu=0)
    with open(os.path.join(ROOT, "story/photo.sprite.json"), "w") as fh:
        fh.write('{"ppu": 3.7241}\n')
    import arc
    for actor, make in arc.CAST.items():
        write("story/cast/%s" % actor, make(), ppu=64, pivot=("0.5", "0"))
    later = arc.scenes()
    for name, (bg, actors) in later.items():
        write_scene_bg(name, bg)
        for actor, make in actors.items():
            write("story/%s/%s" % (name, actor), make(), ppu=64, pivot=("0.5", "0"))
    for k, make in arc.ICONS.items():
        write("story/icons/goal%02d" % k, make())
    for name, (bg, actors) in list(chapters().items()) + list(later.items()):
        write("story/%s/preview" % name, preview(name, bg, actors), ppu=72)
    fr = Pic(720, 426)
    fr.add('<rect x="8" y="14" width="704" height="404" rx="18" fill="%s" opacity="0.25" filter="url(#soft)"/>' % LINE)
    rect(fr, 6, 6, 708, 408, 18, fr.fill(CREAM, "#F3DCC2"), 4)
    for x, a in ((60, -20), (660, 20)):
        fr.add('<rect x="%d" y="-4" width="90" height="34" rx="6" fill="#FDE0EA" opacity="0.85" transform="rotate(%d %d 12)"/>'
               % (x - 45, a, x))
    write("story/page_frame", fr, ppu=72)
    import templates
    templates.main()


if __name__ == "__main__":
    # run as the module "build", so arc.py shares its picture ids
    import build
    build.main()
