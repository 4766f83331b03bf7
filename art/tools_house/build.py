#!/usr/bin/env python3
"""Writes the doll house: its art (art/house/), its catalogs and variants
(assets/DollHouse/Catalogs, assets/ItemDollHouseData) and the house template
(assets/DollHouse/DollHouse.json).

Edit this file, not its outputs: `python3 art/tools_house/build.py`. Rooms and furniture are
drawn at 64 px per world unit (a room fills the screen's width when opened), the sky at 16.
Palette and line follow art/README.md: warm pastels, cocoa-plum outlines, light from the top
left, a soft deep-colour shadow under everything that stands on the floor.
"""
import json
import math
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
ART = os.path.join(ROOT, "art", "house")
ASSETS = os.path.join(ROOT, "assets")

LINE = "#8E5A6E"
DEEP = "#6E3F55"
CREAM = "#FFFBF4"
PPU = 64
LAYER = 10  # the doll house's render layer (tools/layers.json)

# Light, base, deep of each palette colour.
PAL = {
    "rose": ("#FDE0EA", "#F6A5C0", "#E0719A"),
    "peach": ("#FFE9DB", "#FFC6A5", "#F39A78"),
    "butter": ("#FFF4CC", "#FFD978", "#F2AE3D"),
    "mint": ("#DDF6EA", "#A6E4C8", "#56BE93"),
    "sky": ("#DFF0FB", "#A9D6F2", "#5FA4D6"),
    "lavender": ("#EEE6FC", "#C8B6F2", "#9278D8"),
    "cream": ("#FFFBF4", "#FFF3E2", "#F3DCC2"),
    "wood": ("#F3D2AE", "#D9A577", "#B07A52"),
}

# Room geometry (world units): interior 14.5 x 11.5 inside a 0.5 frame; floor top at -3.2.
ROOM_W, ROOM_H, BORDER = 14.5, 11.5, 0.5
FLOOR_Y = -3.2


class Pic:
    def __init__(self, w, h):
        self.w, self.h = int(round(w)), int(round(h))
        self.defs, self.body, self.n = [], [], 0

    def grad(self, top, bottom, horiz=False):
        self.n += 1
        i = "g%d" % self.n
        x2, y2 = ("1", "0") if horiz else ("0", "1")
        self.defs.append('<linearGradient id="%s" x1="0" y1="0" x2="%s" y2="%s"><stop offset="0" stop-color="%s"/>'
                         '<stop offset="1" stop-color="%s"/></linearGradient>' % (i, x2, y2, top, bottom))
        return "url(#%s)" % i

    def pal(self, name):
        l, b, _ = PAL[name]
        return self.grad(l, b)

    def add(self, s):
        self.body.append(s)

    def svg(self):
        return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n<defs>%s'
                '<filter id="soft" x="-30%%" y="-30%%" width="160%%" height="160%%"><feGaussianBlur stdDeviation="5"/>'
                '</filter></defs>\n%s\n</svg>\n' % (self.w, self.h, self.w, self.h, "".join(self.defs),
                                                     "\n".join(self.body)))

    # ---- shapes (pixels, y down)
    def rect(self, x, y, w, h, fill, r=0, lw=4, line=LINE, extra=""):
        self.add('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" rx="%.1f" fill="%s" stroke="%s" '
                 'stroke-width="%s" stroke-linejoin="round" %s/>' % (x, y, w, h, r, fill, line if lw else "none", lw,
                                                                     extra))

    def ell(self, cx, cy, rx, ry, fill, lw=4, line=LINE, extra=""):
        self.add('<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="%s" stroke="%s" stroke-width="%s" %s/>'
                 % (cx, cy, rx, ry, fill, line if lw else "none", lw, extra))

    def path(self, d, fill, lw=4, line=LINE, extra=""):
        self.add('<path d="%s" fill="%s" stroke="%s" stroke-width="%s" stroke-linejoin="round" '
                 'stroke-linecap="round" %s/>' % (d, fill, line if lw else "none", lw, extra))

    def line(self, x1, y1, x2, y2, lw=3, line=LINE, extra=""):
        self.add('<line x1="%.1f" y1="%.1f" x2="%.1f" y2="%.1f" stroke="%s" stroke-width="%s" '
                 'stroke-linecap="round" %s/>' % (x1, y1, x2, y2, line, lw, extra))

    def shine(self, cx, cy, rx, ry, op=0.6):
        self.ell(cx, cy, rx, ry, CREAM, lw=0, extra='opacity="%.2f"' % op)

    def shadow(self, cx, cy, rx, ry, colour=DEEP, op=0.22):
        self.ell(cx, cy, rx, ry, colour, lw=0, extra='opacity="%.2f" filter="url(#soft)"' % op)


sys.path.insert(0, os.path.join(ROOT, "tools"))
from make_itemsets import png_alpha  # noqa: E402

PIECE_TILE = 16  # pieces are cut on this grid of picture pixels


def alpha_of(pic):
    """The picture's alpha rows as the bake renders it."""
    with tempfile.TemporaryDirectory() as tmp:
        svg, png = os.path.join(tmp, "p.svg"), os.path.join(tmp, "p.png")
        with open(svg, "w") as f:
            f.write(pic.svg())
        subprocess.run(["rsvg-convert", "--format=png", "-o", png, svg], check=True)
        return png_alpha(png)


def pieces_of(w, h, shows):
    """Rectangles [x, y, w, h] that hold every pixel for which shows(alpha row, x) is true,
    and a tile of clear pixels around them (the filtering's fringe down to mip level 2): runs
    of tiles along a row, merged down while the next row's run is the same."""
    t = PIECE_TILE
    cols, rows = (w + t - 1) // t, (h + t - 1) // t
    used = [[False] * cols for _ in range(rows)]
    for y, row in enumerate(shows):
        for tx in range(cols):
            if not used[y // t][tx] and any(row[tx * t:min(w, (tx + 1) * t)]):
                used[y // t][tx] = True
    near = [[any(used[yy][xx] for yy in range(max(0, ty - 1), min(rows, ty + 2))
                 for xx in range(max(0, tx - 1), min(cols, tx + 2))) for tx in range(cols)] for ty in range(rows)]
    out, open_ = [], {}
    for ty in range(rows + 1):
        runs, start = [], None
        for tx in range(cols + 1):
            on = ty < rows and tx < cols and near[ty][tx]
            if on and start is None:
                start = tx
            elif not on and start is not None:
                runs.append((start, tx))
                start = None
        still = {run: open_.pop(run, ty) for run in runs}
        for (x0, x1), y0 in open_.items():
            out.append([x0 * t, y0 * t, min(w, x1 * t) - x0 * t, min(h, ty * t) - y0 * t])
        open_ = still
    return sorted(out, key=lambda r: (r[1], r[0]))


def write(rel, text):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    old = open(path).read() if os.path.exists(path) else None
    if old != text:
        with open(path, "w") as f:
            f.write(text)


def save(name, pic, ppu=PPU, pivot=(0.5, 0.5), zoom=1.0, pieces=None):
    # A zoomed picture is rendered larger from the same drawing, so it stays crisp.
    text = pic.svg()
    if zoom != 1.0:
        text = text.replace('width="%d" height="%d"' % (pic.w, pic.h),
                            'width="%d" height="%d"' % (round(pic.w * zoom), round(pic.h * zoom)), 1)
    write("art/house/%s.svg" % name, text)
    side = {"ppu": ppu, "pivot": list(pivot)}
    if pieces:
        side["pieces"] = pieces
    write("art/house/%s.sprite.json" % name, json.dumps(side) + "\n")
    return "Art/house/" + name


def px(u):
    return u * PPU


# ---------------------------------------------------------------- furniture (one function a kind)
# Each takes (room, variant, colours) and returns (Pic, pivot). Floor pieces stand on their
# bottom edge (pivot bottom centre) with a shadow under them.

SCHEMES = [("rose", "cream"), ("sky", "butter"), ("mint", "peach"), ("lavender", "rose")]


def bed(v, a, b):
    p = Pic(px(6.6), px(4.4))
    W, H = p.w, p.h
    p.shadow(W / 2, H - 14, W * 0.46, 16)
    heads = ["M20,%d L20,70 Q20,30 60,30 L110,30 Q150,30 150,70 L150,%d Z",
             "M20,%d L20,60 Q85,0 150,60 L150,%d Z",
             "M20,%d L20,50 Q20,30 40,30 Q60,10 85,30 Q110,10 130,30 Q150,30 150,50 L150,%d Z",
             "M20,%d L20,40 L150,40 L150,%d Z"]
    p.path(heads[v] % (H - 26, H - 26), p.grad(PAL["wood"][0], PAL["wood"][1]) if v == 3 else p.pal(a))
    if v == 3:
        for x in range(40, 150, 28):
            p.line(x, 52, x, H - 40, lw=3, line=PAL["wood"][2])
    p.shine(60, 52, 26, 10)
    p.rect(W - 54, H - 150, 34, 124, p.pal(a) if v != 3 else p.grad(PAL["wood"][0], PAL["wood"][1]), r=12)
    p.rect(60, H - 142, W - 110, 70, p.grad(CREAM, PAL["cream"][2]), r=24)
    p.path("M150,%d Q260,%d %d,%d L%d,%d L150,%d Z" % (H - 132, H - 150, W - 60, H - 130, W - 60, H - 62, H - 62),
           p.pal(b), lw=4)
    for i in range(3):
        x = 200 + i * 56
        p.path("M%d,%d l14,10 l-14,10 l-14,-10 Z" % (x, H - 112), PAL[b][2], lw=0, extra='opacity="0.55"')
    p.rect(78, H - 176, 92, 52, p.grad(CREAM, PAL[a][0]), r=24)
    p.shine(108, H - 160, 22, 8)
    p.rect(36, H - 72, W - 72, 34, p.grad(PAL["wood"][1], PAL["wood"][2]), r=10)
    for x in (44, W - 60):
        p.rect(x, H - 44, 18, 30, PAL["wood"][2], r=6, lw=3)
    return p, (0.5, 0.0)


def lamp(v, a, b):
    p = Pic(px(2.6), px(4.6))
    W, H = p.w, p.h
    p.shadow(W / 2, H - 10, W * 0.42, 12)
    # a little table with a lamp on it
    p.rect(22, H - 150, W - 44, 24, p.grad(PAL["wood"][0], PAL["wood"][1]), r=10)
    p.rect(36, H - 130, W - 72, 86, p.grad(PAL["wood"][1], PAL["wood"][2]), r=8)
    p.rect(52, H - 112, W - 104, 28, p.pal(b), r=8, lw=3)
    p.ell(W / 2, H - 98, 7, 7, PAL["butter"][1], lw=3)
    for x in (40, W - 56):
        p.rect(x, H - 48, 16, 38, PAL["wood"][2], r=6, lw=3)
    p.rect(W / 2 - 10, H - 230, 20, 82, p.grad(PAL[a][1], PAL[a][2]), r=8)
    p.ell(W / 2, H - 150, 34, 10, PAL[a][2], lw=3)
    shades = ["M%f,%f L%f,%f L%f,%f L%f,%f Z", "round", "M%f,%f Q%f,%f %f,%f L%f,%f Z", "tier"]
    top, bot, cx = H - 284, H - 214, W / 2
    if v == 0:
        p.path("M%f,%f L%f,%f L%f,%f L%f,%f Z" % (cx - 34, top, cx + 34, top, cx + 56, bot, cx - 56, bot), p.pal(b))
    elif v == 1:
        p.path("M%f,%f A56,56 0 0 1 %f,%f Z" % (cx - 58, bot, cx + 58, bot), p.pal(b))
    elif v == 2:
        p.path("M%f,%f Q%f,%f %f,%f L%f,%f Q%f,%f %f,%f Z" % (cx - 30, top, cx, top - 20, cx + 30, top, cx + 58, bot,
                                                               cx, bot + 12, cx - 58, bot), p.pal(b))
    else:
        p.path("M%f,%f L%f,%f L%f,%f L%f,%f Z" % (cx - 40, top, cx + 40, top, cx + 50, bot, cx - 50, bot), p.pal(b))
        for y in (top + 18, top + 40):
            p.line(cx - 44, y, cx + 44, y, lw=3, line=PAL[b][2])
    p.add('<ellipse cx="%.1f" cy="%.1f" rx="60" ry="40" fill="%s" opacity="0.35" filter="url(#soft)"/>'
          % (cx, bot + 20, PAL["butter"][0]))
    p.shine(cx - 18, top + 20, 12, 7)
    return p, (0.5, 0.0)
    del shades


def carpet(v, a, b):
    p = Pic(px(8.0), px(1.9))
    W, H = p.w, p.h
    cx, cy = W / 2, H / 2
    if v == 1:
        p.rect(14, 10, W - 28, H - 20, p.pal(a), r=18)
        p.rect(40, 24, W - 80, H - 48, "none", r=12, lw=4, line=PAL[b][2])
    else:
        p.ell(cx, cy, W / 2 - 10, H / 2 - 8, p.pal(a))
        p.ell(cx, cy, W / 2 - 44, H / 2 - 22, "none", lw=4, line=PAL[b][2])
    if v == 2:
        for i in range(7):
            x = 90 + i * (W - 180) / 6
            p.ell(x, cy, 14, 8, PAL[b][1], lw=0)
    if v == 3:
        for i in range(9):
            x = 40 + i * (W - 80) / 8
            p.line(x, cy - 20, x, cy + 20, lw=6, line=PAL[b][1], extra='opacity="0.8"')
    if v == 0:
        for i in range(5):
            x = 140 + i * (W - 280) / 4
            p.path("M%f,%f l12,-10 l12,10 l-12,10 Z" % (x - 12, cy), PAL[b][2], lw=0)
    p.shine(cx - W * 0.25, cy - 12, 60, 6, 0.45)
    return p, (0.5, 0.5)


def sofa(v, a, b):
    p = Pic(px(6.6), px(3.6))
    W, H = p.w, p.h
    p.shadow(W / 2, H - 12, W * 0.46, 14)
    backs = [26, 14, 40, 20]
    top = 30 + backs[v]
    p.rect(40, top, W - 80, 140, p.pal(a), r=46 if v != 2 else 20)
    p.shine(120, top + 26, 50, 12)
    if v == 1:
        for x in (W / 2 - 60, W / 2 + 60):
            p.ell(x, top + 70, 6, 6, PAL[a][2], lw=0)
    p.rect(70, H - 150, W - 140, 70, p.grad(PAL[a][0], PAL[a][1]), r=22)
    p.line(W / 2, H - 146, W / 2, H - 84, lw=3, line=PAL[a][2])
    for x in (20, W - 86):
        p.rect(x, H - 176, 66, 112, p.grad(PAL[a][1], PAL[a][2]), r=30)
    p.rect(30, H - 86, W - 60, 40, p.grad(PAL[a][1], PAL[a][2]), r=14)
    for x in (50, W - 70):
        p.rect(x, H - 50, 20, 38, PAL["wood"][2], r=6, lw=3)
    # cushions
    p.rect(96, H - 196, 78, 62, p.pal(b), r=20, extra='transform="rotate(-10 135 %d)"' % (H - 165))
    p.rect(W - 176, H - 196, 78, 62, p.pal(b), r=20, extra='transform="rotate(10 %d %d)"' % (W - 137, H - 165))
    return p, (0.5, 0.0)


def table(v, a, b, kitchen=False):
    w, h = (5.0, 3.0) if kitchen else (4.0, 1.9)
    p = Pic(px(w), px(h) + (px(1.2) if kitchen else px(1.0)))
    W, H = p.w, p.h
    p.shadow(W / 2, H - 10, W * 0.44, 12)
    top = H - (px(h) * 0.92)
    wood = PAL["wood"]
    if v in (0, 2):
        p.rect(20, top, W - 40, 26, p.grad(wood[0], wood[1]), r=12)
        for x in (40, W - 62):
            p.rect(x, top + 24, 22, H - top - 34, p.grad(wood[1], wood[2]), r=8)
    else:
        p.ell(W / 2, top + 14, W / 2 - 20, 18, p.grad(wood[0], wood[1]))
        p.rect(W / 2 - 14, top + 28, 28, H - top - 60, p.grad(wood[1], wood[2]), r=8)
        p.ell(W / 2, H - 24, 60, 12, wood[2])
    # cloth
    p.path("M%f,%f L%f,%f L%f,%f Q%f,%f %f,%f Z" % (30, top - 2, W - 30, top - 2, W - 40, top + 60, W / 2, top + 76, 40,
                                                      top + 60), p.pal(a), lw=3)
    for i in range(6):
        x = 50 + i * (W - 100) / 5
        p.ell(x, top + 50, 7, 7, PAL[b][1], lw=0)
    # something on it
    cx = W / 2
    if kitchen:
        p.ell(cx - 60, top - 14, 44, 12, CREAM)
        p.path("M%f,%f q20,-50 40,0 Z" % (cx - 80, top - 18), PAL["peach"][1], lw=3)
        p.rect(cx + 30, top - 70, 40, 60, p.pal(b), r=10)
        p.ell(cx + 50, top - 80, 22, 16, PAL["mint"][1], lw=3)
    else:
        p.rect(cx - 22, top - 64, 44, 62, p.pal(b), r=16)
        for dx, col in ((-18, "rose"), (0, "butter"), (18, "lavender")):
            p.ell(cx + dx, top - 84, 16, 16, PAL[col][1], lw=3)
        p.ell(cx, top - 84, 5, 5, PAL["butter"][2], lw=0)
    return p, (0.5, 0.0)


def plant(v, a, b, garden=False):
    if garden:
        p = Pic(px(4.0), px(3.4))
        W, H = p.w, p.h
        p.shadow(W / 2, H - 12, W * 0.45, 12, colour="#3E7A5C")
        greens = ["#8FD7A8", "#A6E4C8", "#7CC99A", "#9BDDB4"]
        for i, (dx, dy, r) in enumerate(((-70, -70, 70), (70, -66, 72), (0, -110, 80), (-30, -40, 60), (40, -40, 62))):
            p.ell(W / 2 + dx, H + dy - 20, r, r * 0.8, p.grad(greens[i % 4], "#56BE93"), lw=4)
        cols = [a, b, "butter", a]
        for i in range(9):
            ang = i * 2.4
            x = W / 2 + math.cos(ang) * (40 + 30 * (i % 3))
            y = H - 110 + math.sin(ang) * 40
            col = PAL[cols[i % 4]]
            for k in range(5):
                t = k * 2 * math.pi / 5
                p.ell(x + math.cos(t) * 9, y + math.sin(t) * 9, 8, 8, col[1], lw=2)
            p.ell(x, y, 5, 5, PAL["butter"][2], lw=0)
        p.rect(20, H - 34, W - 40, 28, p.grad(PAL["wood"][1], PAL["wood"][2]), r=10)
        return p, (0.5, 0.0)
    p = Pic(px(2.4), px(4.4))
    W, H = p.w, p.h
    p.shadow(W / 2, H - 10, W * 0.4, 10)
    cx = W / 2
    leaf = p.grad("#B8EBC9", "#56BE93")
    if v == 0:
        for ang in (-60, -30, 0, 30, 60, -10):
            p.path("M%f,%f q-26,-90 0,-170 q26,80 0,170 Z" % (cx, H - 120), leaf, lw=3,
                   extra='transform="rotate(%d %f %f)"' % (ang, cx, H - 120))
    elif v == 1:
        for dx, dy, r in ((-34, -170, 34), (30, -190, 36), (0, -230, 38), (-20, -130, 30), (28, -130, 30)):
            p.ell(cx + dx, H + dy, r, r * 0.85, leaf)
    elif v == 2:
        p.rect(cx - 12, H - 250, 24, 140, p.grad("#B8EBC9", "#56BE93"), r=12)
        p.rect(cx - 56, H - 210, 20, 70, p.grad("#B8EBC9", "#56BE93"), r=10)
        p.path("M%f,%f q0,30 40,30" % (cx - 46, H - 150), "none", lw=20, line="#7CC99A")
        p.rect(cx + 36, H - 190, 20, 60, p.grad("#B8EBC9", "#56BE93"), r=10)
        p.ell(cx, H - 254, 12, 10, PAL["rose"][1], lw=3)
    else:
        for k in range(7):
            ang = -90 + (k - 3) * 22
            x2 = cx + math.cos(math.radians(ang)) * 120
            y2 = H - 120 + math.sin(math.radians(ang)) * 150
            p.path("M%f,%f Q%f,%f %f,%f" % (cx, H - 120, (cx + x2) / 2 - 10, (H - 120 + y2) / 2, x2, y2), "none",
                   lw=14, line="#7CC99A")
            p.ell(x2, y2, 14, 10, PAL[b][1], lw=3)
    p.path("M%f,%f L%f,%f L%f,%f L%f,%f Z" % (cx - 52, H - 130, cx + 52, H - 130, cx + 40, H - 14, cx - 40, H - 14),
           p.pal(a))
    p.rect(cx - 58, H - 140, 116, 24, p.grad(PAL[a][1], PAL[a][2]), r=10)
    p.shine(cx - 22, H - 96, 10, 16, 0.5)
    return p, (0.5, 0.0)


def stove(v, a, b):
    p = Pic(px(3.2), px(4.4))
    W, H = p.w, p.h
    p.shadow(W / 2, H - 10, W * 0.44, 12)
    top = H - px(3.0)
    p.rect(14, top, W - 28, H - top - 16, p.pal(a), r=18)
    p.rect(10, top - 10, W - 20, 26, p.grad(PAL["cream"][0], PAL["cream"][2]), r=10)
    p.rect(38, top + 60, W - 76, 96, p.grad("#FFF8EE", PAL[a][0]), r=14)
    p.rect(50, top + 72, W - 100, 70, p.grad("#7A5A6A", "#5A3F4E"), r=10, lw=3, extra='opacity="0.75"')
    p.shine(70, top + 84, 16, 6, 0.5)
    p.rect(W / 2 - 40, top + 40, 80, 12, PAL["cream"][2], r=6, lw=3)
    for i in range(3):
        p.ell(52 + i * (W - 104) / 2, top + 28, 9, 9, PAL[b][1], lw=3)
    # pot or kettle on top
    if v in (0, 2):
        p.rect(W / 2 - 56, top - 78, 112, 68, p.pal(b), r=16)
        p.rect(W / 2 - 64, top - 84, 128, 16, p.grad(PAL[b][1], PAL[b][2]), r=8)
        p.ell(W / 2, top - 92, 12, 8, PAL[b][2], lw=3)
    else:
        p.path("M%f,%f Q%f,%f %f,%f L%f,%f Z" % (W / 2 - 50, top - 12, W / 2, top - 120, W / 2 + 50, top - 12,
                                                  W / 2 + 50, top - 12), p.pal(b))
        p.path("M%f,%f q40,-10 50,-40" % (W / 2 + 38, top - 40), "none", lw=8, line=PAL[b][2])
        p.ell(W / 2, top - 92, 10, 8, PAL[b][2], lw=3)
    # steam
    for i in range(2):
        x = W / 2 - 14 + i * 28
        p.path("M%f,%f q-12,-18 0,-36 q12,-18 0,-36" % (x, top - 104), "none", lw=5, line=CREAM,
               extra='opacity="0.8"')
    for x in (24, W - 44):
        p.rect(x, H - 22, 20, 14, PAL[a][2], r=4, lw=3)
    return p, (0.5, 0.0)


def fridge(v, a, b):
    p = Pic(px(2.8), px(5.8))
    W, H = p.w, p.h
    p.shadow(W / 2, H - 10, W * 0.42, 12)
    r = 40 if v in (0, 3) else 18
    p.rect(14, 14, W - 28, H - 38, p.pal(a), r=r)
    split = 14 + (H - 38) * (0.36 if v != 2 else 0.5)
    p.line(18, split, W - 18, split, lw=4)
    p.rect(W - 54, 60, 14, 70, p.grad(PAL["cream"][0], PAL["cream"][2]), r=7, lw=3)
    p.rect(W - 54, split + 30, 14, 90, p.grad(PAL["cream"][0], PAL["cream"][2]), r=7, lw=3)
    p.shine(56, 60, 18, 30, 0.55)
    # magnets and a note
    p.rect(42, split + 60, 56, 64, CREAM, r=6, lw=3, extra='transform="rotate(-6 70 %d)"' % (split + 92))
    for i in range(3):
        p.line(50, split + 78 + i * 14, 90, split + 78 + i * 14, lw=2, line=PAL[b][2])
    p.ell(70, split + 56, 10, 10, PAL[b][1], lw=3)
    p.path("M%f,%f l10,-12 l10,12 l-10,14 Z" % (50, 112), PAL["rose"][1], lw=3)
    for x in (30, W - 50):
        p.rect(x, H - 28, 20, 18, PAL[a][2], r=5, lw=3)
    return p, (0.5, 0.0)


def bathtub(v, a, b):
    p = Pic(px(6.0), px(3.8))
    W, H = p.w, p.h
    p.shadow(W / 2, H - 10, W * 0.44, 12)
    top = H - px(2.6)
    # bubbles
    for i in range(9):
        x = 80 + i * (W - 160) / 8
        rr = 26 + (i * 7) % 14
        p.ell(x, top - 4 - (i % 3) * 12, rr, rr * 0.9, p.grad(CREAM, PAL["sky"][0]), lw=3)
        p.shine(x - 8, top - 12 - (i % 3) * 12, 6, 4, 0.8)
    p.path("M%f,%f L%f,%f Q%f,%f %f,%f L%f,%f Q%f,%f %f,%f Z" % (
        20, top, W - 20, top, W - 30, H - 50, W - 110, H - 46, 110, H - 46, 30, H - 50, 20, top), p.pal(a))
    p.rect(10, top - 14, W - 20, 28, p.grad(PAL["cream"][0], PAL["cream"][2]), r=14)
    p.shine(110, top + 40, 40, 12)
    # a duck on the rim or a stripe
    if v in (1, 3):
        p.path("M%f,%f Q%f,%f %f,%f" % (40, top + 60, W / 2, top + 90, W - 40, top + 60), "none", lw=10,
               line=PAL[b][1])
    dx = W - 150
    p.ell(dx, top - 40, 28, 20, PAL["butter"][1], lw=3)
    p.ell(dx + 18, top - 64, 16, 15, PAL["butter"][1], lw=3)
    p.path("M%f,%f l16,4 l-16,6 Z" % (dx + 32, top - 64), PAL["peach"][2], lw=2)
    p.ell(dx + 22, top - 68, 3, 3, DEEP, lw=0)
    # feet
    for x in (70, W - 90):
        if v in (0, 2):
            p.path("M%f,%f q10,30 -6,40 l30,0 q-10,-16 0,-40 Z" % (x, H - 52), PAL["butter"][2], lw=3)
        else:
            p.rect(x - 4, H - 52, 26, 40, PAL[b][2], r=8, lw=3)
    # tap
    p.path("M%f,%f l0,-60 q0,-20 26,-20 l20,0" % (36, top - 14), "none", lw=10, line=PAL["sky"][2])
    return p, (0.5, 0.0)


def basin(v, a, b):
    p = Pic(px(2.8), px(4.2))
    W, H = p.w, p.h
    p.shadow(W / 2, H - 10, W * 0.4, 10)
    top = H - px(2.9)
    if v in (0, 2):
        p.path("M%f,%f L%f,%f L%f,%f L%f,%f Z" % (W / 2 - 30, top + 60, W / 2 + 30, top + 60, W / 2 + 44, H - 14,
                                                   W / 2 - 44, H - 14), p.pal(a))
    else:
        p.rect(24, top + 50, W - 48, H - top - 64, p.pal(a), r=16)
        p.rect(44, top + 80, W - 88, 60, "none", r=8, lw=3, line=PAL[a][2])
        p.ell(W / 2, top + 110, 7, 7, PAL["butter"][1], lw=3)
    p.path("M%f,%f L%f,%f Q%f,%f %f,%f Z" % (14, top, W - 14, top, W / 2, top + 100, 14, top),
           p.grad(CREAM, PAL["cream"][2]))
    p.rect(8, top - 14, W - 16, 24, p.grad(CREAM, PAL["cream"][2]), r=12)
    p.path("M%f,%f l0,-40 q0,-14 18,-14 l18,0" % (W / 2 - 10, top - 14), "none", lw=9, line=PAL["sky"][2])
    # soap and a cup
    p.rect(24, top - 42, 36, 28, p.pal(b), r=10, lw=3)
    p.rect(W - 64, top - 60, 34, 46, p.grad(PAL["sky"][0], PAL["sky"][1]), r=8, lw=3)
    p.line(W - 54, top - 60, W - 60, top - 92, lw=5, line=PAL["rose"][1])
    p.line(W - 40, top - 60, W - 34, top - 88, lw=5, line=PAL["mint"][2])
    return p, (0.5, 0.0)


def mirror(v, a, b, standing=False):
    if standing:
        p = Pic(px(2.8), px(5.8))
        W, H = p.w, p.h
        p.shadow(W / 2, H - 10, W * 0.42, 12)
        glass = p.grad("#EEF8FB", "#CFE4EF")
        shapes = [("rect", 28), ("arch", 0), ("oval", 0), ("rect", 60)]
        kind, r = shapes[v]
        if kind == "oval":
            p.ell(W / 2, H / 2 - 30, W / 2 - 20, H / 2 - 60, p.pal(a), lw=5)
            p.ell(W / 2, H / 2 - 30, W / 2 - 40, H / 2 - 80, glass, lw=3)
        elif kind == "arch":
            p.path("M20,%f L20,%f A%f,%f 0 0 1 %f,%f L%f,%f Z" % (H - 70, W / 2, W / 2 - 20, W / 2 - 20, W - 20,
                                                               W / 2, W - 20, H - 70), p.pal(a), lw=5)
            p.path("M40,%f L40,%f A%f,%f 0 0 1 %f,%f L%f,%f Z" % (H - 90, W / 2, W / 2 - 40, W / 2 - 40, W - 40,
                                                               W / 2, W - 40, H - 90), glass, lw=3)
        else:
            p.rect(20, 20, W - 40, H - 90, p.pal(a), r=r, lw=5)
            p.rect(40, 40, W - 80, H - 130, glass, r=max(8, r - 20), lw=3)
        p.line(70, 100, 120, 60, lw=10, line=CREAM, extra='opacity="0.8"')
        p.line(70, 150, 150, 80, lw=6, line=CREAM, extra='opacity="0.6"')
        for x in (34, W - 54):
            p.rect(x, H - 76, 20, 66, p.grad(PAL[a][1], PAL[a][2]), r=8, lw=3)
        p.ell(W / 2, 26, 14, 12, PAL[b][1], lw=3)
        return p, (0.5, 0.0)
    p = Pic(px(2.8), px(3.4))
    W, H = p.w, p.h
    glass = p.grad("#EEF8FB", "#CFE4EF")
    if v == 0:
        p.ell(W / 2, H / 2, W / 2 - 10, H / 2 - 10, p.pal(a), lw=5)
        p.ell(W / 2, H / 2, W / 2 - 30, H / 2 - 30, glass, lw=3)
    elif v == 1:
        p.rect(12, 12, W - 24, H - 24, p.pal(a), r=30, lw=5)
        p.rect(32, 32, W - 64, H - 64, glass, r=14, lw=3)
    elif v == 2:
        pts = []
        for k in range(12):
            t = k * math.pi / 6
            rr = 1.0 if k % 2 == 0 else 0.9
            pts.append("%.1f,%.1f" % (W / 2 + math.cos(t) * (W / 2 - 10) * rr, H / 2 + math.sin(t) * (H / 2 - 10) * rr))
        p.path("M" + " L".join(pts) + " Z", p.pal(a), lw=5)
        p.ell(W / 2, H / 2, W / 2 - 34, H / 2 - 34, glass, lw=3)
    else:
        p.path("M12,%f L12,%f A%f,%f 0 0 1 %f,%f L%f,%f Z" % (H - 12, W / 2, W / 2 - 12, W / 2 - 12, W - 12, W / 2,
                                                           W - 12, H - 12), p.pal(a), lw=5)
        p.path("M32,%f L32,%f A%f,%f 0 0 1 %f,%f L%f,%f Z" % (H - 32, W / 2, W / 2 - 32, W / 2 - 32, W - 32, W / 2,
                                                           W - 32, H - 32), glass, lw=3)
    p.line(W / 2 - 40, H / 2 - 10, W / 2 - 4, H / 2 - 46, lw=9, line=CREAM, extra='opacity="0.85"')
    p.line(W / 2 - 30, H / 2 + 20, W / 2 + 24, H / 2 - 34, lw=5, line=CREAM, extra='opacity="0.6"')
    p.ell(W / 2, 16, 10, 8, PAL[b][1], lw=3)
    return p, (0.5, 0.5)


def wardrobe(v, a, b):
    p = Pic(px(4.4), px(6.4))
    W, H = p.w, p.h
    p.shadow(W / 2, H - 10, W * 0.44, 12)
    if v == 3:  # an open rail with dresses
        p.rect(30, 40, 18, H - 60, p.grad(PAL["wood"][1], PAL["wood"][2]), r=8)
        p.rect(W - 48, 40, 18, H - 60, p.grad(PAL["wood"][1], PAL["wood"][2]), r=8)
        p.rect(20, 36, W - 40, 18, p.grad(PAL["wood"][0], PAL["wood"][1]), r=9)
        cols = ["rose", "sky", "butter", "mint", "lavender"]
        for i, c in enumerate(cols):
            x = 70 + i * (W - 140) / 4
            p.path("M%f,54 q-10,-14 0,-14" % x, "none", lw=3)
            p.path("M%f,%f L%f,%f L%f,%f L%f,%f Z" % (x - 16, 60, x + 16, 60, x + 30, 230, x - 30, 230), p.pal(c), lw=3)
        p.rect(40, H - 90, W - 80, 70, p.pal(a), r=14)
        return p, (0.5, 0.0)
    r = 60 if v == 1 else 22
    p.rect(16, 26, W - 32, H - 56, p.pal(a), r=r)
    p.rect(6, 14, W - 12, 30, p.grad(PAL[a][1], PAL[a][2]), r=14)
    p.line(W / 2, 50, W / 2, H - 100, lw=4)
    for x0 in (38, W / 2 + 14):
        p.rect(x0, 64, W / 2 - 52, H - 190, "none", r=r / 2 if v == 1 else 12, lw=3, line=PAL[a][2])
    for x in (W / 2 - 24, W / 2 + 14):
        p.ell(x + 5, H / 2, 8, 8, PAL["butter"][1], lw=3)
    p.rect(30, H - 94, W - 60, 54, p.grad(PAL[a][1], PAL[a][2]), r=12)
    p.ell(W / 2, H - 67, 9, 7, PAL["butter"][1], lw=3)
    p.shine(70, 90, 22, 40, 0.5)
    if v == 2:
        for i in range(5):
            p.path("M%f,%f l10,-12 l10,12 l-10,14 Z" % (60 + i * (W - 140) / 4, 40), PAL[b][1], lw=2)
    # a hat box on top
    p.rect(W - 130, -6 + 14, 90, 0, "none", lw=0)
    for x in (18, W - 40):
        p.rect(x, H - 34, 22, 24, PAL[a][2], r=6, lw=3)
    return p, (0.5, 0.0)


def chair(v, a, b):
    p = Pic(px(2.4), px(2.6))
    W, H = p.w, p.h
    p.shadow(W / 2, H - 8, W * 0.42, 10)
    if v in (0, 2):  # pouf
        p.ell(W / 2, H - 70, W / 2 - 14, 54, p.pal(a))
        p.ell(W / 2, H - 110, W / 2 - 20, 28, p.grad(PAL[a][0], PAL[a][1]))
        p.ell(W / 2, H - 110, 8, 6, PAL[b][2], lw=0)
        for k in range(6):
            t = k * math.pi / 3
            p.line(W / 2, H - 110, W / 2 + math.cos(t) * (W / 2 - 34), H - 110 + math.sin(t) * 18, lw=2,
                   line=PAL[a][2])
        if v == 2:
            for x in (40, W - 56):
                p.rect(x, H - 30, 16, 22, PAL["wood"][2], r=5, lw=3)
    else:  # vanity stool with a back
        p.path("M%f,%f Q%f,%f %f,%f L%f,%f L%f,%f Z" % (40, H - 100, W / 2, 0, W - 40, H - 100, W - 56, H - 96, 56,
                                                         H - 96), p.pal(a))
        p.shine(W / 2 - 20, 50, 14, 8)
        p.rect(24, H - 110, W - 48, 36, p.pal(b), r=18)
        for x in (38, W - 56):
            p.path("M%f,%f l-6,%f" % (x + 9, H - 76, 62), "none", lw=12, line=PAL["butter"][2])
    return p, (0.5, 0.0)


def tent(v, a, b):
    p = Pic(px(5.6), px(4.8))
    W, H = p.w, p.h
    p.shadow(W / 2, H - 12, W * 0.46, 14, colour="#3E7A5C")
    top = 30
    if v == 2:  # a round play tent
        p.path("M%f,%f Q%f,%f %f,%f Z" % (30, H - 20, W / 2, -80, W - 30, H - 20), p.pal(a))
    else:
        p.path("M%f,%f L%f,%f L%f,%f Z" % (W / 2, top, W - 30, H - 20, 30, H - 20), p.pal(a))
        for k in (-1, 1):
            p.line(W / 2, top, W / 2 + k * 30, top - 24, lw=6, line=PAL["wood"][2])
    if v in (0, 3):
        for i in range(1, 4):
            y = top + i * (H - 20 - top) / 4
            half = (y - top) / (H - 20 - top) * (W / 2 - 30)
            p.line(W / 2 - half + 6, y, W / 2 + half - 6, y, lw=8, line=PAL[b][1], extra='opacity="0.9"')
    p.path("M%f,%f L%f,%f L%f,%f Z" % (W / 2, top + 90, W / 2 + 70, H - 20, W / 2 - 70, H - 20),
           p.grad("#7A5A6A", "#5A3F4E"), lw=3)
    p.path("M%f,%f Q%f,%f %f,%f L%f,%f Z" % (W / 2, top + 80, W / 2 + 40, H - 80, W / 2 + 90, H - 20, W / 2, H - 20),
           p.pal(b), lw=3)
    # bunting
    for i in range(6):
        x = W / 2 - 120 + i * 48
        y = top + 140 + abs(i - 2.5) * 10
        p.path("M%f,%f l24,0 l-12,26 Z" % (x, y), PAL[["rose", "butter", "mint", "sky"][i % 4]][1], lw=2)
    p.shine(W / 2 - 60, top + 120, 18, 30, 0.4)
    return p, (0.5, 0.0)


def swing(v, a, b):
    p = Pic(px(4.6), px(5.6))
    W, H = p.w, p.h
    p.shadow(W / 2, H - 12, W * 0.45, 12, colour="#3E7A5C")
    wood = PAL["wood"] if v != 3 else PAL[a]
    p.path("M40,%f L%f,40" % (H - 16, W / 2 - 40), "none", lw=22, line=wood[2])
    p.path("M%f,%f L%f,40" % (W - 40, H - 16, W / 2 + 40), "none", lw=22, line=wood[2])
    p.path("M40,%f L%f,40" % (H - 16, W / 2 - 40), "none", lw=14, line=wood[1])
    p.path("M%f,%f L%f,40" % (W - 40, H - 16, W / 2 + 40), "none", lw=14, line=wood[1])
    p.rect(40, 26, W - 80, 26, p.grad(wood[0], wood[1]), r=12)
    sy = H - 120
    for x in (W / 2 - 60, W / 2 + 60):
        p.line(x, 52, x, sy, lw=4, line=DEEP)
    if v == 1:  # a tyre
        p.ell(W / 2, sy + 10, 70, 30, "none", lw=26, line="#7A5A6A")
        p.ell(W / 2, sy + 10, 70, 30, "none", lw=4, line=LINE)
    else:
        p.rect(W / 2 - 80, sy - 8, 160, 26, p.pal(a), r=12)
        if v == 2:  # flowers on the ropes
            for k in range(4):
                for x in (W / 2 - 60, W / 2 + 60):
                    p.ell(x, 90 + k * (sy - 110) / 3, 10, 10, PAL[b][1], lw=2)
    return p, (0.5, 0.0)


# ---------------------------------------------------------------- walls and room shells

def wall(room, v):
    p = Pic(px(ROOM_W), px(ROOM_H))
    W, H = p.w, p.h
    if room == 5:  # the garden's backdrop: sky, hedge and fence
        skies = [("#CFEAFB", "#F3FAFF"), ("#FFD9C9", "#FFF1DF"), ("#DDF6EA", "#FFFBF4"), ("#C8B6F2", "#FDE0EA")]
        p.rect(0, 0, W, H, p.grad(*skies[v]), lw=0)
        if v == 3:
            for k in range(14):
                p.ell((k * 137) % W, 40 + (k * 71) % 260, 4, 4, "#FFF4CC", lw=0)
            p.ell(W - 160, 120, 50, 50, "#FFF4CC", lw=0, extra='opacity="0.9"')
        else:
            p.ell(140, 110, 60, 60, "#FFF4CC" if v != 1 else "#FFD978", lw=0)
            for cx, cy in ((420, 120), (720, 80)):
                for dx, r in ((-50, 36), (0, 50), (50, 38)):
                    p.ell(cx + dx, cy, r, r * 0.8, CREAM, lw=0, extra='opacity="0.95"')
        p.path("M0,%f Q%f,%f %f,%f T%f,%f L%f,%f L0,%f Z" % (H * 0.62, W * 0.25, H * 0.5, W * 0.5, H * 0.6, W,
                                                             H * 0.55, W, H, H), p.grad("#B8EBC9", "#7CC99A"),
               lw=0)
        fence = [CREAM, PAL["rose"][0], PAL["butter"][0], PAL["lavender"][0]][v]
        for x in range(10, W, 58):
            p.path("M%d,%f l0,-120 l22,-24 l22,24 l0,120 Z" % (x, H - 40), fence, lw=3)
        p.rect(0, H - 130, W, 16, fence, lw=3)
        return p
    base = [("rose", "cream"), ("sky", "butter"), ("mint", "peach"), ("lavender", "sky")][v]
    tints = {0: 0, 1: 1, 2: 2, 3: 3, 4: 0, 5: 2}
    a, b = SCHEMES[(v + tints[room]) % 4]
    light, mid, deep = PAL[a]
    p.rect(0, 0, W, H, light, lw=0)
    pattern = (v + room) % 4
    if pattern == 0:
        for x in range(0, W, 64):
            p.rect(x, 0, 32, H, mid, lw=0, extra='opacity="0.45"')
    elif pattern == 1:
        for y in range(30, H, 70):
            for x in range(30 + (y // 70 % 2) * 35, W, 70):
                p.ell(x, y, 7, 7, mid, lw=0, extra='opacity="0.8"')
    elif pattern == 2:
        for y in range(40, H, 90):
            for x in range(40 + (y // 90 % 2) * 45, W, 90):
                p.path("M%d,%d c-10,-14 -26,-2 -14,12 l14,14 l14,-14 c12,-14 -4,-26 -14,-12 Z" % (x, y), mid, lw=0,
                       extra='opacity="0.8"')
    else:
        for y in range(40, H, 84):
            for x in range(40 + (y // 84 % 2) * 42, W, 84):
                for k in range(4):
                    t = k * math.pi / 2 + math.pi / 4
                    p.ell(x + math.cos(t) * 8, y + math.sin(t) * 8, 7, 7, PAL[b][1], lw=0, extra='opacity="0.8"')
                p.ell(x, y, 4, 4, PAL["butter"][2], lw=0)
    # a soft glow in the upper left, a chair rail
    p.add('<ellipse cx="%d" cy="%d" rx="%d" ry="%d" fill="%s" opacity="0.45" filter="url(#soft)"/>'
          % (W * 0.3, H * 0.25, W * 0.35, H * 0.3, CREAM))
    p.rect(0, H * 0.58, W, 14, p.grad(CREAM, PAL["cream"][2]), lw=3)
    p.rect(0, H * 0.58 + 14, W, H, deep, lw=0, extra='opacity="0.12"')
    return p


FLOORS = {0: "wood", 1: "wood", 2: "tiles", 3: "tiles", 4: "wood", 5: "grass"}
FRAME = [("#F6A5C0", "#E0719A"), ("#FFC6A5", "#F39A78"), ("#A6E4C8", "#56BE93"), ("#A9D6F2", "#5FA4D6"),
         ("#C8B6F2", "#9278D8"), ("#FFD978", "#F2AE3D")]


def shell(room):
    """The room's fixed parts over its wallpaper: floor, skirting, a window or shelf, the frame."""
    bw = px(BORDER)
    p = Pic(px(ROOM_W + 2 * BORDER), px(ROOM_H + 2 * BORDER))
    W, H = p.w, p.h
    floor_top = bw + px(ROOM_H / 2 - FLOOR_Y)
    kind = FLOORS[room]
    if kind == "wood":
        p.rect(bw, floor_top, W - 2 * bw, H - bw - floor_top, p.grad(PAL["wood"][0], PAL["wood"][1]), lw=0)
        for i in range(1, 5):
            y = floor_top + i * (H - bw - floor_top) / 5
            p.line(bw, y, W - bw, y, lw=3, line=PAL["wood"][2], extra='opacity="0.5"')
            for x in range(int(bw) + (i * 97) % 200, int(W - bw), 220):
                p.line(x, y - (H - bw - floor_top) / 5, x, y, lw=3, line=PAL["wood"][2], extra='opacity="0.4"')
    elif kind == "tiles":
        p.rect(bw, floor_top, W - 2 * bw, H - bw - floor_top, "#FFF8EE", lw=0)
        s = 48
        for j, y in enumerate(range(int(floor_top), int(H - bw), s)):
            for i, x in enumerate(range(int(bw), int(W - bw), s)):
                if (i + j) % 2 == 0:
                    p.rect(x, y, s, min(s, H - bw - y), PAL["sky" if room == 3 else "rose"][0], lw=0)
    else:
        p.rect(bw, floor_top, W - 2 * bw, H - bw - floor_top, p.grad("#A6E4C8", "#7CC99A"), lw=0)
        p.path("M%f,%f Q%f,%f %f,%f L%f,%f Q%f,%f %f,%f Z" % (W / 2 - 60, floor_top, W / 2 - 140, H - 80, W / 2 - 200,
                                                               H - bw, W / 2 + 200, H - bw, W / 2 + 140, H - 80,
                                                               W / 2 + 60, floor_top), "#F3DCC2", lw=0)
        for k in range(18):
            x = bw + (k * 151) % int(W - 2 * bw)
            y = floor_top + 20 + (k * 53) % int(H - bw - floor_top - 30)
            p.path("M%f,%f l-6,-14 M%f,%f l6,-14" % (x, y, x, y), "none", lw=3, line="#56BE93")
    if kind != "grass":
        p.rect(bw, floor_top - 18, W - 2 * bw, 22, p.grad(CREAM, PAL["cream"][2]), lw=3)
    # what hangs on the back wall (the photograph's frame sits at the right, the window left)
    wall_top = bw
    if room in (0, 1, 2):
        wx, wy, ww, wh = bw + 70, wall_top + 90, 230, 250
        p.rect(wx, wy, ww, wh, p.grad("#DFF0FB", "#FFFBF4"), r=18, lw=6)
        p.line(wx + ww / 2, wy, wx + ww / 2, wy + wh, lw=5)
        p.line(wx, wy + wh / 2, wx + ww, wy + wh / 2, lw=5)
        p.ell(wx + 60, wy + 60, 30, 20, CREAM, lw=0, extra='opacity="0.9"')
        cur = PAL[["rose", "peach", "mint"][room]]
        p.path("M%f,%f q-20,%f 10,%f l30,0 q-20,%f 0,%f Z" % (wx - 30, wy - 30, wh / 2, wh + 30, -wh / 2, -wh - 30),
               p.grad(cur[0], cur[1]))
        p.path("M%f,%f q20,%f -10,%f l-30,0 q20,%f 0,%f Z" % (wx + ww + 30, wy - 30, wh / 2, wh + 30, -wh / 2,
                                                               -wh - 30), p.grad(cur[0], cur[1]))
        p.rect(wx - 50, wy - 40, ww + 100, 16, p.grad(PAL["wood"][1], PAL["wood"][2]), r=8, lw=3)
    if room == 2:  # a shelf with jars
        sx, sy = W - 420, wall_top + 110
        p.rect(sx, sy, 280, 18, p.grad(PAL["wood"][0], PAL["wood"][1]), r=6, lw=3)
        for i, c in enumerate(("peach", "butter", "mint")):
            p.rect(sx + 20 + i * 90, sy - 70, 60, 70, p.grad(PAL[c][0], PAL[c][1]), r=14, lw=3)
            p.rect(sx + 16 + i * 90, sy - 82, 68, 16, PAL[c][2], r=6, lw=3)
    if room == 3:  # round window and towels
        p.ell(bw + 190, wall_top + 190, 100, 100, p.grad("#DFF0FB", "#FFFBF4"), lw=6)
        p.line(bw + 90, wall_top + 190, bw + 290, wall_top + 190, lw=5)
        p.line(bw + 190, wall_top + 90, bw + 190, wall_top + 290, lw=5)
        p.rect(W - 330, wall_top + 330, 200, 14, PAL["wood"][2], r=7, lw=3)
        for i, c in enumerate(("rose", "mint")):
            p.rect(W - 320 + i * 96, wall_top + 336, 80, 110, p.grad(PAL[c][0], PAL[c][1]), r=10, lw=3)
    if room == 4:  # a shelf of hat boxes and a garland
        sx, sy = bw + 60, wall_top + 200
        p.rect(sx, sy, 300, 18, p.grad(PAL["wood"][0], PAL["wood"][1]), r=6, lw=3)
        for i, c in enumerate(("rose", "lavender", "sky")):
            p.rect(sx + 14 + i * 96, sy - 64, 80, 64, p.grad(PAL[c][0], PAL[c][1]), r=10, lw=3)
            p.rect(sx + 8 + i * 96, sy - 74, 92, 16, PAL[c][2], r=6, lw=3)
        for k in range(9):
            x = bw + 40 + k * (W - 2 * bw - 80) / 8
            p.ell(x, wall_top + 40 + math.sin(k) * 8, 10, 10, "#FFF4CC", lw=3)
    if room == 5:  # a garden lantern string
        for k in range(10):
            x = bw + 40 + k * (W - 2 * bw - 80) / 9
            y = wall_top + 60 + 30 * math.sin(k * math.pi / 9)
            p.ell(x, y, 12, 14, PAL[["butter", "rose", "mint", "sky"][k % 4]][1], lw=3)
        p.path("M%f,%f Q%f,%f %f,%f" % (bw + 20, wall_top + 50, W / 2, wall_top + 120, W - bw - 20, wall_top + 50),
               "none", lw=3)
    # the frame: a soft painted beam around the room
    light, deep = FRAME[room]
    p.add('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" rx="24" fill="none" stroke="%s" stroke-width="%.1f"/>'
          % (bw / 2, bw / 2, W - bw, H - bw, light, bw))
    p.rect(2, 2, W - 4, H - 4, "none", r=30, lw=5)
    p.rect(bw - 2, bw - 2, W - 2 * bw + 4, H - 2 * bw + 4, "none", r=8, lw=4)
    p.add('<rect x="%.1f" y="%.1f" width="%.1f" height="18" fill="%s" opacity="0.25"/>'
          % (bw, bw, W - 2 * bw, DEEP))
    return p


def photo_frame():
    p = Pic(px(3.0), px(3.6))
    W, H = p.w, p.h
    p.shadow(W / 2, H / 2 + 10, W / 2 - 10, H / 2 - 10, op=0.25)
    p.rect(8, 8, W - 16, H - 16, p.grad("#FFE3A3", "#F2B766"), r=14, lw=5)
    p.rect(26, 26, W - 52, H - 52, CREAM, r=6, lw=3)
    p.ell(W / 2, 6, 14, 12, PAL["rose"][1], lw=3)
    return p


def house_roof():
    p = Pic(px(34), px(12))
    W, H = p.w, p.h
    p.path("M%f,%f L%f,%f L%f,%f Q%f,%f %f,%f Z" % (20, H - 20, W / 2, 40, W - 20, H - 20, W / 2, H + 10, 20, H - 20),
           p.grad("#F6A5C0", "#E0719A"), lw=7)
    for i in range(1, 7):
        t = i / 7.0
        y = 40 + t * (H - 60)
        half = t * (W / 2 - 20)
        p.path("M%f,%f Q%f,%f %f,%f" % (W / 2 - half, y, W / 2, y + 30, W / 2 + half, y), "none", lw=4,
               line="#E0719A")
    p.rect(W * 0.72, 60, 90, 180, p.grad("#FFC6A5", "#F39A78"), r=10, lw=5)
    p.rect(W * 0.72 - 10, 50, 110, 26, "#F39A78", r=10, lw=5)
    p.ell(W / 2, H * 0.58, 90, 90, p.grad("#FFE3A3", "#F2B766"), lw=6)
    p.ell(W / 2, H * 0.58, 66, 66, p.grad("#DFF0FB", "#FFFBF4"), lw=4)
    p.path("M%f,%f c-14,-20 -40,-4 -20,18 l20,20 l20,-20 c20,-22 -6,-38 -20,-18 Z" % (W / 2, H * 0.58 - 14),
           PAL["rose"][1], lw=3)
    p.shine(W * 0.3, H * 0.55, 60, 14, 0.45)
    return p


def ground():
    """The hills and lawn under the house; the sky itself is the house camera's clear colour."""
    p = Pic(40 * 16, 15 * 16)
    W, H = p.w, p.h
    p.path("M0,%f Q%f,%f %f,%f T%f,%f L%f,%f L0,%f Z" % (H * 0.25, W * 0.25, H * 0.05, W * 0.5, H * 0.2, W, H * 0.12,
                                                         W, H, H), p.grad("#B8EBC9", "#7CC99A"), lw=0)
    p.rect(0, H * 0.5, W, H, p.grad("#A6E4C8", "#56BE93"), lw=0)
    for k in range(30):
        x = (k * 97) % W
        y = H * 0.56 + (k * 37) % int(H * 0.4)
        p.ell(x, y, 4, 4, PAL[["rose", "butter", "lavender"][k % 3]][1], lw=0)
    return p


def cloud():
    p = Pic(220, 110)
    for dx, r in ((-50, 34), (0, 48), (50, 36)):
        p.ell(110 + dx, 62, r, r * 0.8, CREAM, lw=0, extra='opacity="0.95"')
    return p


def lock_badge():
    p = Pic(px(3.2), px(4.4))
    W = p.w
    for lw, col in ((22, PAL["lavender"][2]), (12, PAL["lavender"][1])):
        p.path("M%f,%f l0,-36 a%f,%f 0 0 1 %f,0 l0,36" % (W / 2 - 46, 100, 46, 46, 92), "none", lw=lw, line=col)
    p.rect(W / 2 - 80, 90, 160, 120, p.pal("lavender"), r=30, lw=6)
    p.ell(W / 2, 140, 12, 12, PAL["lavender"][2], lw=0)
    p.rect(W / 2 - 5, 144, 10, 30, PAL["lavender"][2], r=5, lw=0)
    p.shine(W / 2 - 40, 112, 20, 10)
    p.rect(W / 2 - 74, 212, 148, 56, p.grad(CREAM, PAL["cream"][2]), r=28, lw=5)
    return p


def veil():
    p = Pic(64, 64)
    p.rect(0, 0, 64, 64, "#3B2233", lw=0, extra='opacity="0.45"')
    return p


def icon(name, draw):
    p = Pic(160, 160)
    p.ell(80, 80, 72, 72, p.grad(CREAM, PAL["cream"][2]), lw=0)
    p.add(draw)
    return p


# ---------------------------------------------------------------- content

# Rooms in index order: name, open level, (catalog, spot x, spot y, order) for each spot.
# Positions are from the room's centre; floor pieces stand on y = FLOOR_Y - 0.6 or lower.
ROOMS = [
    ("Bedroom", 1, [("Wall", 0, 0, 0), ("Carpet", 0.6, -4.5, 2), ("Bed", 2.3, -5.0, 5), ("Lamp", -4.9, -4.4, 4)]),
    ("LivingRoom", 2, [("Wall", 0, 0, 0), ("Plant", -5.6, -4.6, 4), ("Sofa", 1.4, -4.6, 3), ("Table", 0.4, -5.6, 6)]),
    ("Kitchen", 4, [("Wall", 0, 0, 0), ("Fridge", -5.2, -4.5, 4), ("Stove", -1.6, -4.5, 4), ("Table", 3.6, -5.2, 5)]),
    ("Bathroom", 6, [("Wall", 0, 0, 0), ("Mirror", 0.4, 1.6, 2), ("FaceTub", 0.4, -4.5, 4), ("BathTub", -3.8, -5.1, 5)]),
    ("DressingRoom", 8, [("Wall", 0, 0, 0), ("Cabinet", -4.4, -4.4, 4), ("Mirror", 0.4, -4.4, 4), ("Chair", 2.6, -5.4, 6)]),
    ("Garden", 10, [("Wall", 0, 0, 0), ("Tent", -3.6, -4.8, 4), ("Plant", 4.8, -5.4, 6), ("Toy", 1.4, -4.4, 3)]),
]
# Where the photograph hangs in each room (from its centre).
PHOTO_POS = [(-1.2, 2.2), (4.2, 2.2), (2.5, 1.75), (4.6, 2.8), (4.6, 2.4), (-4.6, 2.2)]
# Room centres in the house (house root at the camera's overview centre).
ROOM_POS = [(-7.75, 9.0), (-7.75, -3.5), (-7.75, -16.0), (7.75, 9.0), (7.75, -3.5), (7.75, -16.0)]

# How much larger than drawn each kind stands in its room.
ZOOM = {"Bed": 1.2, "Sofa": 1.25, "Lamp": 1.3, "Plant": 1.3, "Table": 1.3, "Stove": 1.35, "Fridge": 1.3,
        "BathTub": 1.3, "FaceTub": 1.3, "Mirror": 1.2, "Cabinet": 1.25, "Chair": 1.3, "Tent": 1.3, "Toy": 1.3,
        "Carpet": 1.1}

CATALOGS = [  # name, slot, id
    ("Wall", "WALL", 0), ("Bed", "BED", 1), ("Lamp", "LAMP", 2), ("Carpet", "CARPET", 3), ("Sofa", "SOFA", 4),
    ("Table", "TABLE", 5), ("Plant", "PLANT", 6), ("Stove", "STOVE", 7), ("Fridge", "FRIDGE", 8),
    ("BathTub", "BATH_TUB", 9), ("FaceTub", "FACE_TUB", 10), ("Mirror", "MIRROR", 11), ("Cabinet", "CABINET", 12),
    ("Chair", "CHAIR", 13), ("Tent", "TENT", 14), ("Toy", "TOY", 15),
]
# Tab icons: the kind's default variant drawn small.


def draw_kind(kind, room, v):
    a, b = SCHEMES[(v + room) % 4]
    if kind == "Wall":
        return wall(room, v), (0.5, 0.5)
    fn = {"Bed": bed, "Lamp": lamp, "Carpet": carpet, "Sofa": sofa, "Stove": stove, "Fridge": fridge,
          "BathTub": bathtub, "FaceTub": basin, "Cabinet": wardrobe, "Chair": chair, "Tent": tent, "Toy": swing}
    if kind == "Table":
        return table(v, a, b, kitchen=(room == 2))
    if kind == "Plant":
        return plant(v, a, b, garden=(room == 5))
    if kind == "Mirror":
        return mirror(v, a, b, standing=(room == 4))
    return fn[kind](v, a, b)


# Locks by variant: 0 and 1 free... a mix per kind so every tab has each kind of lock.
def lock_of(kind_index, room, v):
    if v == 0:
        return "NONE", 0
    pattern = [("NONE", 0), ("COIN", 1), ("ADS", 0)]
    k = (v + kind_index + room) % 3
    if v == 3 and pattern[k][0] == "NONE":
        k = 1
    lock, tier = pattern[k]
    price = (60 + 20 * room) * (1 + (v - 1) // 2) if lock == "COIN" else 0
    return lock, price


def main():
    os.makedirs(ART, exist_ok=True)
    catalog_index = {c[0]: c for c in CATALOGS}
    variants = {c[0]: [] for c in CATALOGS}
    for room, (rname, _, spots) in enumerate(ROOMS):
        # The shell's clear middle is not drawn, and the wallpaper only where the shell lets it show.
        sh = shell(room)
        sh_alpha = alpha_of(sh)
        save("%s/shell" % rname.lower(), sh, pieces=pieces_of(sh.w, sh.h, sh_alpha))
        bw = int(px(BORDER))
        wall_shows = [[a < 255 for a in row[bw:sh.w - bw]] for row in sh_alpha[bw:sh.h - bw]]
        wall_pieces = pieces_of(sh.w - 2 * bw, sh.h - 2 * bw, wall_shows)
        for si, (kind, _, _, _) in enumerate(spots):
            for v in range(4):
                pic, pivot = draw_kind(kind, room, v)
                rel = save("%s/%s_%d" % (rname.lower(), kind.lower(), v), pic, pivot=pivot, zoom=ZOOM.get(kind, 1.0),
                           pieces=wall_pieces if kind == "Wall" else None)
                lock, price = lock_of(si, room, v)
                variants[kind].append({"_catalogSO": "DollHouse/Catalogs/" + kind, "_preview": rel,
                                       "_indexRoom": room, "_typeLock": lock, "_requireCoin": price,
                                       "_itemID": room * 100 + si * 10 + v})
    save("photo_frame", photo_frame())
    roof = house_roof()
    save("roof", roof, ppu=48, pieces=pieces_of(roof.w, roof.h, alpha_of(roof)))  # the sky beside its slopes is not drawn
    save("ground", ground(), ppu=16)
    save("cloud", cloud(), ppu=16)
    save("lock", lock_badge())
    save("veil", veil(), ppu=4)

    # tab icons: the kind's first variant, drawn into a round badge at 160 px
    for name, slot, cid in CATALOGS:
        room = next(r for r, (_, _, spots) in enumerate(ROOMS) if any(s[0] == name for s in spots))
        pic, _ = draw_kind(name, room, 1 if name == "Wall" else 0)
        scale = min(120.0 / pic.w, 120.0 / pic.h)
        inner = ('<g transform="translate(%.1f %.1f) scale(%.4f)">%s</g>'
                 % (80 - pic.w * scale / 2, 80 - pic.h * scale / 2, scale, "".join(pic.body)))
        ic = icon(name, inner)
        ic.defs.extend(pic.defs)
        if name == "Wall":
            ic = Pic(160, 160)
            ic.ell(80, 80, 72, 72, ic.grad(CREAM, PAL["cream"][2]), lw=0)
            ic.rect(30, 34, 100, 92, ic.grad(PAL["rose"][0], PAL["rose"][1]), r=14, lw=5)
            for x in (48, 80, 112):
                ic.line(x, 40, x, 120, lw=8, line=PAL["rose"][0])
            ic.path("M96,118 l30,-30 l10,10 l-30,30 Z", ic.grad(PAL["butter"][0], PAL["butter"][1]), lw=4)
        write("art/house/icons/%s.svg" % name.lower(), ic.svg())
        write("assets/DollHouse/Catalogs/%s.json" % name,
              json.dumps({"name": name, "_catalogID": cid, "_catalogName": name, "_slotID": slot,
                          "_preview": "Art/house/icons/" + name.lower()}, indent=1) + "\n")
        # the folder is the lower-cased name with its first letter raised: BathTub -> Bathtub
        folder = name.lower()[:1].upper() + name.lower()[1:]
        write("assets/ItemDollHouseData/%s.json" % folder,
              json.dumps({"items": variants[name]}, indent=1) + "\n")

    write("assets/DollHouse/DollHouse.json", json.dumps(house_template(), indent=1) + "\n")
    panel_art()
    write("assets/Scene/DollHouseScene.json", json.dumps(panel_template(), indent=1) + "\n")


def house_template():
    rooms, room_refs, moves = [], [], []
    for room, (rname, level, spots) in enumerate(ROOMS):
        rx, ry = ROOM_POS[room]
        children = [{"name": "Shell", "layer": LAYER, "position": [0, 0, 0],
                     "components": [{"type": "SpriteRenderer", "sprite": "Art/house/%s/shell" % rname.lower(),
                                     "order": 1}]}]
        spot_refs = []
        for si, (kind, sx, sy, order) in enumerate(spots):
            name = "Spot%d_%s" % (si, kind)
            pivot_bottom = kind not in ("Wall", "Carpet") and not (kind == "Mirror" and room == 3)
            # colliders around the picture; the wall's sits behind the rest
            pic, _ = draw_kind(kind, room, 0)
            w, h = pic.w / PPU * ZOOM.get(kind, 1.0), pic.h / PPU * ZOOM.get(kind, 1.0)
            cy = h / 2 if pivot_bottom else 0
            children.append({
                "name": name, "layer": LAYER, "position": [sx, sy, -0.1 * (order + 1)],
                "components": [
                    {"type": "SpriteRenderer", "order": 0 if kind == "Wall" else 2 + order},
                    {"type": "BoxCollider", "center": [0, cy, 0], "size": [w * 0.9, h * 0.9, 0.2]},
                    {"type": "ItemDollHouse", "_id": si, "_indexRooom": room,
                     "_catalog": "DollHouse/Catalogs/" + kind, "_spriteRenderer": {"ref": "House/%s/%s" % (rname, name),
                                                                                    "component": "SpriteRenderer"}}]})
            spot_refs.append({"ref": "House/%s/%s" % (rname, name), "component": "ItemDollHouse"})
        fx, fy = PHOTO_POS[room]
        children.append({"name": "PhotoFrame", "layer": LAYER, "active": False, "position": [fx, fy, -0.05],
                         "components": [{"type": "SpriteRenderer", "sprite": "Art/house/photo_frame",
                                         "order": 1}],
                         "children": [{"name": "Photo", "layer": LAYER, "position": [0, 0, -0.01],
                                       "scale": [0.0068, 0.0068, 1],
                                       "components": [{"type": "SpriteRenderer", "order": 2}]}]})
        children.append({"name": "Veil", "layer": LAYER, "position": [0, 0, -2], "scale": [ROOM_W / 16, ROOM_H / 16, 1],
                         "components": [{"type": "SpriteRenderer", "sprite": "Art/house/veil", "order": 20}]})
        # large enough that its level reads on a phone's overview of the whole house
        children.append({"name": "Lock", "layer": LAYER, "position": [0, 0.4, -2.2], "scale": [1.5, 1.5, 1],
                         "components": [{"type": "SpriteRenderer", "sprite": "Art/house/lock", "order": 21}],
                         "children": [{"name": "Canvas", "layer": LAYER, "position": [0, -1.52, -0.1],
                                       "components": [
                                           {"type": "RectTransform", "sizeDelta": [220, 60]},
                                           {"type": "Canvas", "renderMode": "WorldSpace", "sortingOrder": 22},
                                           ],
                                       "scale": [0.01, 0.01, 1],
                                       "children": [{"name": "Level", "layer": LAYER, "components": [
                                           {"type": "RectTransform", "sizeDelta": [200, 80]},
                                           {"type": "Text", "font": "Fonts/MainBold", "fontSize": 64,
                                            "resizeTextForBestFit": True, "resizeTextMinSize": 30,
                                            "resizeTextMaxSize": 64,
                                            "color": DEEP, "alignment": "MiddleCenter",
                                            "text": str(level)}]}]}]})
        rooms.append({"name": rname, "layer": LAYER, "position": [rx, ry, 0],
                      "components": [
                          {"type": "BoxCollider", "center": [0, 0, 0.5], "size": [ROOM_W, ROOM_H, 0.2]},
                          {"type": "RoomController", "_indexRoom": room, "_openLevel": level,
                           "_listCatalogInRoom": ["DollHouse/Catalogs/" + s[0] for s in spots],
                           "_listItem": spot_refs,
                           "_spriteDoll": {"ref": "House/%s/PhotoFrame/Photo" % rname, "component": "SpriteRenderer"},
                           "_icLock": {"ref": "House/%s/Lock" % rname},
                           "_mask": {"ref": "House/%s/Veil" % rname},
                           "_text": {"ref": "House/%s/Lock/Canvas/Level" % rname, "component": "Text"},
                           "_canvas": {"ref": "House/%s/Lock/Canvas" % rname, "component": "Canvas"}}],
                      "children": children})
        room_refs.append({"ref": "House/" + rname, "component": "RoomController"})
        # the camera's local position under the main camera (house at 0,-5 from it): the room
        # sits in the band between the coin counter and the panel
        moves.append({"IndexRoom": room, "FOV": 14.2, "PosMoveCamera": [rx, ry - 5 - 3.6, -10]})
    return {
        "name": "DollHouse", "layer": LAYER, "position": [40, -5, 0],
        "components": [{"type": "DollHouseController", "ListDataMoveCamera": moves,
                        "ListRoom": [{"ref": "House/" + r["name"], "component": "RoomController"} for r in rooms],
                        "_tut": {"ref": "Tutorial"},
                        "_camera": {"ref": "HouseCamera", "component": "Camera"},
                        "_house": {"ref": "House"}}],
        "children": [
            # Joins the main camera when the scene starts, 5 below and 10 in front of it.
            {"name": "HouseCamera", "position": [0, 0, -10],
             # Its clear is the sky: no picture is drawn under the whole house.
             "components": [{"type": "Camera", "orthographic": True, "orthographicSize": 30, "depth": 0.5,
                             "cullingMask": 1 << LAYER, "clearFlags": "SolidColor", "backgroundColor": "#D6ECFAFF",
                             "nearClipPlane": 0.3, "farClipPlane": 200}]},
            {"name": "Ground", "layer": LAYER, "position": [0, -23.5, 5],
             "components": [{"type": "SpriteRenderer", "sprite": "Art/house/ground", "order": -10}]},
            {"name": "Cloud0", "layer": LAYER, "position": [-12, 25, 5],
             "components": [{"type": "SpriteRenderer", "sprite": "Art/house/cloud", "order": -9}]},
            {"name": "Cloud1", "layer": LAYER, "position": [13, 27.5, 5], "scale": [0.8, 0.8, 1],
             "components": [{"type": "SpriteRenderer", "sprite": "Art/house/cloud", "order": -9}]},
            {"name": "House", "layer": LAYER,
             "children": [{"name": "Roof", "layer": LAYER, "position": [0, 20.2, 0.2],
                           "components": [{"type": "SpriteRenderer", "sprite": "Art/house/roof",
                                           "order": -1}]}] + rooms},
            {"name": "Tutorial", "layer": LAYER, "active": False, "position": [-7.75, 6.5, -3],
             "components": [{"type": "SpriteRenderer", "sprite": "Art/ui/hand/point_fair", "order": 30}]},
        ],
    }


def panel_art():
    card = Pic(260, 260)
    card.rect(8, 8, 244, 244, card.grad(CREAM, PAL["cream"][1]), r=44, lw=6)
    card.rect(8, 214, 244, 38, PAL["cream"][2], r=20, lw=0, extra='opacity="0.6"')
    card.shine(70, 40, 36, 12, 0.7)
    write("art/house/ui/card.svg", card.svg())
    ring = Pic(260, 260)
    ring.rect(6, 6, 248, 248, "none", r=46, lw=12, line=PAL["rose"][2])
    ring.path("M196,6 l58,0 l0,58 Z", PAL["rose"][2], lw=0)
    ring.path("M214,20 l10,12 l20,-22", "none", lw=7, line=CREAM)
    write("art/house/ui/selected.svg", ring.svg())
    plate = Pic(200, 64)
    plate.rect(4, 4, 192, 56, plate.grad(PAL["butter"][0], PAL["butter"][1]), r=28, lw=5)
    write("art/house/ui/price.svg", plate.svg())
    photo = Pic(90, 90)
    photo.rect(10, 14, 70, 62, photo.grad("#FFE3A3", "#F2B766"), r=10, lw=5)
    photo.rect(22, 26, 46, 38, "#DFF0FB", r=4, lw=3)
    photo.path("M24,62 l14,-16 l10,10 l8,-6 l10,12 Z", "#A6E4C8", lw=0)
    photo.ell(56, 36, 6, 6, "#FFD978", lw=0)
    write("art/house/ui/photo_icon.svg", photo.svg())
    sheet = Pic(400, 300)
    sheet.rect(6, 6, 388, 400, sheet.grad(CREAM, PAL["cream"][1]), r=44, lw=7)
    sheet.rect(40, 30, 320, 20, CREAM, r=10, lw=0, extra='opacity="0.8"')
    write("art/house/ui/sheet.svg", sheet.svg())
    write("art/house/ui/sheet.sprite.json", json.dumps({"border": [50, 10, 50, 50]}) + "\n")


def rt(anchor_min, anchor_max, pivot, pos, size):
    return {"type": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def node(name, comps, children=None, active=True):
    n = {"name": name, "layer": 5, "components": comps}
    if children:
        n["children"] = children
    if not active:
        n["active"] = False
    return n


def label(name, text, text_id, size, pos, box, colour="#FFF8EEFF"):
    return node(name, [rt((0.5, 0.5), (0.5, 0.5), (0.5, 0.5), pos, box),
                       {"type": "Text", "text": text, "font": "Fonts/MainBold", "fontSize": size, "color": colour,
                        "alignment": "MiddleCenter", "raycastTarget": False, "resizeTextForBestFit": True,
                        "resizeTextMinSize": size // 2, "resizeTextMaxSize": size},
                       {"type": "UITextLanguage", "_textId": text_id, "_bold": True}])


def panel_template():
    C = (0.5, 0.5)
    tabs = []
    for i in range(4):
        x = -345 + i * 230
        tabs.append(node("Tab%d" % i, [rt((0.5, 0), (0.5, 0), (0.5, 0), (x, 640), (220, 130)),
                                        {"type": "Image", "sprite": "Art/ui/hud/tab_off",
                                         "raycastTarget": True},
                                        {"type": "Button"},
                                        {"type": "TabItem",
                                         "_imgPreviewTab": {"ref": "Panel/Sheet/Tab%d/Icon" % i, "component": "Image"},
                                         "_selected": {"ref": "Panel/Sheet/Tab%d/On" % i}}],
                         [node("On", [rt((0, 0), (1, 1), C, (0, 0), (0, 10)),
                                      {"type": "Image", "sprite": "Art/ui/hud/tab_on",
                                       "raycastTarget": False}],
                               active=False),
                          node("Icon", [rt(C, C, C, (0, 8), (104, 104)),
                                        {"type": "Image", "raycastTarget": False, "preserveAspect": True}])]))
    for t in tabs:
        for c in t["components"]:
            c.pop("type_", None)
    item = node("Item", [rt((0, 0.5), (0, 0.5), C, (150, 0), (226, 250)),
                         {"type": "Image", "sprite": "Art/house/ui/card", "raycastTarget": True},
                         {"type": "Button"},
                         {"type": "ItemPreview",
                          "_imgPreview": {"ref": "Panel/Sheet/Strip/Content/Item/Preview", "component": "Image"},
                          "_icAds": {"ref": "Panel/Sheet/Strip/Content/Item/Ads"},
                          "_icCoin": {"ref": "Panel/Sheet/Strip/Content/Item/Coin"},
                          "_icSelected": {"ref": "Panel/Sheet/Strip/Content/Item/Selected"},
                          "_price": {"ref": "Panel/Sheet/Strip/Content/Item/Coin/Price", "component": "Text"}}],
                [node("Preview", [rt(C, C, C, (0, 12), (190, 190)),
                                  {"type": "Image", "raycastTarget": False, "preserveAspect": True}]),
                 node("Coin", [rt(C, C, C, (0, -100), (180, 58)),
                               {"type": "Image", "sprite": "Art/house/ui/price", "raycastTarget": False}],
                      [node("Icon", [rt(C, C, C, (-62, 0), (52, 52)),
                                     {"type": "Image", "sprite": "Art/ui/hud/coin", "raycastTarget": False}]),
                       node("Price", [rt(C, C, C, (24, 2), (120, 52)),
                                      {"type": "Text", "text": "100", "font": "Fonts/MainBold", "fontSize": 40,
                                       "color": "#6E3F55FF", "alignment": "MiddleCenter", "raycastTarget": False,
                                       "resizeTextForBestFit": True, "resizeTextMinSize": 20,
                                       "resizeTextMaxSize": 40}])], active=False),
                 node("Ads", [rt(C, C, C, (70, 92), (100, 76)),
                              {"type": "Image", "sprite": "Art/ui/hud/ad_badge", "raycastTarget": False}],
                      active=False),
                 node("Selected", [rt((0, 0), (1, 1), C, (0, 0), (0, 0)),
                                   {"type": "Image", "sprite": "Art/house/ui/selected", "raycastTarget": False}],
                      active=False)], active=False)
    strip = node("Strip", [rt((0.5, 0), (0.5, 0), (0.5, 0.5), (0, 380), (1020, 300)),
                           {"type": "RectMask2D"},
                           {"type": "Image", "raycastTarget": True, "color": "#FFFFFF00"},
                           {"type": "ScrollRect",
                            "content": {"ref": "Panel/Sheet/Strip/Content", "component": "RectTransform"},
                            "viewport": {"ref": "Panel/Sheet/Strip", "component": "RectTransform"},
                            "horizontal": True, "vertical": False, "inertia": True}],
                 [node("Content", [rt((0, 0.5), (0, 0.5), (0, 0.5), (0, 0), (1020, 300))], [item])])
    put = node("BtnPutDoll", [rt((0.5, 0), (0.5, 0), C, (-235, 130), (440, 140)),
                              {"type": "Image", "sprite": "Art/ui/buttons/pill_sky", "raycastTarget": True},
                              {"type": "Button"}, {"type": "AnimateButton"}],
               [node("Icon", [rt(C, C, C, (-150, 4), (90, 90)),
                              {"type": "Image", "sprite": "Art/house/ui/photo_icon", "raycastTarget": False}]),
                label("Label", "Hang photo", 49, 46, (40, 4), (290, 100))])
    done = node("BtnDone", [rt((0.5, 0), (0.5, 0), C, (260, 130), (400, 140)),
                            {"type": "Image", "sprite": "Art/ui/buttons/pill_mint", "raycastTarget": True},
                            {"type": "Button"}, {"type": "AnimateButton"}],
                [label("Label", "Done", 50, 50, (0, 4), (320, 100))])
    sheet = node("Sheet", [rt((0, 0), (1, 0), (0.5, 0), (0, -60), (0, 780)),
                           {"type": "Image", "sprite": "Art/house/ui/sheet", "raycastTarget": True, "type_": 0}],
                 tabs + [strip, put, done])
    sheet["components"][1].pop("type_")
    panel = node("Panel", [rt((0, 0), (1, 1), C, (0, -800), (0, 0))], [sheet])
    return {"name": "DollHouseScene", "layer": 5,
            "components": [rt((0, 0), (1, 1), C, (0, 0), (0, 0)),
                           {"type": "DollHouseScene",
                            "_panel": {"ref": "Panel", "component": "RectTransform"},
                            "_previewContent": {"ref": "Panel/Sheet/Strip/Content", "component": "RectTransform"},
                            "_scroll": {"ref": "Panel/Sheet/Strip", "component": "ScrollRect"},
                            "_templateItemPreview": {"ref": "Panel/Sheet/Strip/Content/Item",
                                                     "component": "ItemPreview"},
                            "_listTab": [{"ref": "Panel/Sheet/Tab%d" % i, "component": "TabItem"} for i in range(4)],
                            "_btnPutDoll": {"ref": "Panel/Sheet/BtnPutDoll"},
                            "_btnDone": {"ref": "Panel/Sheet/BtnDone", "component": "Button"}}],
            "children": [panel]}


if __name__ == "__main__":
    main()
