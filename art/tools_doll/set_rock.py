import math
from svgkit import path, ell, circ, light, dark, mix, line_of, f, heart, rrect, star, flipx
from geo import smooth, sym, pair, side, sleeve, torso_x, leg_in, leg_out, arm_in, arm_out
from items import Item, ItemSet
import kit
import hair2
from body import HAND_R, THUMB_R

PLUM = "#5b4670"
HOT = "#ff6fae"
SILVER = "#d9dbe8"


def studs(p, pts, r=1.5):
    for (x, y) in pts:
        p.part(circ(x, y, r), SILVER, shade=False, lw=0.7, details=[p.flat(circ(x - r * 0.35, y - r * 0.35, r * 0.4), "#ffffff", 0.8)])


def punk():
    it = Item("punk", "Rock_PunkBob", "HAIR", price=180)
    hair2.punk(it.main, it.back(), "#d46fd0")
    return it


def leather():
    it = Item("leather", "Rock_LeatherJacket", "JACKET", price=240)
    p = it.main
    panel = [(9, -123, "c"), (22, -118), (34, -114), (32, -100), (30.5, -88)] + side(-78, -58, 4.4, 2) + \
        [(29.5, -46), (30.5, -38, "c"), (8, -38, "c"), (9, -74), (5, -98)]
    p.part(pair(panel), PLUM, details=[kit.fold(p, "M17,-84 Q20,-64 18,-42 M-17,-84 Q-20,-64 -18,-42", PLUM, 1.2, 0.5),
                                       p.stroke("M26,-104 Q30,-80 28,-60", light(PLUM, 0.35), 2, 0.5)])
    lapel = [(9, -122, "c"), (18, -115), (24, -104, "c"), (14, -96), (8, -76, "c"), (5.5, -98)]
    p.part(pair(lapel), dark(PLUM, 0.1), shade=False)
    studs(p, [(15, -112), (19, -106), (-15, -112), (-19, -106), (26, -114), (-26, -114)])
    p.add(p.stroke("M9,-74 V-40 M-9,-74 V-40", SILVER, 1.4, 0.9))
    p.part(rrect(26, -46, 6, 3, 1), SILVER, shade=False, lw=0.7)
    s = it.sleeves()
    s.part(pair(sleeve(-6, 3.6, cuff=0.8, puff=2)), PLUM, details=[
        s.stroke("M41,-70 Q44,-50 43,-24 M-41,-70 Q-44,-50 -43,-24", light(PLUM, 0.35), 1.8, 0.5),
        s.stroke("M37,-12 L51,-12 M-37,-12 L-51,-12", SILVER, 1.2, 0.8)])
    studs(s, [(31, -110), (36, -113), (41, -110), (-31, -110), (-36, -113), (-41, -110)], 1.3)
    return it


def bandtee():
    it = Item("tee", "Rock_BandTee", "UPPER")
    p = it.main
    c = "#f3ecff"
    right = [(0, -112), (11, -120, "c"), (23, -117), (33, -113), (30.5, -98), (28.5, -86)] + side(-76, -54, 3, 2) + \
        [(26, -40), (28, -30, "c"), (14, -29), (0, -29)]
    bolt = "M4,-100 L-8,-78 L0,-78 L-6,-56 L10,-84 L2,-84 L8,-100 Z"
    p.part(sym(right), c, details=[p.flat(circ(0, -78, 17), HOT, 0.95), p.flat(bolt, "#fff07a"),
                                   p.stroke(bolt, dark(HOT, 0.3), 1.0, 0.8),
                                   p.flat(star(-12, -92, 3, 1.3) + star(13, -66, 3, 1.3), "#ffffff", 0.95)])
    p.add(p.stroke("M-11,-120 Q0,-110 11,-120", dark(c, 0.25), 3))
    s = it.sleeves()
    sl = [(23, -104), (27, -115), (38, -117), (47.5, -107), (48.5, -90, "c"), (31, -88, "c"), (27, -94)]
    s.part(pair(sl), c, details=[s.stroke("M31,-92 H48 M-31,-92 H-48", HOT, 2.2, 0.9)])
    return it


def guitar():
    it = Item("guitar", "Rock_HeartGuitar", "PROP_CENTER", price=300)
    p = it.main
    cx, cy = 6, -24
    # strap from the screen-left shoulder down to the body
    strap = "M-20,-114 C-6,-96 8,-70 %s,%s" % (f(cx + 18), f(cy - 8))
    p.add(p.stroke(strap, line_of("#3a2d44"), 5.2))
    p.add(p.stroke(strap, "#3a2d44", 3.6))
    p.add(p.stroke(strap, HOT, 0.8, 0.9))
    # neck from the body up towards the shoulder
    p.add('<g transform="rotate(-40 %s %s)">' % (f(cx), f(cy)))
    p.part(rrect(cx - 3.5, cy - 92, 7, 80, 1.5), "#c98a5e", shade=False, details=[
        p.stroke(" ".join("M%s,%s H%s" % (f(cx - 3.5), f(cy - 86 + 9 * k), f(cx + 3.5)) for k in range(9)), "#f0e0c0", 0.8, 0.9)])
    p.part(path([("M", (cx - 6, cy - 92)), ("L", (cx - 8, cy - 110)), ("L", (cx + 8, cy - 112)), ("L", (cx + 6, cy - 92)), ("Z",)]), "#3a2d44", shade=False)
    for k in range(3):
        p.part(circ(cx - 9, cy - 106 + k * 5, 1.4), SILVER, shade=False, lw=0.6)
        p.part(circ(cx + 9, cy - 108 + k * 5, 1.4), SILVER, shade=False, lw=0.6)
    p.add(p.stroke(" ".join("M%s,%s V%s" % (f(cx - 2 + k * 1.3), f(cy - 92), f(cy + 14)) for k in range(4)), "#f6f6f6", 0.45, 0.9))
    p.add('</g>')
    body = heart(cx, cy, 22)
    p.part(body, HOT, fill=p.lin([(0, light(HOT, 0.3), 1), (1, dark(HOT, 0.1), 1)]), details=[
        p.flat(ell(cx - 10, cy - 12, 6, 3.5), "#ffffff", 0.45),
        p.flat(kit_stars(cx, cy), "#ffffff", 0.8)])
    guard = path([("M", (cx + 2, cy + 16)), ("C", (cx - 12, cy + 10), (cx - 14, cy - 2), (cx - 6, cy - 6)), ("L", (cx + 10, cy - 6)),
                  ("C", (cx + 16, cy), (cx + 14, cy + 10), (cx + 2, cy + 16)), ("Z",)])
    p.part(guard, "#ffffff", shade=False, lw=1.0)
    for dy in (-2, 6):
        p.part(rrect(cx - 6, cy + dy, 12, 3.2, 1), "#3a2d44", shade=False, lw=0.7)
    for k in range(3):
        p.part(circ(cx + 12 + k * 3, cy + 8 + k * 2, 1.3), SILVER, shade=False, lw=0.5)
    p.add(kit.sparkle(p, cx + 24, cy - 18, 4))
    return it


def kit_stars(cx, cy):
    return star(cx + 13, cy - 10, 2.8, 1.2) + star(cx - 14, cy + 2, 2, 0.9)


def mic():
    it = Item("mic", "Rock_StarMic", "PROP_RIGHT")
    p = it.main
    x = 46
    p.add(p.stroke("M%s,30 C%s,46 %s,52 %s,40 C%s,30 %s,44 %s,58" % (f(x), f(x), f(x + 14), f(x + 12), f(x + 10), f(x + 20), f(x + 16)), "#3a2d44", 1.6))
    p.part(smooth([(x - 4.5, -6, "c"), (x + 4.5, -6, "c"), (x + 2.5, 32), (x - 2.5, 32)], True, 0.3), "#3a2d44",
           details=[p.stroke("M%s,-2 V28" % f(x - 1.5), "#8a7a9a", 1.2, 0.8)])
    p.part(rrect(x - 5.5, -8, 11, 5, 1.5), HOT, shade=False)
    p.part(circ(x, -15, 8), SILVER, fill=p.rad([(0, "#ffffff", 1), (0.6, SILVER, 1), (1, "#a9abc0", 1)], 0.4, 0.35, 0.7),
           details=[kit.hatch(p, "#8a8ca4", 2.4, 0.45, 45), kit.hatch(p, "#8a8ca4", 2.4, 0.45, -45)])
    p.add(p.flat(star(x + 9, -24, 4, 1.7), "#fff07a") + kit.sparkle(p, x - 9, -24, 3))
    return it


def skirt():
    it = Item("skirt", "Rock_TartanSkirt", "LOWER")
    p = it.main
    c = "#e0527a"
    right = [(0, -58), (21.5, -58, "c"), (26, -42), (34, -16), (40, 10, "c"), (30, 13), (20, 11), (10, 14), (0, 12)]
    p.part(sym(right, 0.45), c, details=[kit.plaid(p, "#3a2d44", "#ffe0ef", 14, 0.45),
                                         kit.fold(p, "M10,14 L6,-50 M24,12 L16,-50 M-10,14 L-6,-50 M-24,12 L-16,-50", c, 1.2, 0.5)])
    band = [(0, -59), (22, -59, "c"), (23.5, -51, "c"), (0, -50.5)]
    p.part(sym(band, 0.2), "#3a2d44", shade=False)
    # chain belt
    chain = "".join(ell(-18 + k * 5, -46 + 3 * math.sin(k / 7.0 * math.pi), 2.4, 1.5) for k in range(8))
    p.add('<path d="%s" fill="none" stroke="%s" stroke-width="1.1"/>' % (chain, SILVER))
    p.part(rrect(22, -10, 2, 10, 1), SILVER, shade=False, lw=0.6)
    return it


def tights():
    it = Item("tights", "Rock_StarTights", "SOCK")
    p = it.main
    c = "#3f3152"
    ys = [-52 + (186 + 52) * k / 10 for k in range(11)]
    outer = [(torso_x(y) + 0.7 if y < -24 else leg_out(y) + 0.7, y) for y in ys]
    foot = [(23.3, 204), (23.4, 214), (19, 222.4), (14, 222.8), (8.5, 222.1), (4.1, 215), (4.3, 203)]
    ys2 = [186 - (186 - 6) * k / 6 for k in range(7)]
    inner = [(leg_in(y) - 0.7, y) for y in ys2]
    right = [(0, -52)] + outer + foot + inner + [(0, 5)]
    p.part(sym(right, 0.5), c, opacity=0.82, details=[kit.stars_pat(p, HOT, 16, 2.4, 0.95),
                                                      p.stroke("M8,40 Q10,80 12,110 M-8,40 Q-10,80 -12,110", "#ffffff", 2.2, 0.2)])
    return it


def boots():
    it = Item("boots", "Rock_PlatformBoots", "SHOE", offset=15, price=200)
    p = it.main
    c = "#3a2d44"
    ys = [118 + (200 - 118) * k / 4 for k in range(5)]
    for sx in (1, -1):
        outer = [(leg_out(y) + 2.6, y) for y in ys]
        inner = [(leg_in(y) - 2.6, y) for y in reversed(ys)]
        foot = [(26, 214), (24.5, 222), (14, 224), (3, 222), (2, 214)]
        pts = outer + foot + inner
        pts[0] = pts[0] + ("c",)
        pts[-1] = pts[-1] + ("c",)
        if sx < 0:
            pts = [(-x, y) + tuple(r) for (x, y, *r) in pts]
        lace = " ".join("M%s,%s L%s,%s M%s,%s L%s,%s" % (f(sx * 10), f(126 + 10 * k), f(sx * 17), f(130 + 10 * k),
                                                         f(sx * 17), f(126 + 10 * k), f(sx * 10), f(130 + 10 * k)) for k in range(6))
        p.part(smooth(pts, True, 0.45), c, details=[p.stroke(lace, HOT, 1.3, 0.95),
                                                    p.stroke("M%s,124 Q%s,170 %s,200" % (f(sx * 21), f(sx * 23), f(sx * 22)), "#ffffff", 1.6, 0.25)])
        sole = [(0.5, 220, "c"), (28, 220, "c"), (28.5, 232, "c"), (0, 232, "c")]
        if sx < 0:
            sole = [(-x, y) + tuple(r) for (x, y, *r) in sole]
        p.part(smooth(sole, True, 0.2), "#f4eefa", shade=False, details=[p.stroke("M%s,226 H%s" % (f(sx * 1), f(sx * 28)), HOT, 1.4, 0.9)])
        p.part(rrect(sx * 14 - 8 if sx > 0 else sx * 14 - 8, 184, 16, 4, 1.5), HOT, shade=False, lw=0.8)
        studs(p, [(sx * 14, 186)], 1.5)
    return it


def gloves():
    it = Item("gloves", "Rock_FingerlessGloves", "HAND", ads=True)
    p = it.main
    c = "#3a2d44"
    for sx in (1, -1):
        pts = [(39.5, -8, "c"), (51, -8, "c"), (52.6, 6), (53, 18, "c"), (39.2, 18, "c"), (38.6, 6)]
        if sx < 0:
            pts = [(-x, y) + tuple(r) for (x, y, *r) in pts]
        p.part(smooth(pts, True, 0.4), c, details=[p.stroke("M%s,-2 H%s" % (f(sx * 39), f(sx * 52)), HOT, 1.4, 0.9)])
        studs(p, [(sx * 42, 10), (sx * 46.5, 10), (sx * 51, 10)], 1.2)
    return it


def ears():
    it = Item("ears", "Rock_CatEars", "HEAD")
    p = it.main
    band = "M-50,-192 C-55,-226 -26,-240 0,-240 C26,-240 55,-226 50,-192"
    p.add(p.stroke(band, line_of("#3a2d44"), 6.8))
    p.add(p.stroke(band, "#3a2d44", 4.4))
    for sx in (1, -1):
        ear = [(sx * 18, -238, "c"), (sx * 36, -268, "c"), (sx * 44, -228, "c")]
        p.part(smooth(ear, True, 0.3), "#3a2d44", shade=False)
        inner = [(sx * 23, -238, "c"), (sx * 35, -259, "c"), (sx * 40, -233, "c")]
        p.part(smooth(inner, True, 0.3), HOT, shade=False, lw=0.8)
        studs(p, [(sx * 30, -238)], 1.6)
    return it


def build():
    top = [punk(), leather(), bandtee(), guitar(), mic()]
    bottom = [ears(), skirt(), tights(), boots(), gloves()]
    return [ItemSet("rock_top", "Rock Star Top", "Rock Star: Stage", "Ngôi sao nhạc rock: Sân khấu", top,
                    half=True, other="Rock Star Bottom"),
            ItemSet("rock_bottom", "Rock Star Bottom", "Rock Star: Style", "Ngôi sao nhạc rock: Phong cách", bottom,
                    half=True, other="Rock Star Top")]
