"""Sugar Plum: a ballet leotard, a layered tulle tutu and satin pointe shoes with ribbons."""
from svgkit import ell, light, dark, line_of, f
from geo import smooth, sym, pair, side, sleeve, leg_in, leg_out
from items import Item, ItemSet
import kit
from body import bow

PLUM = "#d9a6f0"
PETAL = "#ffc2dc"
SATIN = "#ffd6e4"


def leotard():
    it = Item("leotard", "Ballet_Leotard", "UPPER")
    p = it.main
    c = PLUM
    # the briefs sit under skirts and trousers (order 35), the bodice over their waistbands
    b = it.att("briefs", 35 - 50)
    briefs = [(0, -60), (20.8, -60), (24, -44), (29.8, -26), (30.2, -16, "c"), (14, -6), (4, 2), (0, 3)]
    b.part(sym(briefs, 0.45), c, fill=b.lin([(0, c, 1), (1, dark(c, 0.1), 1)]))
    right = [(0, -98), (8, -103), (15, -106), (21, -102), (23.5, -92)] + side(-80, -56, 1.2, 2) + \
        [(23, -46), (24.5, -42, "c"), (0, -41)]
    p.part(sym(right, 0.45), c, fill=p.lin([(0, light(c, 0.3), 1), (0.6, c, 1), (1, dark(c, 0.1), 1)]), details=[
        kit.fold(p, "M0,-96 V-60 M8,-94 L7,-60 M-8,-94 L-7,-60", c, 1.0, 0.3),
        kit.sparkle(p, 12, -80, 3) + kit.sparkle(p, -14, -70, 2.4)])
    for sx in (1, -1):
        d = "M%s,-103 C%s,-110 %s,-114 %s,-116" % (f(sx * 15), f(sx * 16), f(sx * 17), f(sx * 18))
        p.add(p.stroke(d, line_of(c), 3.6))
        p.add(p.stroke(d, c, 2))
    p.add(kit.lace_edge(p, "M-23,-93 C-18,-104 -8,-106 0,-99 C8,-106 18,-104 23,-93", "#fffaf2", 1.4))
    bow(p, 0, -99, 5.5, PETAL, tails=False)
    return it


def tutu():
    # drawn over the top's hem (upper 50 + 15), under jackets
    it = Item("tutu", "Ballet_Tutu", "LOWER", offset=15, price=150)
    p = it.main
    # three layers of tulle, the back one widest; each edge a soft scallop
    for k, (w, y1, col, op) in enumerate([(92, 14, light(PETAL, 0.2), 0.9), (80, 8, PETAL, 0.92),
                                          (66, 0, light(PLUM, 0.25), 0.95)]):
        n = 9
        outline = [(0, -36), (26, -38, "c"), (w * 0.72, -22 + k * 2), (w, y1 - 4)] + \
            [(w - 2 * w * i / n, y1 + (5 if i % 2 else 0)) for i in range(1, n)] + \
            [(-w, y1 - 4), (-w * 0.72, -22 + k * 2), (-26, -38, "c")]
        p.part(smooth(outline, True, 0.45), col, opacity=op, details=[
            kit.dots(p, "#ffffff", 0.9, 7, 0.6),
            kit.fold(p, " ".join("M%s,-32 L%s,%s" % (f(x * 0.25), f(x), f(y1)) for x in range(-w + 10, w, 16)), col, 1.0, 0.35)])
    band = [(0, -42), (25.5, -42, "c"), (27, -33, "c"), (0, -32)]
    p.part(sym(band, 0.2), PLUM, shade=False)
    bow(p, 15, -37, 4.5, PETAL, tails=True)
    return it


def pointe():
    it = Item("pointe", "Ballet_PointeShoes", "SHOE", ads=True)
    p = it.main
    c = SATIN
    for sx in (1, -1):
        shoe = [(5, 200), (3.4, 208), (3.6, 216), (7, 223), (14, 226), (21, 223), (24.4, 215), (24.2, 207), (22.6, 200),
                (18, 203), (14, 204), (10, 203)]
        pts = [(sx * x, y) for (x, y) in shoe]
        p.part(smooth(pts, True, 0.45), c, fill=p.lin([(0, "#fff4f8", 1), (1, c, 1)]), details=[
            p.flat(ell(sx * 11, 209, 3.5, 2), "#ffffff", 0.55),
            p.stroke("M%s,221 Q%s,226 %s,221" % (f(sx * 8), f(sx * 14), f(sx * 20)), dark(c, 0.25), 1.6, 0.7)])
        # ribbons crossing up the ankle
        ys = (196, 184, 172, 160)
        d = ""
        for k, y in enumerate(ys):
            a = leg_in(y) - 0.5 if k % 2 == 0 else leg_out(y) + 0.5
            b = leg_out(y - 12) + 0.5 if k % 2 == 0 else leg_in(y - 12) - 0.5
            d += "M%s,%s L%s,%s " % (f(sx * a), f(y), f(sx * b), f(y - 12))
        p.add(p.stroke(d, line_of(PETAL), 3.4))
        p.add(p.stroke(d, PETAL, 2))
    return it


def wrap():
    it = Item("wrap", "Ballet_WrapCardigan", "JACKET", ads=True)
    p = it.main
    c = "#fff0f6"
    # a cropped wrap that crosses under the bust and ties at the side
    for sx in (1, -1):
        panel = [(sx * 9, -123, "c"), (sx * 22, -118), (sx * 33, -114), (sx * 31.5, -100), (sx * 29, -88),
                 (sx * 25, -76), (sx * 23, -68, "c"), (sx * -14, -68, "c"), (sx * 2, -92)]
        p.part(smooth(panel, True, 0.4), c, fill=p.lin([(0, "#ffffff", 1), (1, "#f6e4ee", 1)]), details=[
            kit.vstripes(p, dark(c, 0.5), 0.8, 2.8, 0.18),
            kit.fold(p, "M%s,-110 Q%s,-90 %s,-72" % (f(sx * 20), f(sx * 22), f(sx * 18)), c, 1.0, 0.35)])
    band = [(-23, -72, "c"), (23, -72, "c"), (23.5, -64, "c"), (-23.5, -64, "c")]
    p.part(smooth(band, True, 0.2), PETAL, shade=False, details=[kit.vstripes(p, dark(PETAL, 0.4), 0.8, 2.6, 0.3)])
    bow(p, 20, -67, 5, PETAL, tails=True)
    s = it.sleeves()
    s.part(pair(sleeve(-8, 3.0, cuff=0.6, puff=1.5)), c, fill=s.lin([(0, "#ffffff", 1), (1, "#f6e4ee", 1)]), details=[
        kit.vstripes(s, dark(c, 0.5), 0.8, 2.8, 0.18)])
    cuff = [(37.2, -15, "c"), (51, -15, "c"), (52, -6, "c"), (37, -5.5, "c")]
    s.part(pair(cuff), PETAL, shade=False)
    return it


def build():
    items = [leotard(), wrap(), tutu(), pointe()]
    return ItemSet("ballet", "Sugar Plum", "Sugar Plum", "Tiên kẹo mận", items)
