from svgkit import path, ell, circ, light, dark, mix, line_of, f, heart, rrect
from geo import smooth, sym, pair, side, sleeve, torso_x, leg_in, leg_out, mirror_pts
from items import Item, ItemSet
import kit
from body import bow
import hair as hairlib

NAVY = "#5a6aa8"
PINK = "#f59ab8"
CREAM = "#fffaf4"
CARD = "#f9c6d6"


def blouse():
    it = Item("blouse", "School_Blouse", "UPPER")
    p = it.main
    right = [(0, -100, "c"), (10, -121.5, "c"), (21, -116.5), (30.5, -112.5), (28.5, -100), (26.5, -88)] + \
        side(-78, -56, 2.2, 2) + [(26, -42), (29.5, -31, "c"), (15, -29), (0, -28.5)]
    p.part(sym(right), CREAM, details=[
        kit.fold(p, "M14,-60 Q16,-45 18,-31 M-14,-60 Q-16,-45 -18,-31", CREAM),
        kit.fold(p, "M0,-92 V-30", CREAM, 0.9, 0.2)])
    lapel = [(1, -97, "c"), (5, -110), (10, -122, "c"), (20, -118.5), (30.5, -113, "c"), (21, -104), (9, -99.5)]
    trim = p.stroke("M6,-104 Q13,-108 26,-112 M-6,-104 Q-13,-108 -26,-112", "#ffffff", 1.3, 0.9)
    p.part(pair(lapel), NAVY, details=[trim])
    # neckerchief
    tie = [(0, -100), (6, -95), (4.5, -80, "c"), (0, -84, "c"), (-4.5, -80, "c"), (-6, -95)]
    p.part(smooth(tie), PINK, shade=False)
    bow(p, 0, -99, 7, PINK, tails=False)
    s = it.sleeves()
    sl = [(23, -104), (27, -114), (37, -116), (45.5, -107), (47, -95), (46.5, -86, "c"), (30, -86, "c"), (27, -94)]
    s.part(pair(sl), CREAM, details=[
        s.stroke("M31,-108 Q36,-100 35,-92 M-31,-108 Q-36,-100 -35,-92", dark(CREAM, 0.25), 1.0, 0.5)])
    band = [(29.5, -91.5), (47, -91.5), (46.5, -85, "c"), (30, -85, "c")]
    s.part(pair(band, 0.3), NAVY, shade=False, details=[s.stroke("M31,-88.5 H46 M-31,-88.5 H-46", "#ffffff", 1.0, 0.9)])
    return it


def cardigan():
    it = Item("cardigan", "School_Cardigan", "JACKET", price=120)
    p = it.main
    panel = [(9, -123, "c"), (20, -118), (31.5, -113.5), (30, -100), (28.5, -88)] + side(-78, -56, 3.6, 2) + \
        [(28, -42), (31.5, -27, "c"), (5.5, -26, "c"), (5, -64), (6, -86, "c"), (6.5, -100)]
    rib = kit.vstripes(p, dark(CARD, 0.5), 0.8, 2.6, 0.22)
    hem = p.stroke("M6,-31 L31,-32 M-6,-31 L-31,-32", dark(CARD, 0.25), 6, 0.25)
    p.part(pair(panel), CARD, details=[kit.knit(p, dark(CARD, 0.35), 4.5, 0.25), hem,
                                       kit.fold(p, "M16,-80 Q18,-60 17,-40 M-16,-80 Q-18,-60 -17,-40", CARD)])
    for y in (-80, -64, -48, -34):
        kit.button(p, 8.5, y, 2.2, "#ffe6a3")
    # pocket with a heart
    p.part(rrect(14, -50, 12, 10, 3), CARD, shade=False)
    p.add('<path d="%s" fill="%s"/>' % (heart(20, -45.5, 2.3), PINK))
    s = it.sleeves()
    sl = sleeve(-3, 3.2, cuff=1.0, puff=1.5)
    s.part(pair(sl), CARD, details=[kit.knit(s, dark(CARD, 0.35), 4.5, 0.25),
                                    s.stroke("M41,-62 Q43,-50 41,-40 M-41,-62 Q-43,-50 -41,-40", dark(CARD, 0.3), 1.0, 0.4)])
    cuff = [(38, -12, "c"), (51, -12, "c"), (53, 0, "c"), (37, 1, "c")]
    s.part(pair(cuff), light(CARD, 0.15), shade=False, details=[kit.vstripes(s, dark(CARD, 0.5), 0.8, 2.4, 0.35)])
    return it


def skirt():
    it = Item("skirt", "School_Skirt", "LOWER")
    p = it.main
    right = [(0, -58), (21.5, -58, "c"), (25, -44), (33, -14), (41, 20, "c"),
             (35, 25, "c"), (29, 21.5, "c"), (23, 26, "c"), (17, 22, "c"), (11, 26, "c"), (5.5, 22, "c"), (0, 25.5, "c")]
    folds = kit.fold(p, "M5.5,22 L3.5,-50 M17,22 L12,-50 M29,21.5 L20,-52 M-5.5,22 L-3.5,-50 M-17,22 L-12,-50 M-29,21.5 L-20,-52", NAVY, 1.2, 0.5)
    shadow = p.stroke("M11,26 L7.5,-30 M23,26 L16,-30 M35,25 L26,-30 M-11,26 L-7.5,-30 M-23,26 L-16,-30 M-35,25 L-26,-30", "#ffffff", 1.0, 0.28)
    p.part(sym(right), NAVY, details=[kit.plaid(p, "#f59ab8", "#ffffff", 13, 0.4), folds, shadow])
    band = [(0, -59), (22, -59, "c"), (23.5, -51, "c"), (0, -50.5)]
    p.part(sym(band, 0.2), dark(NAVY, 0.1), shade=False)
    return it


def socks():
    it = Item("socks", "School_KneeSocks", "SOCK")
    p = it.main
    c = "#ffffff"
    pts = sock_outline(86)
    p.part(pair(pts), c, fill=p.lin([(0, "#ffffff", 1), (1, "#efe8f2", 1)]), details=[
        p.stroke("M4,96 Q13,98 24,96 M-4,96 Q-13,98 -24,96", PINK, 2.2, 0.9),
        p.stroke("M4,100.5 Q13,102.5 24,100.5 M-4,100.5 Q-13,102.5 -24,100.5", NAVY, 1.4, 0.8)])
    # frill on top
    fr = []
    for sx in (1, -1):
        x0, x1 = leg_in(86) - 2.5, leg_out(86) + 2.5
        segs = "M%s,86" % f(sx * x0)
        n = 5
        w = (x1 - x0) / n
        for k in range(n):
            a = x0 + w * k
            segs += " Q%s,%s %s,86" % (f(sx * (a + w / 2)), f(92.5), f(sx * (a + w)))
        segs += " L%s,82 L%s,82 Z" % (f(sx * x1), f(sx * x0))
        fr.append(segs)
    p.part(" ".join(fr), "#ffffff", shade=False, lw=1.0)
    return it


def sock_outline(top, off=1.4):
    ys = [top + (186 - top) * k / 5 for k in range(6)]
    outer = [(leg_out(y) + off, y) for y in ys]
    inner = [(leg_in(y) - off, y) for y in reversed(ys)]
    foot = [(23.5, 204), (23.8, 214), (19, 222.8), (14, 223.2), (8.5, 222.5), (3.8, 215), (4, 203)]
    outer[0] = outer[0] + ("c",)
    inner[-1] = inner[-1] + ("c",)
    return outer + foot + inner


def shoe_outline():
    """A low shoe round the foot; the caller closes the top opening."""
    return [(5.2, 200), (3.6, 207), (3.2, 215), (6, 222.5), (14, 225.5), (22, 223.5), (25, 215), (24.6, 207), (22.8, 200)]


def loafers():
    it = Item("loafers", "School_MaryJanes", "SHOE")
    p = it.main
    c = "#a5664a"
    sh = shoe_outline() + [(18, 201.5), (14, 202), (10, 201.5)]
    p.part(pair(sh), c, details=[
        p.flat(ell(11, 208, 4, 2.2) + ell(-11, 208, 4, 2.2), "#ffffff", 0.45),
        p.stroke("M3.5,219 Q14,228 24.5,219 M-3.5,219 Q-14,228 -24.5,219", dark(c, 0.5), 2.5, 0.8)])
    strap = "M6.5,196 Q13,198.5 22,195.5 M-6.5,196 Q-13,198.5 -22,195.5"
    p.add(p.stroke(strap, line_of(c), 4.4))
    p.add(p.stroke(strap, dark(c, 0.1), 2.8))
    kit.button(p, 20.5, 196.2, 1.8, "#ffd98a")
    kit.button(p, -20.5, 196.2, 1.8, "#ffd98a")
    return it


def hairband():
    it = Item("hairband", "School_BowHairband", "HEAD")
    p = it.main
    band = "M-50,-192 C-55,-226 -26,-240 0,-240 C26,-240 55,-226 50,-192"
    p.add(p.stroke(band, line_of(NAVY), 7.6))
    p.add(p.stroke(band, NAVY, 5))
    p.add(p.stroke("M-38,-224 C-24,-235 24,-235 38,-224", "#ffffff", 1.2, 0.5))
    bow(p, 28, -232, 14, PINK)
    return it


def bag():
    it = Item("bag", "School_Satchel", "PROP_LEFT", price=80)
    p = it.main
    c = "#c98a5e"
    handle = "M-54,30 C-56,14 -50,6 -46,6 C-42,6 -36,14 -38,30"
    p.add(p.stroke(handle, line_of(c), 5.2))
    p.add(p.stroke(handle, dark(c, 0.1), 3))
    p.part(rrect(-67, 26, 42, 36, 8), c, details=[p.stroke("M-66,48 H-26", dark(c, 0.2), 1.0, 0.5)])
    p.part(path([("M", (-67, 34)), ("C", (-67, 27), (-62, 26), (-58, 26)), ("L", (-34, 26)),
                 ("C", (-30, 26), (-25, 27), (-25, 34)), ("L", (-25, 44)), ("C", (-40, 48), (-52, 48), (-67, 44)), ("Z",)]),
           dark(c, 0.08), shade=False, details=[p.stroke("M-64,41 C-52,44.5 -40,44.5 -28,41", light(c, 0.4), 0.9, 0.9)])
    p.part(heart(-46, 45, 4.2), PINK, shade=False, details=[p.flat(ell(-47.5, 43.5, 1.2, 0.8), "#ffffff", 0.7)])
    return it


def braids():
    it = Item("braids", "School_Braids", "HAIR")
    hairlib.braids(it.main, it.back(), "#8c5a3c", tie=PINK)
    return it


def build():
    items = [hairband(), braids(), blouse(), cardigan(), skirt(), socks(), loafers(), bag()]
    return ItemSet("school", "School Uniform", "School Uniform", "Đồng phục học sinh", items)
