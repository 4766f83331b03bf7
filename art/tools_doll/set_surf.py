"""Surf Day: an aloha shirt knotted at the waist, frayed denim shorts, flip-flops, heart sunglasses."""
from svgkit import ell, circ, light, dark, line_of, f, heart
from geo import smooth, sym, pair, side
from items import Item, ItemSet
import kit
import hair2

AQUA = "#7fd6d9"
CORAL = "#ff9a8b"
DENIM = "#9dbde8"
SUN = "#ffd66b"


def shirt():
    it = Item("shirt", "Surf_AlohaShirt", "UPPER", price=120)
    p = it.main
    body = [(0, -100), (10, -121, "c"), (22, -117), (32, -113), (30, -100), (28.5, -88)] + side(-78, -56, 3.6, 2) + \
        [(24.5, -46), (14, -40), (6, -36, "c"), (0, -38)]
    prints = []
    for (x, y, r) in [(-18, -92, 6), (16, -70, 7), (-10, -58, 5), (22, -100, 5), (2, -82, 4.5), (-24, -66, 4.5)]:
        prints.append(p.flat(ell(x, y, r, r * 0.9), "#ffffff", 0.0))
    p.part(sym(body), AQUA, details=[kit.fold(p, "M14,-70 Q16,-55 14,-44 M-14,-70 Q-16,-55 -14,-44", AQUA, 1.1, 0.35)])
    for (x, y, r, c) in [(-18, -92, 5.5, CORAL), (16, -70, 6.5, "#ffffff"), (-12, -58, 4.5, SUN), (21, -100, 4.5, SUN),
                         (3, -84, 3.8, CORAL), (-22, -70, 3.6, "#ffffff")]:
        hair2.hibiscus(p, x, y, r, c)
    p.add(p.stroke("M2,-100 V-40", dark(AQUA, 0.3), 1.1, 0.7))
    for y in (-90, -74, -58):
        kit.button(p, 2, y, 1.6, "#fff6e8")
    # camp collar, open at the neck
    for sx in (1, -1):
        col = [(sx * 1, -100, "c"), (sx * 10, -122, "c"), (sx * 20, -118), (sx * 17, -108), (sx * 8, -102)]
        p.part(smooth(col, True, 0.35), light(AQUA, 0.2), shade=False)
    # the front knot at the waist
    knot = [(-10, -46), (0, -50), (10, -46), (12, -38), (4, -34), (-4, -34), (-12, -38)]
    p.part(smooth(knot), AQUA, details=[kit.fold(p, "M-6,-44 Q0,-40 6,-44", AQUA, 1.0, 0.5)])
    for sx in (1, -1):
        tail = [(sx * 4, -36), (sx * 11, -35), (sx * 13, -24, "c"), (sx * 6, -22, "c")]
        p.part(smooth(tail, True, 0.35), dark(AQUA, 0.05), shade=False)
    s = it.sleeves()
    sl = [(23, -104), (27, -115), (38, -117), (49, -106), (51, -84, "c"), (31, -82, "c"), (27, -92)]
    s.part(pair(sl), AQUA, details=[s.stroke("M31,-87 H50 M-31,-87 H-50", dark(AQUA, 0.25), 1.4, 0.5)])
    for sx in (1, -1):
        hair2.hibiscus(s, sx * 40, -100, 4.5, CORAL)
    return it


def shorts():
    it = Item("shorts", "Surf_DenimShorts", "LOWER")
    p = it.main
    c = DENIM
    right = [(0, -58), (22, -58, "c"), (27, -44), (30.5, -24), (31.5, 2), (32, 12, "c"), (12, 14), (3, 12, "c"),
             (0, 10)]
    fray = ""
    for sx in (1, -1):
        for k in range(7):
            x = sx * (6 + k * 3.8)
            fray += "M%s,%s v3.2 " % (f(x), f(12 + (k % 2)))
    p.part(sym(right, 0.4), c, details=[kit.hatch(p, dark(c, 0.25), 3, 0.25, 70),
                                        p.stroke("M0,-52 V-8", dark(c, 0.35), 1.2, 0.6),
                                        p.stroke("M8,-50 Q16,-44 24,-48 M-8,-50 Q-16,-44 -24,-48", SUN, 0.9, 0.9)])
    p.add(p.stroke(fray, light(c, 0.4), 1.2, 0.95))
    band = [(0, -59), (23, -59, "c"), (24.5, -51, "c"), (0, -50.5)]
    p.part(sym(band, 0.2), dark(c, 0.08), shade=False, details=[p.stroke("M-24,-55 H24", SUN, 0.8, 0.9)])
    kit.button(p, 0, -55, 2, "#f5d08a")
    return it


def flipflops():
    it = Item("flipflops", "Surf_FlipFlops", "SHOE", ads=True)
    p = it.main
    c = CORAL
    for sx in (1, -1):
        sole = [(3, 214), (4, 224), (14, 228.5), (25, 225), (26.5, 214), (25, 220), (14, 223.5), (4.5, 220)]
        if sx < 0:
            sole = [(-x, y) for (x, y) in sole]
        p.part(smooth(sole, True, 0.4), c, shade=False, details=[p.stroke("M%s,225 Q%s,228 %s,224" % (f(sx * 5), f(sx * 14), f(sx * 24)), SUN, 1.2, 0.9)])
        d = "M%s,218 Q%s,208 %s,204 M%s,218 Q%s,207 %s,203" % (f(sx * 12), f(sx * 8), f(sx * 5.5), f(sx * 12), f(sx * 17), f(sx * 21.5))
        p.add(p.stroke(d, line_of(AQUA), 4.4))
        p.add(p.stroke(d, AQUA, 2.8))
        hair2.flower5(p, sx * 12, 214, 3.2, "#ffffff", SUN)
    return it


def sunglasses():
    it = Item("sunglasses", "Surf_Sunglasses", "HEAD", price=80)
    p = it.main
    frame = "#ff7aa2"
    p.add(p.stroke("M-9,-170 Q0,-176 9,-170", line_of(frame), 3.6))
    p.add(p.stroke("M-9,-170 Q0,-176 9,-170", frame, 2.2))
    for sx in (1, -1):
        p.add(p.stroke("M%s,-172 L%s,-176" % (f(sx * 33), f(sx * 44)), line_of(frame), 3.6))
        p.add(p.stroke("M%s,-172 L%s,-176" % (f(sx * 33), f(sx * 44)), frame, 2.2))
        lens = heart(sx * 20, -170, 11.5)
        p.part(lens, frame, fill=p.lin([(0, "#7a4a86", 0.8), (1, "#e08ab8", 0.65)]), shade=False, lw=2.6,
               stroke=frame, details=[p.stroke("M%s,-178 q4,-3 8,-2" % f(sx * 20 - 8), "#ffffff", 1.8, 0.8)])
    return it


def build():
    items = [sunglasses(), shirt(), shorts(), flipflops()]
    return ItemSet("surf", "Surf Day", "Surf Day", "Ngày lướt sóng", items)
