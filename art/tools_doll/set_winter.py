import math
from svgkit import path, ell, circ, light, dark, mix, line_of, f, heart, rrect, star, flipx
from geo import smooth, sym, pair, side, sleeve, torso_x, leg_in, leg_out, arm_in, arm_out
from items import Item, ItemSet
import kit
from body import bow, HAND_R, THUMB_R
from set_school import shoe_outline

BERRY = "#f27e93"
CREAM = "#fff4e4"
SKY = "#9cc8ee"


def snowflake(p, x, y, r, c, w=1.1):
    d = ""
    for k in range(3):
        a = math.radians(k * 60 + 90)
        dx, dy = math.cos(a) * r, math.sin(a) * r
        d += "M%s,%s L%s,%s " % (f(x - dx), f(y - dy), f(x + dx), f(y + dy))
    return p.stroke(d, c, w, 0.95)


def fluff(p, pts, c, r=3.2):
    """A fluffy fur trim: overlapping puffs along a polyline."""
    d = ""
    for (a, b) in zip(pts, pts[1:]):
        n = max(1, int(math.hypot(b[0] - a[0], b[1] - a[1]) / (r * 1.3)))
        for k in range(n):
            u = k / float(n)
            d += circ(a[0] + (b[0] - a[0]) * u, a[1] + (b[1] - a[1]) * u, r)
    d += circ(pts[-1][0], pts[-1][1], r)
    p.part(d, c, fill=p.lin([(0, "#ffffff", 1), (1, mix(c, "#d9cbe6", 0.5), 1)]), shade=False, lw=1.0)


def beanie():
    it = Item("beanie", "Winter_PomBeanie", "HEAD")
    p = it.main
    dome = [(-50, -204, "c"), (-52, -230), (-34, -251), (0, -257), (34, -251), (52, -230), (50, -204, "c")]
    p.part(smooth(dome), BERRY, details=[kit.vstripes(p, dark(BERRY, 0.5), 1.4, 5, 0.18),
                                         snowflake(p, 0, -235, 8, "#ffffff", 1.6)])
    cuff = [(-54, -214, "c"), (54, -214, "c"), (55, -198, "c"), (0, -193), (-55, -198, "c")]
    p.part(smooth(cuff, True, 0.3), light(BERRY, 0.25), details=[kit.vstripes(p, dark(BERRY, 0.5), 1.6, 4, 0.28)])
    p.part(circ(0, -261, 11), CREAM, fill=p.rad([(0, "#ffffff", 1), (1, "#eadcef", 1)], 0.4, 0.35, 0.7),
           details=[p.stroke("M-5,-265 l3,3 M3,-267 l2,4 M-2,-257 l3,2 M5,-259 l-2,3", "#d8c8e0", 1.0, 0.8)])
    return it


def coat():
    it = Item("coat", "Winter_DuffleCoat", "JACKET", conflicts=["LOWER"], price=220)
    p = it.main
    right = [(0, -104), (10, -121, "c"), (22, -117), (32, -113.5), (30.5, -100), (29, -88)] + side(-78, -56, 4, 2) + \
        [(30, -36), (38, 20), (45, 78, "c"), (24, 82), (0, 84)]
    p.part(sym(right), SKY, details=[
        kit.fold(p, "M14,-50 C18,0 22,40 26,80 M-14,-50 C-18,0 -22,40 -26,80 M32,-30 Q38,20 42,76 M-32,-30 Q-38,20 -42,76", SKY, 1.2, 0.4),
        p.stroke("M0,-100 V84", dark(SKY, 0.3), 1.3, 0.6),
        p.stroke("M-26,-56 Q0,-52 26,-56", dark(SKY, 0.3), 1.2, 0.5)])
    # toggles with their loops
    for y in (-88, -68, -40, -10):
        p.add(p.stroke("M-7,%s H7" % f(y), dark(SKY, 0.35), 1.3, 0.9))
        p.part(rrect(-3.5, y - 5, 7, 3.6, 1.8), "#e7c29a", shade=False, lw=0.9)
    for sx in (1, -1):
        p.part(rrect(sx * 28 - 7, 10, 14, 14, 3), SKY, shade=False, details=[p.stroke("M%s,13 H%s" % (f(sx * 28 - 6), f(sx * 28 + 6)), dark(SKY, 0.3), 1, 0.5)])
    fluff(p, [(-26, -112), (-18, -120), (-9, -124), (0, -122), (9, -124), (18, -120), (26, -112)], "#ffffff", 4.2)
    s = it.sleeves()
    s.part(pair(sleeve(-4, 3.6, cuff=1.2, puff=2)), SKY, details=[
        s.stroke("M41,-60 Q44,-40 43,-20 M-41,-60 Q-44,-40 -43,-20", dark(SKY, 0.3), 1.1, 0.4)])
    for sx in (1, -1):
        fluff(s, [(sx * 36, -4), (sx * 44, -5), (sx * 52, -4)], "#ffffff", 3.4)
    return it


def sweater():
    it = Item("sweater", "Winter_CableSweater", "UPPER")
    p = it.main
    right = [(0, -112), (11, -120, "c"), (22, -117), (31.5, -113), (30, -100), (28, -88)] + side(-78, -56, 3.5, 2) + \
        [(27, -40), (28.5, -26, "c"), (14, -25), (0, -25)]
    cable = "M0,-104 " + " ".join("q4,3 0,6 q-4,3 0,6" for _ in range(6))
    cab = (p.stroke(cable, dark(CREAM, 0.3), 2.2, 0.35) + p.stroke(cable.replace("M0,", "M14,"), dark(CREAM, 0.3), 2, 0.3) +
           p.stroke(cable.replace("M0,", "M-14,"), dark(CREAM, 0.3), 2, 0.3))
    p.part(sym(right), CREAM, details=[kit.knit(p, dark(CREAM, 0.4), 4.5, 0.25), cab,
                                       p.stroke("M-28,-31 H28", dark(CREAM, 0.3), 5, 0.2)])
    neck = [(-13, -124, "c"), (13, -124, "c"), (15, -112), (0, -108), (-15, -112)]
    p.part(smooth(neck, True, 0.4), CREAM, details=[kit.vstripes(p, dark(CREAM, 0.5), 1, 3, 0.3)])
    s = it.sleeves()
    s.part(pair(sleeve(-5, 3.8, cuff=0.5, puff=2.5)), CREAM, details=[kit.knit(s, dark(CREAM, 0.4), 4.5, 0.25)])
    cuff = [(37.5, -14, "c"), (51.5, -14, "c"), (53, 0, "c"), (37, 0.5, "c")]
    s.part(pair(cuff), CREAM, shade=False, details=[kit.vstripes(s, dark(CREAM, 0.5), 1, 2.6, 0.35)])
    return it


def tights():
    it = Item("tights", "Winter_KnitTights", "SOCK")
    p = it.main
    c = "#b48ad8"
    ys = [-52 + (186 + 52) * k / 10 for k in range(11)]
    outer = [(torso_x(y) + 0.8 if y < -24 else leg_out(y) + 0.9, y) for y in ys]
    foot = [(23.5, 204), (23.6, 214), (19, 222.6), (14, 223), (8.5, 222.3), (3.9, 215), (4.1, 203)]
    ys2 = [186 - (186 - 6) * k / 6 for k in range(7)]
    inner = [(leg_in(y) - 0.9, y) for y in ys2]
    right = [(0, -52)] + [(x, y) for (x, y) in outer] + foot + inner + [(0, 5)]
    p.part(sym(right, 0.5), c, details=[kit.vstripes(p, dark(c, 0.4), 1.2, 4, 0.22),
                                        p.stroke("M4,100 Q13,104 22,100 M-4,100 Q-13,104 -22,100", light(c, 0.4), 1.2, 0.6)])
    p.add(p.stroke("M-20,-49 H20", dark(c, 0.2), 2.4, 0.6))
    return it


def boots():
    it = Item("boots", "Winter_SnowBoots", "SHOE", offset=15, price=140)
    p = it.main
    c = "#c9936a"
    ys = [140 + (200 - 140) * k / 3 for k in range(4)]
    for sx in (1, -1):
        outer = [(leg_out(y) + 3, y) for y in ys]
        inner = [(leg_in(y) - 3, y) for y in reversed(ys)]
        foot = [(26.5, 212), (25, 224), (14, 229), (2.5, 225), (1.2, 212), (1.8, 204)]
        pts = outer + foot + inner
        if sx < 0:
            pts = [(-x, y) for (x, y) in pts]
        p.part(smooth(pts, True, 0.5), c, details=[
            p.stroke("M%s,222 Q%s,231 %s,222" % (f(sx * 2), f(sx * 14), f(sx * 26)), dark(c, 0.45), 4, 0.8),
            p.flat(ell(sx * 10, 214, 4, 2.4), "#ffffff", 0.35),
            p.stroke("M%s,176 Q%s,180 %s,176" % (f(sx * 3), f(sx * 14), f(sx * 25)), dark(c, 0.3), 1.2, 0.6)])
        fluff(p, [(sx * (leg_in(140) - 4), 140), (sx * 14, 142), (sx * (leg_out(140) + 4), 140)], "#ffffff", 4.4)
        p.part(circ(sx * 22, 150, 2.6), BERRY, shade=False, lw=0.8)
    return it


def mittens():
    it = Item("mittens", "Winter_Mittens", "HAND", ads=True)
    p = it.main
    c = BERRY
    mit = [(39, -3, "c"), (51, -3, "c"), (53, 4), (54, 16), (52, 27), (46, 30.5), (40, 28), (37.5, 18), (38.5, 6)]
    thumb = [(40, 6), (35, 9), (34, 15), (37, 19), (41, 16)]
    p.part(pair(thumb), c, shade=False)
    p.part(pair(mit), c, details=[snowflake(p, 46, 16, 4.5, "#ffffff", 1.2), snowflake(p, -46, 16, 4.5, "#ffffff", 1.2)])
    cuff = [(38.5, -5, "c"), (51.5, -5, "c"), (52.5, 5, "c"), (38, 5.5, "c")]
    p.part(pair(cuff), CREAM, shade=False, details=[kit.vstripes(p, dark(CREAM, 0.5), 1, 2.6, 0.4)])
    return it


def scarf():
    it = Item("scarf", "Winter_StripedScarf", "PROP_CENTER")
    p = it.main
    c = "#ff8f8f"
    tail = [(6, -114, "c"), (20, -114, "c"), (22, -80), (23, -58, "c"), (9, -58, "c"), (8, -84)]
    st = kit.stripes(p, "#ffffff", 4, 9, 0.9)
    p.part(smooth(tail, True, 0.4), c, details=[st])
    for k in range(5):
        x = 10 + k * 3.2
        p.add(p.stroke("M%s,-58 v5" % f(x), c, 1.6))
    wrap = [(-22, -124, "c"), (22, -124, "c"), (25, -112), (20, -104), (0, -103), (-20, -104), (-25, -112)]
    p.part(smooth(wrap, True, 0.45), c, details=[kit.stripes(p, "#ffffff", 3.5, 9, 0.9),
                                                 p.stroke("M-8,-122 Q-4,-112 -8,-104 M8,-122 Q4,-112 8,-104", dark(c, 0.3), 1.2, 0.4)])
    return it


def cocoa():
    it = Item("cocoa", "Winter_HotCocoa", "PROP_LEFT", price=60)
    p = it.main
    x = -46
    p.add(p.stroke("M%s,4 C%s,2 %s,18 %s,16" % (f(x - 11), f(x - 20), f(x - 20), f(x - 11)), line_of("#ffffff"), 4.2))
    p.add(p.stroke("M%s,4 C%s,2 %s,18 %s,16" % (f(x - 11), f(x - 20), f(x - 20), f(x - 11)), "#fff0f4", 2.6))
    mug = [(x - 12, -4, "c"), (x + 12, -4, "c"), (x + 11, 22), (x + 7, 27, "c"), (x - 7, 27, "c"), (x - 11, 22)]
    p.part(smooth(mug, True, 0.3), "#fff0f4", details=[p.flat(heart(x + 4, 10, 3.4), "#ff8fb1")])
    p.part(ell(x, -4, 12, 3.2), "#8a5a44", shade=False, lw=1.2)
    for (mx, my) in [(x - 5, -5.5), (x + 2, -6), (x + 6, -4)]:
        p.part(rrect(mx - 2.5, my - 2.2, 5, 4.4, 1.6), "#ffffff", shade=False, lw=0.8)
    p.add(p.stroke("M%s,-12 q-3,-4 0,-8 q3,-4 0,-8 M%s,-12 q-3,-4 0,-8 q3,-4 0,-8" % (f(x - 3), f(x + 4)), "#ffffff", 1.6, 0.8))
    return it


def build():
    items = [beanie(), scarf(), sweater(), coat(), tights(), boots(), mittens(), cocoa()]
    return ItemSet("winter", "Winter Cozy", "Winter Cozy", "Mùa đông ấm áp", items)
