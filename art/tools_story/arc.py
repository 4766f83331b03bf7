"""Scenes, props and the recurring cast of chapters 4-10 (the school fair, the first show, the
train trip and the gala). Drawn with the same kit as the first three chapters; build.py writes
them. The friends live in art/story/cast/ so every chapter shares one drawing of each.
"""
import math
import random

import dollcast

from build import (CREAM, DEEP, H, HORIZON, LINE, W, Pic, cart, cloud, ell, flowers, frame, hi, hills, path, rect,
                   shadow, table)

# --------------------------------------------------------------------------- the friends
CAST = {
    "bella": lambda: dollcast.friend("bella"),
    "bella_wave": lambda: dollcast.friend("bella_wave"),
    "lily": lambda: dollcast.friend("lily"),
    "kai": lambda: dollcast.friend("kai_wave", 420, 860),
    "nora": lambda: dollcast.friend("nora_wave"),
    "grace": lambda: dollcast.friend("grace", 420, 860),
    "mochi": lambda: dollcast.pet("mochi", 320, 260),
    "puppy": lambda: dollcast.pet("puppy", 340, 280),
    "duck": lambda: dollcast.pet("duck", 150, 120),
}


# --------------------------------------------------------------------------- props
def balloons(w=300, h=620):
    p = Pic(w, h)
    for k, (dx, dy, c) in enumerate(((-70, 110, ("#FDE0EA", "#F6A5C0")), (60, 90, ("#DFF0FB", "#A9D6F2")),
                                     (0, 40, ("#FFF4CC", "#FFD978")), (-20, 170, ("#DDF6EA", "#A6E4C8")))):
        x, y = w / 2 + dx, dy + 60
        path(p, "M%.1f,%.1f Q%.1f,%.1f %.1f,%.1f" % (x, y + 70, x + 20 - k * 10, (y + h) / 2, w / 2, h - 10), "none", 3)
        ell(p, x, y, 58, 68, p.fill(*c))
        hi(p, x - 20, y - 28, 16, 10)
        path(p, "M%.1f,%.1f l-8,14 l16,0 Z" % (x, y + 66), c[1], 3)
    return p


def booth(w=600, h=520):
    p = cart(w, h, ("#FDE0EA", "#F6A5C0"), ("#FFF4CC", "#FFD978"))
    # a sign on the front: a cupcake
    ell(p, w / 2, h * 0.67, 62, 40, CREAM, 4)
    path(p, "M%.1f,%.1f l14,-34 l36,0 l14,34 Z" % (w / 2 - 32, h * 0.72), p.fill("#FFE9DB", "#F39A78"), 3)
    ell(p, w / 2, h * 0.6, 26, 16, "#F6A5C0", 3)
    return p


def spotlight(w=220, h=360):
    p = Pic(w, h)
    p.add('<path d="M%.1f,%.1f L%.1f,%.1f L%.1f,%.1f Z" fill="#FFF4CC" opacity="0.45"/>' % (w / 2, 60, 0, h, w, h))
    rect(p, w / 2 - 44, 10, 88, 70, 18, p.fill("#C8B6F2", "#9278D8"))
    ell(p, w / 2, 80, 40, 14, "#FFF4CC", 4)
    return p


def mic(w=160, h=560):
    p = Pic(w, h)
    shadow(p, w / 2, h - 10, 60, 8)
    rect(p, w / 2 - 6, 80, 12, h - 100, 6, p.fill("#EEE6FC", "#9278D8"))
    path(p, "M%.1f,%.1f l-50,20 l100,0 Z" % (w / 2, h - 30), p.fill("#C8B6F2", "#9278D8"))
    ell(p, w / 2, 60, 30, 42, p.fill("#EEE6FC", "#9278D8"))
    for k in range(3):
        path(p, "M%.1f,%.1f l40,0" % (w / 2 - 20, 44 + k * 14), "none", 3)
    return p


def star(w=200, h=200, c=("#FFF4CC", "#FFD978")):
    p = Pic(w, h)
    pts = []
    for k in range(10):
        a = -math.pi / 2 + k * math.pi / 5
        r = 90 if k % 2 == 0 else 40
        pts.append("%.1f,%.1f" % (w / 2 + r * math.cos(a), h / 2 + 6 + r * math.sin(a)))
    path(p, "M" + " L".join(pts) + " Z", p.fill(*c), 5)
    hi(p, w / 2 - 20, h / 2 - 14, 16, 8)
    return p


def suitcase(w=300, h=300, c=("#A6E4C8", "#56BE93")):
    p = Pic(w, h)
    shadow(p, w / 2, h - 8, w * 0.42, 8)
    path(p, "M%.1f,%.1f l0,-40 l80,0 l0,40" % (w / 2 - 40, 90), "none", 10)
    rect(p, 20, 90, w - 40, h - 110, 26, p.fill(*c))
    for x in (0.3, 0.7):
        rect(p, w * x - 8, 90, 16, h - 110, 4, p.fill(CREAM, "#F3DCC2"), 3)
    ell(p, w * 0.5, h * 0.6, 26, 22, "#F6A5C0", 3)
    hi(p, 70, 120, 30, 8)
    return p


def basket(w=360, h=260):
    p = Pic(w, h)
    shadow(p, w / 2, h - 10, w * 0.44, 10)
    path(p, "M%.1f,%.1f Q%.1f,%.1f %.1f,%.1f" % (60, 110, w / 2, -30, w - 60, 110), "none", 12, "#C4845E")
    for k, c in enumerate(("#F6A5C0", "#FFD978", "#A6E4C8")):
        ell(p, 110 + k * 70, 108, 34, 28, c, 3)
    path(p, "M30,110 L%d,110 L%d,%d L60,%d Z" % (w - 30, w - 60, h - 20, h - 20), p.fill("#FFE3A3", "#F2B766"))
    for k in range(4):
        path(p, "M40,%d L%d,%d" % (130 + k * 28, w - 40, 130 + k * 28), "none", 3, "#C4845E")
    rect(p, 30, 100, w - 60, 22, 8, p.fill("#FDE0EA", "#F6A5C0"), 3)
    return p


def mirror(w=300, h=620):
    p = Pic(w, h)
    shadow(p, w / 2, h - 10, w * 0.4, 10)
    for s in (-1, 1):
        path(p, "M%.1f,%.1f l%.1f,%.1f" % (w / 2, h * 0.7, s * 90, h * 0.28), "none", 12, "#C4845E")
    ell(p, w / 2, h * 0.36, 120, 200, p.fill("#FFE3A3", "#F2B766"), 5)
    ell(p, w / 2, h * 0.36, 96, 174, p.fill("#DFF0FB", "#A9D6F2"), 4)
    p.add('<path d="M%.1f,%.1f l60,-60 M%.1f,%.1f l90,-90" stroke="%s" stroke-width="12" stroke-linecap="round" opacity="0.6"/>'
          % (w / 2 - 60, h * 0.36, w / 2 - 50, h * 0.5, CREAM))
    return p


def rail(w=560, h=600):
    """A dress rail with three gowns."""
    p = Pic(w, h)
    shadow(p, w / 2, h - 8, w * 0.44, 10)
    for x in (30, w - 30):
        rect(p, x - 8, 30, 16, h - 40, 8, p.fill("#EEE6FC", "#9278D8"))
    rect(p, 20, 30, w - 40, 16, 8, p.fill("#EEE6FC", "#9278D8"))
    for k, c in enumerate((("#FDE0EA", "#F6A5C0"), ("#DFF0FB", "#A9D6F2"), ("#FFF4CC", "#FFD978"))):
        x = 130 + k * 150
        path(p, "M%.1f,46 l0,20" % x, "none", 4)
        path(p, "M%.1f,66 l-34,40 l-50,300 q84,30 168,0 l-50,-300 Z" % x, p.fill(*c))
        hi(p, x - 30, 200, 12, 60, 0.4)
    return p


def chandelier(w=440, h=380):
    p = Pic(w, h)
    path(p, "M%.1f,0 l0,90" % (w / 2), "none", 6)
    path(p, "M%.1f,%.1f Q%.1f,%.1f %.1f,%.1f" % (40, 150, w / 2, 300, w - 40, 150), "none", 10, "#F2AE3D")
    ell(p, w / 2, 120, 70, 40, p.fill("#FFF4CC", "#FFD978"))
    for k in range(5):
        x = 50 + k * (w - 100) / 4
        y = 150 + 70 * math.sin(math.pi * k / 4)
        rect(p, x - 10, y - 50, 20, 46, 6, CREAM, 3)
        p.add('<ellipse cx="%.1f" cy="%.1f" rx="10" ry="16" fill="#FFD978"/>' % (x, y - 66))
        p.add('<circle cx="%.1f" cy="%.1f" r="30" fill="#FFF4CC" opacity="0.35" filter="url(#soft)"/>' % (x, y - 66))
        path(p, "M%.1f,%.1f l-12,24 l12,20 l12,-20 Z" % (x, y + 4), p.fill("#DFF0FB", "#A9D6F2"), 3)
    return p


def cake(w=340, h=460):
    p = Pic(w, h)
    shadow(p, w / 2, h - 10, w * 0.42, 10)
    rect(p, 50, h - 60, w - 100, 30, 12, p.fill(CREAM, "#F3DCC2"))
    for k, (cw, c) in enumerate(((240, ("#FDE0EA", "#F6A5C0")), (180, ("#FFFBF4", "#FDE0EA")), (120, ("#FDE0EA", "#F6A5C0")))):
        y = h - 60 - (k + 1) * 100
        rect(p, w / 2 - cw / 2, y, cw, 100, 18, p.fill(*c))
        for j in range(int(cw / 40)):
            p.add('<circle cx="%.1f" cy="%.1f" r="7" fill="%s"/>' % (w / 2 - cw / 2 + 20 + j * 40, y + 12, CREAM))
    ell(p, w / 2, h - 60 - 300 - 22, 22, 22, "#E0719A", 3)
    return p


def bench(w=520, h=260):
    p = Pic(w, h)
    shadow(p, w / 2, h - 8, w * 0.44, 8)
    for x in (0.15, 0.85):
        rect(p, w * x - 10, h * 0.4, 20, h * 0.56, 6, p.fill("#C8B6F2", "#9278D8"))
    for k in range(3):
        rect(p, 10, 20 + k * 34, w - 20, 24, 10, p.fill("#FFE3A3", "#F2B766"))
    rect(p, 10, h * 0.5, w - 20, 30, 10, p.fill("#FFE3A3", "#F2B766"))
    return p


# --------------------------------------------------------------------------- goal stickers
def _badge(colors):
    p = Pic(160, 160)
    ell(p, 80, 80, 70, 70, p.fill(*colors), 6)
    return p


def icon_fair():
    p = _badge(("#FDE0EA", "#F6A5C0"))
    path(p, "M52,92 l12,-34 l32,0 l12,34 Z", p.fill("#FFE9DB", "#F39A78"), 5)
    ell(p, 80, 54, 34, 22, CREAM, 5)
    ell(p, 80, 34, 8, 8, "#E0719A", 4)
    path(p, "M56,112 l48,0", "none", 6)
    return p


def icon_note():
    p = _badge(("#EEE6FC", "#C8B6F2"))
    path(p, "M66,108 l0,-62 l40,-10 l0,58", "none", 8, DEEP)
    ell(p, 58, 110, 14, 11, DEEP, 0)
    ell(p, 98, 100, 14, 11, DEEP, 0)
    return p


def icon_star():
    p = _badge(("#FFF4CC", "#FFD978"))
    pts = ["%.1f,%.1f" % (80 + (44 if k % 2 == 0 else 20) * math.cos(-math.pi / 2 + k * math.pi / 5),
                          84 + (44 if k % 2 == 0 else 20) * math.sin(-math.pi / 2 + k * math.pi / 5)) for k in range(10)]
    path(p, "M" + " L".join(pts) + " Z", CREAM, 5)
    return p


def icon_train():
    p = _badge(("#DDF6EA", "#A6E4C8"))
    rect(p, 40, 50, 80, 60, 16, p.fill(CREAM, "#FDE0EA"), 5)
    rect(p, 52, 60, 24, 20, 5, "#A9D6F2", 3)
    rect(p, 84, 60, 24, 20, 5, "#A9D6F2", 3)
    for x in (58, 102):
        ell(p, x, 116, 10, 10, DEEP, 0)
    return p


def icon_picnic():
    p = _badge(("#DFF0FB", "#A9D6F2"))
    path(p, "M48,74 Q80,30 112,74", "none", 7, "#C4845E")
    path(p, "M40,74 L120,74 L110,116 L50,116 Z", p.fill("#FFE3A3", "#F2B766"), 5)
    rect(p, 40, 70, 80, 12, 5, "#F6A5C0", 3)
    return p


def icon_dress():
    p = _badge(("#FDE0EA", "#E0719A"))
    path(p, "M68,36 l24,0 l6,22 l22,62 q-40,14 -80,0 l22,-62 Z", p.fill(CREAM, "#FDE0EA"), 5)
    return p


def icon_crown():
    p = _badge(("#EEE6FC", "#9278D8"))
    path(p, "M42,104 L38,56 L62,78 L80,46 L98,78 L122,56 L118,104 Z", p.fill("#FFF4CC", "#FFD978"), 5)
    for x in (62, 80, 98):
        ell(p, x, 94, 6, 6, "#F6A5C0", 0)
    return p


# --------------------------------------------------------------------------- backgrounds
def _sky(p, top, bottom):
    p.add('<rect width="%d" height="%d" fill="%s"/>' % (W, H, p.fill(top, bottom)))


def _ground(p, y, top, bottom):
    p.add('<rect y="%d" width="%d" height="%d" fill="%s"/>' % (y, W, H - y, p.fill(top, bottom)))
    path(p, "M0,%d L%d,%d" % (y, W, y), "none", 4)


def bg_school():
    p = Pic(W, H)
    _sky(p, "#DFF0FB", "#FFF3E2")
    for x, y, sc in ((120, 80, 0.8), (1000, 60, 0.9)):
        cloud(p, x, y, sc)
    # the school: a wide house with a clock and windows
    rect(p, 300, 120, 760, HORIZON + 30 - 120, 16, p.fill("#FFE9DB", "#FFC6A5"))
    path(p, "M270,130 L680,20 L1090,130 Z", p.fill("#F39A78", "#C4845E"))
    ell(p, 680, 84, 40, 40, CREAM, 4)
    path(p, "M680,84 l0,-24 M680,84 l16,8", "none", 4, DEEP)
    for k in range(6):
        rect(p, 340 + k * 120, 170, 70, 70, 10, p.fill("#DFF0FB", "#A9D6F2"))
    rect(p, 640, HORIZON - 60, 80, 90, 30, p.fill("#A9D6F2", "#5FA4D6"))
    # bunting across the yard
    y1, y2 = 60, 130
    p.add('<path d="M0,%d Q672,%d 1344,%d" fill="none" stroke="%s" stroke-width="4"/>' % (y1, y2 * 2 - y1, y1, LINE))
    for k in range(17):
        x = 40 + k * 78
        t = x / 1344.0
        y = (1 - t) ** 2 * y1 + 2 * (1 - t) * t * (y2 * 2 - y1) + t * t * y1
        c = ("#F6A5C0", "#A9D6F2", "#FFD978", "#A6E4C8")[k % 4]
        path(p, "M%.1f,%.1f l40,0 l-20,40 Z" % (x - 20, y), c, 3)
    for k in range(8):
        ell(p, 40 + k * 40, HORIZON + 10, 50, 40, p.fill("#A6E4C8", "#56BE93"))
        ell(p, 1090 + k * 40, HORIZON + 10, 50, 40, p.fill("#A6E4C8", "#56BE93"))
    _ground(p, HORIZON + 30, "#DDF6EA", "#A6E4C8")
    for k in range(5):
        ell(p, 140 + k * 260, HORIZON + 160 + (k % 2) * 120, 110, 18, "#FFF3E2", 0)
    flowers(p, HORIZON + 40, H - 30, ["#F6A5C0", "#FFD978", CREAM], 30, 12)
    frame(p)
    return p


def bg_stage(lit=False):
    p = Pic(W, H)
    _sky(p, "#6E3F55" if lit else "#8E5A6E", "#C8B6F2" if lit else "#EEE6FC")
    if lit:
        rnd = random.Random(21)
        for _ in range(40):
            p.add('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="#FFF4CC" opacity="0.7"/>'
                  % (rnd.uniform(200, 1140), rnd.uniform(40, 300), rnd.uniform(2, 5)))
        for x in (420, 920):
            p.add('<path d="M%d,0 L%d,%d L%d,%d Z" fill="#FFF4CC" opacity="0.22"/>' % (x, x - 240, H - 120, x + 240, H - 120))
    # curtains
    for s in (-1, 1):
        x0 = 0 if s < 0 else W
        for k in range(4):
            x = x0 - s * (k * 48)
            path(p, "M%d,0 L%d,0 Q%d,%d %d,%d L%d,%d Z" % (x, x - s * 70, x - s * (110 + k * 30), H * 0.5,
                                                         x - s * (40 + k * 40), H - 140, x, H - 140),
                 p.fill("#F6A5C0", "#E0719A"), 4)
    path(p, "M0,0 L%d,0 L%d,60 Q%d,110 %d,60 Q%d,110 %d,60 Q%d,110 %d,60 Q%d,110 0,60 Z" % (
        W, W, W * 7 / 8, W * 3 / 4, W * 5 / 8, W / 2, W * 3 / 8, W / 4, W / 8), p.fill("#E0719A", "#B8507A"), 4)
    # the stage floor
    path(p, "M0,%d L%d,%d L%d,%d L0,%d Z" % (H - 290, W, H - 290, W, H + 8, H + 8), p.fill("#FFE3A3", "#F2B766"), 4)
    for k in range(1, 9):
        path(p, "M%d,%d L%d,%d" % (k * W / 9, H - 290, k * W / 9 + (k - 4.5) * 30, H), "none", 3, "#C4845E")
    p.add('<rect y="%d" width="%d" height="18" fill="%s" opacity="0.7"/>' % (H - 290, W, CREAM))
    if lit:
        for k in range(12):
            x = 60 + k * 112
            ell(p, x, H - 20, 50, 44, p.fill("#8E5A6E", "#6E3F55"), 3, DEEP)
            ell(p, x, H - 80, 26, 28, p.fill("#8E5A6E", "#6E3F55"), 3, DEEP)
    frame(p)
    return p


def bg_station():
    p = Pic(W, H)
    _sky(p, "#FFE9DB", "#FFF3E2")
    p.add('<circle cx="1100" cy="120" r="70" fill="#FFF4CC"/><circle cx="1100" cy="120" r="104" fill="#FFF4CC" opacity="0.4"/>')
    hills(p, HORIZON - 20, p.fill("#DDF6EA", "#A6E4C8"), 90, 3)
    # the train: two carriages
    for k, c in enumerate((("#A9D6F2", "#5FA4D6"), ("#FDE0EA", "#F6A5C0"))):
        x = 60 + k * 620
        rect(p, x, HORIZON - 110, 580, 200, 40, p.fill(*c))
        for j in range(4):
            rect(p, x + 40 + j * 132, HORIZON - 80, 96, 70, 14, p.fill("#FFFBF4", "#DFF0FB"))
        rect(p, x + 20, HORIZON + 40, 540, 16, 8, CREAM, 3)
        for j in range(3):
            ell(p, x + 100 + j * 190, HORIZON + 100, 30, 30, p.fill("#EEE6FC", "#9278D8"), 4)
    # the platform with a roof post and clock
    _ground(p, HORIZON + 120, "#FFF3E2", "#F3DCC2")
    p.add('<rect y="%d" width="%d" height="14" fill="#FFD978"/>' % (HORIZON + 126, W))
    for k in range(8):
        rect(p, 40 + k * 170, HORIZON + 210 + (k % 2) * 90, 120, 14, 6, "#F3DCC2", 0)
    rect(p, 1210, 0, 30, HORIZON + 120, 10, p.fill("#C8B6F2", "#9278D8"))
    ell(p, 1225, 140, 48, 48, CREAM, 5)
    path(p, "M1225,140 l0,-30 M1225,140 l20,10", "none", 5, DEEP)
    frame(p)
    return p


def bg_lake():
    p = Pic(W, H)
    _sky(p, "#A9D6F2", "#FFF3E2")
    for x, y, sc in ((200, 90, 0.8), (760, 60, 1.0), (1100, 140, 0.6)):
        cloud(p, x, y, sc)
    for k, (x, hgt) in enumerate(((-100, 260), (300, 200), (700, 300), (1100, 230))):
        path(p, "M%d,%d L%d,%d L%d,%d Z" % (x, HORIZON + 10, x + 260, HORIZON + 10 - hgt, x + 520, HORIZON + 10),
             p.fill("#EEE6FC", "#C8B6F2"))
        path(p, "M%d,%d L%d,%d L%d,%d Q%d,%d %d,%d Z" % (x + 200, HORIZON + 70 - hgt, x + 260, HORIZON + 10 - hgt,
                                                       x + 320, HORIZON + 70 - hgt, x + 260, HORIZON + 90 - hgt,
                                                       x + 200, HORIZON + 70 - hgt), CREAM, 3)
    p.add('<rect y="%d" width="%d" height="150" fill="%s"/>' % (HORIZON, W, p.fill("#DFF0FB", "#5FA4D6")))
    for k in range(9):
        p.add('<path d="M%d,%d q30,-10 60,0" fill="none" stroke="%s" stroke-width="5" stroke-linecap="round"/>'
              % (60 + k * 150, HORIZON + 40 + (k % 3) * 34, CREAM))
    top = HORIZON + 150
    path(p, "M0,%d Q336,%d 672,%d T1344,%d L1344,%d L0,%d Z" % (top, top - 24, top, top, H + 8, H + 8), p.fill("#C9F0DB", "#8FD6B2"))
    # a checked picnic cloth
    cx, cy = 520, H - 130
    path(p, "M%d,%d L%d,%d L%d,%d L%d,%d Z" % (cx - 300, cy + 60, cx - 180, cy - 60, cx + 260, cy - 60, cx + 340, cy + 60),
         p.fill("#FFFBF4", "#FDE0EA"))
    for k in range(1, 6):
        path(p, "M%.1f,%.1f L%.1f,%.1f" % (cx - 180 + k * 73, cy - 60, cx - 300 + k * 107, cy + 60), "none", 6, "#F6A5C0")
    path(p, "M%d,%d L%d,%d" % (cx - 240, cy, cx + 300, cy), "none", 6, "#F6A5C0")
    flowers(p, top + 20, H - 30, ["#F6A5C0", "#FFD978", CREAM, "#C8B6F2"], 40, 17)
    frame(p)
    return p


def bg_boutique():
    p = Pic(W, H)
    _sky(p, "#FFFBF4", "#FDE0EA")
    for k in range(14):
        p.add('<rect x="%d" y="0" width="48" height="%d" fill="#FDE0EA" opacity="0.7"/>' % (k * 96, HORIZON + 140))
    # the shop window with the street outside
    rect(p, 880, 70, 360, 330, 30, p.fill("#DFF0FB", "#A9D6F2"), 6)
    path(p, "M1060,70 l0,330 M880,235 l360,0", "none", 6)
    hills(p, 400, "none", 0, 1)
    # a sign and shelves of hats and boxes
    rect(p, 120, 60, 420, 90, 40, p.fill("#F6A5C0", "#E0719A"), 5)
    p.add('<text x="330" y="122" font-family="Quicksand" font-weight="bold" font-size="52" text-anchor="middle" fill="%s">'
          'Grace&#8217;s</text>' % CREAM)
    for y in (230, 340):
        rect(p, 80, y, 520, 16, 6, p.fill("#FFE3A3", "#F2B766"))
        for k, c in enumerate(("#C8B6F2", "#A9D6F2", "#F6A5C0", "#FFD978")):
            x = 120 + k * 124
            if y == 230:
                ell(p, x + 30, y - 16, 46, 14, c, 4)
                ell(p, x + 30, y - 34, 24, 22, c, 4)
            else:
                rect(p, x, y - 60, 70, 60, 8, c, 4)
                path(p, "M%d,%d l70,0 M%d,%d l0,60" % (x, y - 40, x + 35, y - 60), "none", 3, CREAM)
    _ground(p, HORIZON + 130, "#FFE3A3", "#F2B766")
    for k in range(12):
        path(p, "M%d,%d L%d,%d" % (k * 120, HORIZON + 130, k * 120 - 60, H), "none", 3, "#C4845E")
    ell(p, 560, H - 110, 360, 60, "#F6A5C0", 4)
    ell(p, 560, H - 110, 300, 40, "#FDE0EA", 0)
    frame(p)
    return p


def bg_ballroom():
    p = Pic(W, H)
    _sky(p, "#EEE6FC", "#FDE0EA")
    # tall arched windows on a starry night
    for k in range(5):
        x = 90 + k * 250
        path(p, "M%d,%d L%d,%d Q%d,%d %d,%d L%d,%d Z" % (x, HORIZON + 60, x, 150, x + 80, 30, x + 160, 150, x + 160, HORIZON + 60),
             p.fill("#6E3F55", "#9278D8"), 6)
        for j in range(4):
            p.add('<circle cx="%d" cy="%d" r="4" fill="#FFF4CC"/>' % (x + 30 + j * 34, 110 + (j % 2) * 60))
        path(p, "M%d,%d L%d,%d M%d,%d L%d,%d" % (x + 80, 40, x + 80, HORIZON + 60, x, 220, x + 160, 220), "none", 5, CREAM)
        rect(p, x - 20, HORIZON + 60, 200, 24, 8, p.fill(CREAM, "#F3DCC2"))
    # garlands of lights
    for k in range(4):
        x0 = k * 336
        p.add('<path d="M%d,20 Q%d,120 %d,20" fill="none" stroke="%s" stroke-width="4"/>' % (x0, x0 + 168, x0 + 336, LINE))
        for j in range(1, 8):
            t = j / 8.0
            x = x0 + 336 * t
            y = 20 + 2 * (1 - t) * t * 100 * 2 / 1.0 * 0.5
            ell(p, x, y + 10, 10, 12, ("#FFD978", "#F6A5C0", "#A9D6F2")[j % 3], 3)
    # the shining floor
    _ground(p, HORIZON + 140, "#FFFBF4", "#EEE6FC")
    for k in range(14):
        for j in range(4):
            if (k + j) % 2:
                p.add('<rect x="%d" y="%d" width="96" height="80" fill="#C8B6F2" opacity="0.25"/>' % (k * 96, HORIZON + 140 + j * 80))
    ell(p, 480, H - 150, 240, 30, CREAM, 0)
    frame(p)
    return p


# --------------------------------------------------------------------------- per chapter
# name -> (background, {file: picture}); actors named "cast/<name>" come from CAST.
def scenes():
    return {
        "story04": (bg_school, {"booth": booth, "balloons": balloons, "bench": bench}),
        "story05": (lambda: bg_stage(False), {"mic": mic, "spotlight": spotlight, "star": star}),
        "story06": (lambda: bg_stage(True), {"mic": mic, "spotlight": spotlight, "star": star,
                                              "star_pink": lambda: star(200, 200, ("#FDE0EA", "#F6A5C0"))}),
        "story07": (bg_station, {"suitcase": suitcase, "bag": lambda: suitcase(240, 240, ("#FDE0EA", "#F6A5C0"))}),
        "story08": (bg_lake, {"basket": basket, "tea": table}),
        "story09": (bg_boutique, {"mirror": mirror, "rail": rail, "star": star}),
        "story10": (bg_ballroom, {"chandelier": chandelier, "cake": cake}),
    }


ICONS = {4: icon_fair, 5: icon_note, 6: icon_star, 7: icon_train, 8: icon_picnic, 9: icon_dress, 10: icon_crown}
