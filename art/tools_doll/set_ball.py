"""Royal Ball: a strapless mermaid gown, a velvet crown and a shell clutch."""
from svgkit import ell, circ, light, dark, line_of, f, star
from geo import smooth, sym, side
from items import Item, ItemSet
import kit

GOLD = "#f5c95a"
TEAL = "#8fd8d0"
PLUM = "#b27cd8"


def gown():
    it = Item("gown", "Ball_MermaidGown", "UPPER", conflicts=["LOWER"], price=260)
    p = it.main
    c = TEAL
    # fitted to the knee, then the fishtail flares out
    right = [(0, -96), (8, -101), (16, -103), (23, -98), (24.5, -90)] + side(-80, -58, 1.4, 2) + \
        [(28, -40), (31, -20), (30, 20), (26, 80), (24, 112), (34, 150), (54, 196), (66, 222, "c"), (48, 218),
         (32, 226), (14, 220), (0, 226)]
    p.part(sym(right, 0.45), c, fill=p.lin([(0, light(c, 0.3), 1), (0.5, c, 1), (1, dark(c, 0.18), 1)]), details=[
        kit.stars_pat(p, "#ffffff", 12, 1.6, 0.55),
        kit.fold(p, "M10,-50 C14,20 12,90 14,130 M-10,-50 C-14,20 -12,90 -14,130", c, 1.1, 0.35),
        kit.fold(p, "M20,120 C28,160 38,190 46,218 M-20,120 C-28,160 -38,190 -46,218 M8,126 C10,170 12,200 14,220 M-8,126 C-10,170 -12,200 -14,220", c, 1.2, 0.45)])
    # tulle godets at the flare
    tulle = [(0, 118), (20, 116), (38, 160), (58, 214, "c"), (30, 220), (0, 222)]
    p.part(sym(tulle, 0.45), "#ffffff", fill=p.lin([(0, "#ffffff", 0.0), (1, "#f1fbff", 0.85)]), shade=False,
           outline=False, details=[kit.sparkle(p, 20, 180, 3.5) + kit.sparkle(p, -30, 200, 3) + kit.sparkle(p, 6, 206, 2.4)])
    # sweetheart bodice with a sash
    neck = "M-24,-92 C-20,-101 -12,-104 -5,-98 Q0,-94 5,-98 C12,-104 20,-101 24,-92"
    p.add(kit.lace_edge(p, neck, "#fffaf2", 1.5))
    sash = [(-21, -62, "c"), (21, -62, "c"), (22.5, -52, "c"), (0, -50), (-22.5, -52, "c")]
    p.part(smooth(sash, True, 0.3), GOLD, shade=False, details=[p.stroke("M-20,-58 Q0,-55 20,-58", "#fff3c4", 1.0, 0.9)])
    kit.gem(p, 0, -56, 4.2, "#ff8fc0")
    return it


def crown():
    it = Item("crown", "Ball_Crown", "HEAD", ads=True)
    p = it.main
    cap = [(-30, -236, "c"), (-28, -256), (-14, -266), (0, -268), (14, -266), (28, -256), (30, -236, "c")]
    p.part(smooth(cap), PLUM, details=[p.flat(ell(-10, -258, 7, 3.5), "#ffffff", 0.35)])
    right = [(0, -262, "c"), (6, -246), (14, -262, "c"), (20, -246), (30, -258, "c"), (33, -236), (34, -226, "c"),
             (0, -222)]
    p.part(sym(right, 0.35), GOLD, fill=p.lin([(0, "#fff1b8", 1), (0.5, GOLD, 1), (1, "#e2a53a", 1)]),
           details=[p.stroke("M-33,-230 Q0,-236 33,-230", "#fff6d0", 1.2, 0.9)])
    band = [(-35, -234, "c"), (35, -234, "c"), (35.5, -224, "c"), (0, -220), (-35.5, -224, "c")]
    p.part(smooth(band, True, 0.3), GOLD, fill=p.lin([(0, "#ffe79a", 1), (1, "#e2a53a", 1)]), shade=False)
    for x, col in [(0, "#ff6fa8"), (-20, TEAL), (20, TEAL)]:
        kit.gem(p, x, -228, 3.4 if x else 2.8, col)
    for x, y in [(0, -264), (-14, -264), (14, -264), (-30, -260), (30, -260)]:
        kit.pearl(p, x, y, 2.3)
    p.part(circ(0, -270, 3.2), GOLD, shade=False, lw=0.9)
    p.add(kit.sparkle(p, 24, -268, 3.5) + kit.sparkle(p, -34, -244, 2.5))
    return it


def clutch():
    it = Item("clutch", "Ball_Clutch", "PROP_LEFT", price=90)
    p = it.main
    x, y = -46, 20
    chain = "M%s,%s C%s,%s %s,%s %s,%s" % (f(x - 10), f(y - 2), f(x - 8), f(y - 16), f(x + 8), f(y - 16), f(x + 10), f(y - 2))
    p.add(p.stroke(chain, "#d9a83a", 1.4, 0.95))
    shell = [(x - 16, y), (x - 12, y - 8), (x, y - 11), (x + 12, y - 8), (x + 16, y), (x + 12, y + 14, "c"),
             (x - 12, y + 14, "c")]
    p.part(smooth(shell, True, 0.45), "#f7b6d2", details=[
        p.stroke(" ".join("M%s,%s L%s,%s" % (f(x), f(y + 12), f(x + dx), f(y - 9)) for dx in (-12, -6, 0, 6, 12)),
                 dark("#f7b6d2", 0.25), 1.0, 0.6),
        p.flat(ell(x - 6, y - 4, 4, 2), "#ffffff", 0.5)])
    p.part(ell(x, y + 13, 6, 3), GOLD, shade=False, lw=0.9)
    kit.pearl(p, x, y + 13, 2.2)
    return it


def choker():
    it = Item("choker", "Ball_Choker", "PROP_CENTER")
    p = it.main
    band = [(-9, -127, "c"), (0, -125.5), (9, -127, "c"), (9.2, -122, "c"), (0, -120.5), (-9.2, -122, "c")]
    p.part(smooth(band, True, 0.4), PLUM, shade=False, lw=1.0)
    p.add(p.stroke("M-8,-124 Q0,-122 8,-124", "#ffffff", 0.8, 0.5))
    kit.gem(p, 0, -118, 3.6, TEAL)
    kit.pearl(p, 0, -112.5, 1.8)
    return it


def heels():
    it = Item("heels", "Ball_Heels", "SHOE", price=110)
    p = it.main
    c = GOLD
    for sx in (1, -1):
        shoe = [(4.5, 204), (3.4, 212), (4.5, 219), (9, 224), (15, 225), (21, 222), (24.5, 214), (24, 206), (22, 202),
                (17, 208), (14, 209), (11, 208)]
        pts = [(sx * x, y) for (x, y) in shoe]
        p.part(smooth(pts, True, 0.45), c, fill=p.lin([(0, "#fff1b8", 1), (0.5, c, 1), (1, "#e2a53a", 1)]), details=[
            p.flat(ell(sx * 9, 215, 3.2, 1.8), "#ffffff", 0.6)])
        heel = [(sx * 19, 223, "c"), (sx * 23, 221, "c"), (sx * 22, 233, "c"), (sx * 20.5, 233, "c")]
        p.part(smooth(heel, True, 0.2), "#e2a53a", shade=False, lw=0.9)
        kit.gem(p, sx * 14, 206, 2.6, "#ff8fc0")
    return it


def build():
    items = [crown(), gown(), choker(), heels(), clutch()]
    return ItemSet("ball", "Royal Ball", "Royal Ball", "Vũ hội hoàng gia", items)
