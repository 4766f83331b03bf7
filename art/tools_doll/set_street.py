import math
from svgkit import path, ell, circ, light, dark, mix, line_of, f, heart, rrect, star, flipx
from geo import smooth, sym, pair, side, sleeve, torso_x, leg_in, leg_out, arm_in, arm_out
from items import Item, ItemSet
import kit
import hair2
from set_school import sock_outline

MINT = "#9fe3c8"
LAV = "#c3aef2"
PINK = "#ff9cc2"


def cap():
    it = Item("cap", "Street_StarCap", "HEAD")
    p = it.main
    dome = [(-52, -208, "c"), (-52, -236), (-32, -260), (0, -265), (32, -260), (52, -236), (52, -208, "c"), (0, -212)]
    p.part(smooth(dome), LAV, details=[p.stroke("M0,-264 V-212 M-30,-258 Q-36,-230 -36,-210 M30,-258 Q36,-230 36,-210", dark(LAV, 0.3), 1.1, 0.5)])
    p.part(circ(0, -265, 3.2), dark(LAV, 0.1), shade=False)
    p.part(star(0, -234, 11, 5), "#fff1a0", shade=False, details=[p.flat(circ(-2, -237, 1.6), "#ffffff", 0.8)])
    brim = "M-50,-212 C-40,-200 40,-200 50,-212 C54,-206 50,-196 44,-194 C20,-188 -20,-188 -44,-194 C-50,-196 -54,-206 -50,-212 Z"
    p.part(brim, dark(LAV, 0.08), details=[p.stroke("M-44,-199 C-20,-194 20,-194 44,-199", light(LAV, 0.4), 1.1, 0.8)])
    return it


def tee():
    it = Item("tee", "Street_StarTee", "UPPER")
    p = it.main
    right = [(0, -112), (11, -120, "c"), (24, -117), (34, -113), (31.5, -98), (29.5, -86)] + side(-76, -50, 4.6, 2) + \
        [(27, -34), (29.5, -22, "c"), (14, -21), (0, -21)]
    p.part(sym(right), MINT, details=[
        kit.fold(p, "M14,-70 Q18,-50 16,-24 M-14,-70 Q-18,-50 -16,-24 M24,-60 Q26,-40 25,-24", MINT, 1.1, 0.35),
        p.stroke("M-28,-27 H28", dark(MINT, 0.25), 1.2, 0.6)])
    p.part(star(0, -76, 15, 7), PINK, shade=False, details=[p.flat(star(0, -76, 8, 3.6), "#ffffff", 0.6)])
    p.add(kit.sparkle(p, 17, -92, 4) + kit.sparkle(p, -16, -62, 3))
    neck = "M-11,-120 Q0,-108 11,-120"
    p.add(p.stroke(neck, dark(MINT, 0.2), 3.2))
    s = it.sleeves()
    sl = [(23, -104), (27, -115), (38, -117), (48, -106), (50, -84, "c"), (31, -82, "c"), (27, -92)]
    s.part(pair(sl), MINT, details=[s.stroke("M31,-86 H49 M-31,-86 H-49", dark(MINT, 0.25), 1.6, 0.5),
                                     kit.fold(s, "M36,-108 Q40,-98 39,-88 M-36,-108 Q-40,-98 -39,-88", MINT, 1.0, 0.35)])
    return it


def varsity():
    it = Item("varsity", "Street_VarsityJacket", "JACKET", price=200)
    p = it.main
    c = PINK
    panel = [(8, -123, "c"), (22, -118), (34, -114), (32, -100), (30.5, -88)] + side(-78, -56, 5, 2) + \
        [(31, -40), (32, -26, "c"), (6, -26, "c"), (6, -66), (7, -100)]
    p.part(pair(panel), c, details=[kit.fold(p, "M18,-80 Q20,-60 19,-34 M-18,-80 Q-20,-60 -19,-34", c, 1.1, 0.4)])
    hem = [(6, -33, "c"), (32, -34, "c"), (32.5, -25, "c"), (6, -25, "c")]
    p.part(pair(hem), "#fff4ea", shade=False, details=[kit.stripes(p, dark(c, 0.05), 1.6, 4, 0.9)])
    p.part(circ(-18, -82, 6.5), "#fff4ea", shade=False, details=[p.flat(heart(-18, -82, 3.6), c)])
    for y in (-96, -80, -64, -48):
        kit.button(p, 7.5, y, 1.8, "#ffffff")
    collar = "M-8,-123 Q0,-114 8,-123 L12,-122 Q0,-108 -12,-122 Z"
    p.part(collar, "#fff4ea", shade=False, details=[kit.stripes(p, c, 1.4, 4, 0.9)])
    s = it.sleeves()
    cr = "#f6f2ff"
    s.part(pair(sleeve(-6, 3.8, cuff=0.6, puff=2.5)), cr, details=[kit.fold(s, "M41,-62 Q44,-40 43,-20 M-41,-62 Q-44,-40 -43,-20", cr, 1.1, 0.4)])
    cuff = [(37.5, -14, "c"), (51.5, -14, "c"), (53, 0, "c"), (37, 0.5, "c")]
    s.part(pair(cuff), c, shade=False, details=[kit.stripes(s, "#fff4ea", 1.4, 4, 0.9)])
    return it


def sweatbands():
    it = Item("sweatbands", "Street_Sweatbands", "HAND")
    p = it.main
    band = [(38.5, -8, "c"), (50.8, -8, "c"), (51.6, 3, "c"), (38.2, 3.5, "c")]
    p.part(pair(band, 0.3), "#ffffff", details=[kit.stripes(p, LAV, 2.2, 5.5, 0.95)])
    return it


def skateboard():
    it = Item("skateboard", "Street_Skateboard", "PROP_RIGHT", ads=True)
    p = it.main
    x0, x1 = 49, 67
    for y in (-14, 104):
        p.part(rrect(x1 - 1, y - 5, 5, 10, 1.5), "#b9b2c8", shade=False, lw=0.9)
        p.part(ell(x1 + 6, y - 7, 3.4, 4), "#ffe27a", shade=False, lw=0.9)
        p.part(ell(x1 + 6, y + 7, 3.4, 4), "#ffe27a", shade=False, lw=0.9)
    deck = rrect(x0, -32, x1 - x0, 154, 9)
    p.part(deck, LAV, details=[kit.stripes(p, "#ffffff", 5, 20, 0.5, 0),
                               p.flat(star((x0 + x1) / 2, 30, 7, 3.2), "#fff1a0", 0.95),
                               p.flat(heart((x0 + x1) / 2, 60, 4), PINK, 0.95),
                               p.stroke("M%s,-24 V114" % f(x0 + 3), "#ffffff", 1.4, 0.6)])
    return it


def ponytail():
    it = Item("ponytail", "Street_Ponytail", "HAIR")
    hair2.pony(it.main, it.back(), "#5a3b34")
    return it


def joggers():
    it = Item("joggers", "Street_Joggers", "LOWER", price=100)
    p = it.main
    c = LAV
    ys = [-24 + (176 + 24) * k / 6 for k in range(7)]
    outer = [(leg_out(y) + 5 - 1.5 * (y > 120), y) for y in ys]
    inner_ys = [176 - (176 - 12) * k / 5 for k in range(6)]
    inner = [(max(0.8, leg_in(y) - 1.2), y) for y in inner_ys]
    right = [(0, -58), (23.5, -58, "c"), (30, -40)] + outer[:-1] + [(outer[-1][0], 176, "c"), (leg_in(176) - 1.5, 176, "c")] + inner[1:] + [(0, 14)]
    p.part(sym(right, 0.45), c, details=[
        p.stroke("M%s,-50 C35,0 30,80 27,174 M%s,-50 C-35,0 -30,80 -27,174" % (f(30), f(-30)), "#ffffff", 2.4, 0.95),
        kit.fold(p, "M12,20 Q14,60 13,100 M-12,20 Q-14,60 -13,100 M8,120 q6,4 12,0 M-8,120 q-6,4 -12,0", c, 1.1, 0.4),
        p.stroke("M4,-40 Q2,-20 0,0", dark(c, 0.3), 1.0, 0.4)])
    band = [(0, -59), (24, -59, "c"), (25, -50, "c"), (0, -49.5)]
    p.part(sym(band, 0.2), light(c, 0.2), shade=False, details=[kit.vstripes(p, dark(c, 0.4), 0.8, 2.6, 0.35)])
    for sx in (1, -1):
        cuff = [(sx * (leg_in(172) - 1.5), 170), (sx * (leg_out(172) + 3.5), 170), (sx * (leg_out(186) + 2.2), 184),
                (sx * (leg_in(186) - 1.2), 184)]
        cuff = [c_ + ("c",) for c_ in cuff]
        p.part(smooth(cuff, True, 0.2), light(c, 0.15), shade=False, details=[kit.vstripes(p, dark(c, 0.4), 0.8, 2.6, 0.35)])
    p.add(p.stroke("M-3,-52 q-2,8 -5,12 M3,-52 q2,8 5,12", "#ffffff", 1.0, 0.9))
    return it


def crewsocks():
    it = Item("socks", "Street_CrewSocks", "SOCK")
    p = it.main
    pts = sock_outline(156)
    p.part(pair(pts), "#ffffff", fill=p.lin([(0, "#ffffff", 1), (1, "#eee8f4", 1)]), details=[
        p.stroke("M4,162 Q13,164 24,162 M-4,162 Q-13,164 -24,162", PINK, 2, 0.95),
        p.stroke("M4,167 Q13,169 24,167 M-4,167 Q-13,169 -24,167", MINT, 2, 0.95)])
    return it


def sneakers():
    it = Item("sneakers", "Street_HighTops", "SHOE", price=150)
    p = it.main
    for sx in (1, -1):
        pts = [(4, 172), (22, 172), (24, 190), (27.5, 206), (27, 220), (14, 224), (1.5, 221), (1.2, 206), (3, 190)]
        if sx < 0:
            pts = [(-x, y) for (x, y) in pts]
        p.part(smooth(pts, True, 0.45), "#ffffff", fill=p.lin([(0, "#ffffff", 1), (1, "#efe8f5", 1)]), details=[
            p.flat(ell(sx * 14, 212, 10, 6), PINK, 0.9),
            p.stroke("M%s,180 L%s,183 M%s,186 L%s,189 M%s,192 L%s,195 M%s,183 L%s,180 M%s,189 L%s,186 M%s,195 L%s,192"
                     % tuple(f(sx * v) for v in (9, 18, 9, 18, 9, 18, 9, 18, 9, 18, 9, 18)), LAV, 1.3, 0.95),
            p.flat(star(sx * 22, 200, 3.4, 1.6), LAV, 0.95)])
        sole = [(0.8, 218, "c"), (28, 218, "c"), (27.5, 225), (14, 229), (1, 225)]
        if sx < 0:
            sole = [(-x, y) + tuple(r) for (x, y, *r) in sole]
        p.part(smooth(sole, True, 0.4), "#f4eefa", shade=False, details=[p.stroke("M%s,222 H%s" % (f(sx * 2), f(sx * 27)), PINK, 1.2, 0.8)])
    return it


def headphones():
    it = Item("headphones", "Street_Headphones", "PROP_CENTER")
    p = it.main
    band = "M-19,-112 C-20,-98 20,-98 19,-112"
    p.add(p.stroke(band, line_of(LAV), 5.2))
    p.add(p.stroke(band, LAV, 3.4))
    for sx in (1, -1):
        p.part(ell(sx * 19, -113, 7, 8.5), MINT, details=[p.flat(ell(sx * 17.5, -115.5, 2.5, 2), "#ffffff", 0.6)])
        p.part(ell(sx * 19, -113, 3.6, 4.6), PINK, shade=False, lw=0.9)
    return it


def build():
    top = [cap(), tee(), varsity(), sweatbands(), skateboard()]
    bottom = [ponytail(), joggers(), crewsocks(), sneakers(), headphones()]
    return [ItemSet("street_top", "Street Sport Top", "Street Sport: Tops", "Thể thao đường phố: Áo", top,
                    half=True, other="Street Sport Bottom"),
            ItemSet("street_bottom", "Street Sport Bottom", "Street Sport: Bottoms", "Thể thao đường phố: Quần",
                    bottom, half=True, other="Street Sport Top")]
