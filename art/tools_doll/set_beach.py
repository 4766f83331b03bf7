from svgkit import path, ell, circ, light, dark, mix, line_of, f, heart, rrect, star
from geo import smooth, sym, pair, side, sleeve, torso_x, leg_in, leg_out
from items import Item, ItemSet
import kit
import hair2
from body import bow
from set_school import shoe_outline

CORAL = "#ff9a8b"
AQUA = "#7fd6d9"
SUN = "#ffd66b"
STRAW = "#f2d194"


def sunhat():
    it = Item("sunhat", "Beach_SunHat", "HEAD", price=150)
    p = it.main
    back = it.back()
    it.atts[-1] = ("back", back, 6 - 100)       # just in front of the back hair
    brim = ell(0, -222, 80, 17)
    weave = kit.hatch(back, dark(STRAW, 0.3), 4, 0.25, 30)
    back.part(brim, STRAW, details=[weave, kit.hatch(back, dark(STRAW, 0.3), 4, 0.2, -30)])
    front_brim = "M-80,-222 A80,17 0 0,0 80,-222 L60,-222 A60,9 0 0,1 -60,-222 Z"
    p.part(front_brim, STRAW, details=[kit.hatch(p, dark(STRAW, 0.3), 4, 0.25, 30), kit.hatch(p, dark(STRAW, 0.3), 4, 0.2, -30),
                                       p.stroke("M-74,-219 A76,14 0 0,0 74,-219", light(STRAW, 0.5), 1.2, 0.8)])
    crown = [(-42, -222, "c"), (-42, -244), (-28, -262), (0, -266), (28, -262), (42, -244), (42, -222, "c"), (0, -216)]
    p.part(smooth(crown), STRAW, details=[kit.hatch(p, dark(STRAW, 0.3), 4, 0.25, 30), kit.hatch(p, dark(STRAW, 0.3), 4, 0.2, -30)])
    band = [(-42.5, -236, "c"), (42.5, -236, "c"), (42.5, -224, "c"), (0, -218), (-42.5, -224, "c")]
    p.part(smooth(band), CORAL, shade=False)
    hair2.hibiscus(p, 30, -228, 11, "#ff6f91")
    hair2.hibiscus(p, 44, -222, 7, "#ffb3c6")
    return it


def swimsuit():
    it = Item("swimsuit", "Beach_Swimsuit", "UPPER", conflicts=["LOWER"])
    p = it.main
    # halter straps first
    for sx in (1, -1):
        p.add(p.stroke("M%s,-100 C%s,-110 %s,-118 %s,-124" % (f(sx * 13), f(sx * 12), f(sx * 10), f(sx * 8)), line_of(CORAL), 4.4))
        p.add(p.stroke("M%s,-100 C%s,-110 %s,-118 %s,-124" % (f(sx * 13), f(sx * 12), f(sx * 10), f(sx * 8)), CORAL, 2.8))
    body = [(0, -96), (9, -101), (20, -100), (24, -88)] + side(-78, -56, 1.6, 2) + \
        [(25.5, -42), (30.5, -26), (31.5, -14, "c"), (14, -4), (4, 4), (0, 5)]
    p.part(sym(body), CORAL, details=[kit.dots(p, "#ffffff", 1.5, 8, 0.9),
                                      kit.fold(p, "M0,-96 V-70", CORAL, 1.0, 0.3)])
    # little ruffle skirt
    sk = [(0, -34), (26, -36, "c"), (31, -28), (37, -8, "c"), (31, -4.5, "c"), (25, -1.5, "c"), (18, 0.5, "c"), (12, 2, "c"),
          (6, 3, "c"), (0, 3.5, "c")]
    p.part(sym(sk), light(CORAL, 0.25), details=[
        kit.fold(p, "M10,-30 L12,2 M22,-32 L25,-1.5 M-10,-30 L-12,2 M-22,-32 L-25,-1.5", CORAL, 1.0, 0.4),
        p.stroke("M-36,-9 C-20,-2 20,-2 36,-9", "#ffffff", 1.6, 0.9)])
    bow(p, 0, -97, 6, "#ffffff")
    return it


def sandals():
    it = Item("sandals", "Beach_JellySandals", "SHOE")
    p = it.main
    c = AQUA
    sole = [(3.5, 213), (4.5, 221), (14, 226), (23.5, 222.5), (25, 213), (24.8, 219.5), (14, 222.8), (5, 219)]
    p.part(pair([(4, 214), (6.5, 223), (14, 226.5), (22.5, 224), (24.5, 215), (22.5, 220.5), (14, 223), (6.5, 220)]),
           dark(c, 0.15), shade=False)
    for y, w in ((205, 3.2), (213, 3.2)):
        d = "M4.5,%s Q14,%s 23.8,%s M-4.5,%s Q-14,%s -23.8,%s" % (y, y + 3.5, y - 1, y, y + 3.5, y - 1)
        p.add(p.stroke(d, line_of(c), w + 1.6))
        p.add(p.stroke(d, c, w))
        p.add(p.stroke(d, "#ffffff", 0.9, 0.7))
    d = "M8,191 Q13,194 17.5,191 M-8,191 Q-13,194 -17.5,191 M12.5,193 L13,205 M-12.5,193 L-13,205"
    p.add(p.stroke(d, line_of(c), 4.2))
    p.add(p.stroke(d, c, 2.6))
    hair2.flower5(p, 13.5, 206, 3.2, "#ffffff", "#ffd66b")
    hair2.flower5(p, -13.5, 206, 3.2, "#ffffff", "#ffd66b")
    return it


def shells():
    it = Item("shells", "Beach_ShellNecklace", "PROP_CENTER", ads=True)
    p = it.main
    cord = "M-10,-121 C-10,-108 -6,-100 0,-98 C6,-100 10,-108 10,-121"
    p.add(p.stroke(cord, "#b98a5e", 1.4))
    for (x, y, c) in [(-9, -113, "#ffd1c4"), (9, -113, "#ffe9b0"), (-5.5, -103, "#c8ecf0"), (5.5, -103, "#ffd1e8")]:
        p.part(path([("M", (x - 2.5, y)), ("Q", (x, y - 4), (x + 2.5, y)), ("Q", (x, y + 2.8), (x - 2.5, y)), ("Z",)]), c,
               shade=False, lw=0.8)
    p.part(star(0, -94, 6, 2.8), "#ffb36b", shade=False, lw=1.0,
           details=[p.flat(circ(-1, -95.5, 1.1), "#ffffff", 0.7), p.flat(circ(0, -94, 0.6) + circ(2.6, -95, 0.5) + circ(-2.6, -95, 0.5), "#e07c3c", 0.8)])
    return it


def icecream():
    it = Item("icecream", "Beach_IceCream", "PROP_RIGHT", price=60)
    p = it.main
    x = 46
    cone = [(x - 8, 0, "c"), (x + 8, 0, "c"), (x + 1, 32), (x - 1, 32)]
    p.part(smooth(cone, True, 0.3), "#e8b06a", details=[kit.hatch(p, dark("#e8b06a", 0.35), 4.5, 0.45, 40),
                                                        kit.hatch(p, dark("#e8b06a", 0.35), 4.5, 0.45, -40)])
    p.part(ell(x, -8, 9.5, 8.5), "#a8e6c8", details=[p.flat(ell(x - 3, -11, 3, 2), "#ffffff", 0.5)])
    scoop = [(x - 10, -2), (x - 9, -12), (x, -19), (x + 9, -12), (x + 10, -2), (x + 6, 2), (x + 3, -1), (x, 3), (x - 4, -1), (x - 7, 2)]
    p.part(smooth(scoop), "#ffb8cc", details=[p.flat(ell(x - 3.5, -12, 3, 2), "#ffffff", 0.55)])
    p.part(ell(x, -24, 9, 8), "#fff1c9", details=[p.flat(ell(x - 3, -27, 3, 2), "#ffffff", 0.6),
                                                   p.flat(circ(x - 4, -22, 0.8) + circ(x + 3, -25, 0.8) + circ(x + 1, -20, 0.8), "#ff7a9a", 0.9)])
    p.part(circ(x + 2, -34, 3.5), "#ff4f6d", shade=False, details=[p.flat(circ(x + 1, -35, 1.1), "#ffffff", 0.8)])
    p.add(p.stroke("M%s,-37 q2,-5 6,-6" % f(x + 2), "#6aa84f", 1.2))
    return it


def pail():
    it = Item("pail", "Beach_SandPail", "PROP_LEFT")
    p = it.main
    x = -46
    c = SUN
    handle = "M%s,34 C%s,16 %s,8 %s,8 C%s,8 %s,16 %s,34" % (f(x - 13), f(x - 13), f(x - 5), f(x), f(x + 5), f(x + 13), f(x + 13))
    p.add(p.stroke(handle, line_of("#ff9a8b"), 2.6))
    p.add(p.stroke(handle, "#ff9a8b", 1.4))
    # spade behind the bucket
    p.part(rrect(x + 4, 10, 3, 24, 1.5), "#7fd6d9", shade=False, lw=1.0)
    p.part(smooth([(x + 1, 6), (x + 5.5, -4), (x + 10, 6), (x + 9, 12), (x + 2, 12)]), "#7fd6d9", shade=False, lw=1.0)
    body = [(x - 15, 32, "c"), (x + 15, 32, "c"), (x + 12, 58, "c"), (x - 12, 58, "c")]
    p.part(smooth(body, True, 0.2), c, details=[p.flat(star(x, 45, 5.5, 2.6), "#ff9a8b", 0.95),
                                                p.stroke("M%s,52 H%s" % (f(x - 13), f(x + 13)), dark(c, 0.25), 2, 0.4)])
    p.part(ell(x, 32, 15.5, 3.5), light(c, 0.2), shade=False, details=[p.flat(ell(x, 33, 13, 2.2), "#e9c48a", 0.9)])
    return it


def hair():
    it = Item("waves", "Beach_WavyHair", "HAIR")
    hair2.beach(it.main, it.back(), "#c8895a")
    return it


def build():
    # The free hair first: the first chapter's tutorial points at this page's first item.
    items = [hair(), sunhat(), swimsuit(), shells(), sandals(), icecream(), pail()]
    return ItemSet("beach", "Summer Beach", "Summer Beach", "Biển mùa hè", items)
