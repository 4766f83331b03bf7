import math
from svgkit import path, ell, circ, light, dark, mix, line_of, f, heart, rrect, star, flipx
from geo import smooth, sym, pair, side, sleeve, torso_x, leg_in, leg_out, arm_in, arm_out
from items import Item, ItemSet
import kit
import hair2
from set_tea import leaf
from set_school import shoe_outline

LILAC = "#d2b8f5"
PETAL = "#ffb8d8"
LEAF = "#9fdcb4"


def crown():
    it = Item("crown", "Fairy_FlowerCrown", "HEAD")
    p = it.main
    vine = "M-52,-200 C-56,-226 -28,-240 0,-240 C28,-240 56,-226 52,-200"
    p.add(p.stroke(vine, line_of(LEAF), 4.2))
    p.add(p.stroke(vine, "#8fcf8a", 2.6))
    pts = [(-50, -206), (-40, -228), (-22, -238), (0, -242), (22, -238), (40, -228), (50, -206)]
    for k, (x, y) in enumerate(pts):
        leaf(p, x, y, 8, -150 + k * 20)
    cols = ["#ffb8d8", "#ffffff", "#fff0a0", "#c9a8f0", "#fff0a0", "#ffffff", "#ffb8d8"]
    for k, (x, y) in enumerate(pts):
        hair2.flower5(p, x + 2, y - 2, 7 if k == 3 else 5.6, cols[k], "#ffd34d" if cols[k] != "#fff0a0" else "#ff9fbf", rot=k * 17)
    p.add(kit.sparkle(p, 12, -256, 3.5) + kit.sparkle(p, -30, -248, 2.6))
    return it


def hair():
    it = Item("hair", "Fairy_LongWaves", "HAIR", price=200)
    hair2.fairy(it.main, it.back(), "#cdb4f5", "#a8e8d8")
    return it


def dress():
    it = Item("dress", "Fairy_PetalDress", "UPPER", conflicts=["LOWER"], ads=True)
    p = it.main
    # petal skirt: three rings of pointed petals
    for ring, (y0, y1, w, c, n) in enumerate([(-52, 32, 46, LILAC, 7), (-54, 18, 40, PETAL, 6), (-56, 0, 30, light(LILAC, 0.35), 4)]):
        d = ""
        for k in range(n):
            u = (k + 0.5) / n
            x = -w + 2 * w * u
            xt = x * 1.05
            top = y0
            d += path([("M", (x * 0.45 - 7, top)), ("C", (x * 0.7 - 14, (top + y1) / 2), (xt - 6, y1 - 10), (xt, y1 + (4 if k % 2 else 0))),
                       ("C", (xt + 6, y1 - 10), (x * 0.7 + 14, (top + y1) / 2), (x * 0.45 + 7, top)), ("Z",)])
        p.part(d, c, details=[kit.fold(p, " ".join("M%s,%s L%s,%s" % (f((-w + 2 * w * (k + 0.5) / n) * 0.45), f(y0 + 4), f((-w + 2 * w * (k + 0.5) / n) * 1.0), f(y1 - 6)) for k in range(n)), c, 1.0, 0.4)])
    # bodice of leaves
    bod = [(0, -94, "c"), (8, -101), (16, -104, "c"), (23, -96)] + side(-80, -58, 1.6, 2) + [(0, -52)]
    p.part(sym(bod), LEAF, details=[kit.fold(p, "M0,-94 V-54 M10,-98 Q12,-80 10,-56 M-10,-98 Q-12,-80 -10,-56", LEAF, 1.1, 0.45)])
    for sx in (1, -1):
        p.add(p.stroke("M%s,-102 C%s,-108 %s,-112 %s,-116" % (f(sx * 16), f(sx * 17), f(sx * 16), f(sx * 15)), line_of(LEAF), 3.6))
        p.add(p.stroke("M%s,-102 C%s,-108 %s,-112 %s,-116" % (f(sx * 16), f(sx * 17), f(sx * 16), f(sx * 15)), "#8fcf8a", 2.2))
    hair2.flower5(p, 0, -97, 5, "#ffffff")
    p.add(kit.sparkle(p, -20, -20, 3) + kit.sparkle(p, 24, 4, 3.5) + kit.sparkle(p, 6, -30, 2.4))
    return it


def wings():
    it = Item("wings", "Fairy_ButterflyWings", "JACKET", offset=3 - 60, price=250)
    p = it.main
    for sx in (1, -1):
        up = [(sx * 8, -104), (sx * 40, -164), (sx * 84, -190), (sx * 108, -168), (sx * 102, -120), (sx * 70, -84), (sx * 20, -78)]
        lo = [(sx * 10, -76), (sx * 54, -70), (sx * 86, -44), (sx * 82, -6), (sx * 54, 8), (sx * 28, -20)]
        g = p.lin([(0, "#ffffff", 0.95), (0.45, "#e5d4ff", 0.9), (1, "#ffc8e4", 0.85)], 0 if sx > 0 else 1, 0, 1 if sx > 0 else 0, 1)
        p.part(smooth(up, True, 0.5), LILAC, fill=g, opacity=0.9, shade=False, details=[
            p.stroke("M%s,-100 C%s,-130 %s,-160 %s,-176 M%s,-96 C%s,-110 %s,-130 %s,-140" % (
                f(sx * 14), f(sx * 40), f(sx * 66), f(sx * 88), f(sx * 16), f(sx * 50), f(sx * 80), f(sx * 100)), "#b79ae8", 1.2, 0.6),
            p.flat(circ(sx * 74, -150, 9) + circ(sx * 92, -168, 4), "#ffffff", 0.45)])
        g2 = p.lin([(0, "#fff0f8", 0.9), (1, "#b8ecdf", 0.85)], 0, 0, 0, 1)
        p.part(smooth(lo, True, 0.5), LILAC, fill=g2, opacity=0.9, shade=False, details=[
            p.stroke("M%s,-72 C%s,-60 %s,-40 %s,-14" % (f(sx * 14), f(sx * 40), f(sx * 60), f(sx * 70)), "#b79ae8", 1.2, 0.6),
            p.flat(circ(sx * 64, -30, 6), "#ffffff", 0.45)])
        p.add(kit.sparkle(p, sx * 96, -140, 4) + kit.sparkle(p, sx * 60, -176, 3) + kit.sparkle(p, sx * 76, 0, 3))
    return it


def bracelets():
    it = Item("bracelets", "Fairy_VineBracelets", "HAND")
    p = it.main
    for sx in (1, -1):
        d = "M%s,-4 Q%s,0 %s,-4" % (f(sx * 38.5), f(sx * 45), f(sx * 51.5))
        p.add(p.stroke(d, line_of(LEAF), 3.4))
        p.add(p.stroke(d, "#8fcf8a", 2))
        leaf(p, sx * 40, -3, 5, 200 if sx > 0 else -20)
        hair2.flower5(p, sx * 45, -2, 3.6, "#ffb8d8")
        hair2.flower5(p, sx * 50.5, -3.5, 2.6, "#ffffff")
    return it


def slippers():
    it = Item("slippers", "Fairy_PetalSlippers", "SHOE")
    p = it.main
    for sx in (1, -1):
        pts = [(7, 196), (3.5, 206), (3.5, 216), (8, 223), (18, 224), (26, 222), (31, 216, "c"), (25, 214), (24.5, 204), (19.5, 196), (13, 200)]
        if sx < 0:
            pts = [(-x, y) + tuple(r) for (x, y, *r) in pts]
        p.part(smooth(pts, True, 0.45), LEAF, details=[p.stroke("M%s,202 Q%s,212 %s,220" % (f(sx * 13), f(sx * 12), f(sx * 16)), dark(LEAF, 0.3), 1.1, 0.5)])
        p.part(circ(sx * 31.5, 214.5, 2), "#fff0a0", shade=False, lw=0.7)
        for k, ang in enumerate((200, 250, 300)):
            a = math.radians(ang if sx > 0 else 180 - ang)
            leaf(p, sx * 13, 198, 7, math.degrees(a), PETAL)
    return it


def wand():
    it = Item("wand", "Fairy_StarWand", "PROP_RIGHT", price=150)
    p = it.main
    x = 46
    p.part(rrect(x - 1.8, -30, 3.6, 60, 1.8), "#ffffff", fill=p.lin([(0, "#ffffff", 1), (1, "#e8dcf4", 1)], 0, 0, 1, 0), shade=False,
           details=[p.stroke(" ".join("M%s,%s l3.6,-3" % (f(x - 1.8), f(-24 + 8 * k)) for k in range(7)), PETAL, 1.2, 0.9)])
    p.add(p.stroke("M%s,-30 C%s,-20 %s,-12 %s,0" % (f(x), f(x + 12), f(x + 4), f(x + 12)), "#9fe0f0", 1.6))
    p.add(p.stroke("M%s,-30 C%s,-22 %s,-14 %s,-4" % (f(x), f(x - 10), f(x - 4), f(x - 12)), PETAL, 1.6))
    p.part(star(x, -42, 14, 6.5), "#fff0a0", fill=p.rad([(0, "#ffffff", 1), (0.5, "#fff3a8", 1), (1, "#ffd36b", 1)]),
           details=[p.flat(ell(x - 3, -46, 3, 2), "#ffffff", 0.8)])
    p.add(kit.sparkle(p, x + 16, -56, 4) + kit.sparkle(p, x - 14, -58, 3) + kit.sparkle(p, x + 12, -26, 2.5))
    return it


def pendant():
    it = Item("pendant", "Fairy_DewdropPendant", "PROP_CENTER")
    p = it.main
    p.add(p.stroke("M-10,-121 C-10,-108 -5,-101 0,-100 C5,-101 10,-108 10,-121", "#c8cce0", 1.1))
    drop = [(0, -102, "c"), (4.5, -93), (4.5, -88), (0, -84), (-4.5, -88), (-4.5, -93)]
    p.part(smooth(drop, True, 0.5), "#9fe8f0", fill=p.rad([(0, "#ffffff", 1), (0.5, "#b8f0f4", 1), (1, "#6fcde0", 1)], 0.4, 0.4, 0.7),
           details=[p.flat(ell(-1.5, -91, 1.2, 2.2), "#ffffff", 0.85)])
    p.add(kit.sparkle(p, 6, -98, 2.5))
    return it


def build():
    items = [crown(), hair(), dress(), wings(), bracelets(), slippers(), wand(), pendant()]
    return ItemSet("fairy", "Fairy Garden", "Fairy Garden", "Khu vườn thần tiên", items)
