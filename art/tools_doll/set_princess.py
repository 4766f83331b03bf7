from svgkit import path, ell, circ, light, dark, mix, line_of, f, heart, rrect, star
from geo import smooth, sym, pair, side, sleeve, torso_x, leg_in, leg_out, arm_in, arm_out
from items import Item, ItemSet
import kit
import hair2
from body import bow, HAND_R, THUMB_R
from svgkit import flipx
from set_school import shoe_outline

ROSE = "#f7a8c8"
LILAC = "#c9a8f0"
GOLD = "#f5c95a"


def tiara():
    it = Item("tiara", "Princess_Tiara", "HEAD", price=250)
    p = it.main
    right = [(0, -266, "c"), (5, -252), (11, -246, "c"), (17, -254, "c"), (22, -244), (30, -240, "c"), (33, -232),
             (32, -226, "c"), (16, -230), (0, -232)]
    p.part(sym(right, 0.4), GOLD, fill=p.lin([(0, "#fff1b8", 1), (0.5, GOLD, 1), (1, "#e2a53a", 1)]),
           details=[p.stroke("M-30,-231 Q0,-238 30,-231", "#fff6d0", 1.2, 0.9)])
    kit.gem(p, 0, -245, 6.5, "#ff6fa8")
    kit.gem(p, 17, -241, 3.6, "#8fd3ff")
    kit.gem(p, -17, -241, 3.6, "#8fd3ff")
    for x, y in [(0, -268), (17, -256), (-17, -256), (30, -242), (-30, -242)]:
        kit.pearl(p, x, y, 2.4)
    p.add(kit.sparkle(p, 10, -262, 3.5) + kit.sparkle(p, -26, -252, 2.5))
    return it


def updo():
    it = Item("updo", "Princess_Updo", "HAIR", price=200)
    hair2.updo(it.main, it.back(), "#f6cf72")
    return it


def gown():
    it = Item("gown", "Princess_Gown", "UPPER", conflicts=["LOWER"], ads=True)
    p = it.main
    # the skirt: back layer, front panel, ruffles
    skirt = [(0, -58), (20, -58, "c"), (34, -34), (52, 20), (70, 120), (90, 200), (96, 214, "c"), (80, 220), (60, 216),
             (40, 222), (20, 217), (0, 222)]
    p.part(sym(skirt, 0.45), ROSE, details=[
        kit.stars_pat(p, "#ffffff", 18, 2.4, 0.6),
        kit.fold(p, "M16,-40 C26,40 40,120 50,214 M-16,-40 C-26,40 -40,120 -50,214 M30,-10 C50,70 66,150 78,214 M-30,-10 C-50,70 -66,150 -78,214", ROSE, 1.3, 0.35)])
    panel = [(0, -56), (12, -56, "c"), (20, 0), (34, 100), (46, 206), (24, 212), (0, 208)]
    p.part(sym(panel, 0.45), light(LILAC, 0.35), details=[kit.stars_pat(p, "#ffffff", 16, 2.2, 0.75),
                                                          kit.fold(p, "M6,-40 C10,60 14,140 18,208 M-6,-40 C-10,60 -14,140 -18,208", LILAC, 1.1, 0.3)])
    # hem ruffle
    ruf = "M-96,212 " + " ".join("Q%s,%s %s,%s" % (f(-96 + 12 * k + 6), f(226 - (abs(-90 + 12 * k) < 40) * 4), f(-96 + 12 * (k + 1)), f(214 - (abs(-90 + 12 * (k + 1)) < 48) * 4))
                                  for k in range(16)) + " L80,206 Q0,214 -80,206 Z"
    p.part(ruf, "#ffffff", fill=p.lin([(0, "#ffffff", 1), (1, "#f3e6f7", 1)]), shade=False)
    # bodice
    bod = [(0, -98, "c"), (6, -103), (13, -104), (20, -101), (24, -94, "c")] + side(-80, -58, 1.6, 2) + [(0, -54)]
    p.part(sym(bod), ROSE, fill=p.lin([(0, light(ROSE, 0.25), 1), (1, dark(ROSE, 0.05), 1)]), details=[
        kit.fold(p, "M0,-92 V-56 M8,-92 L7,-58 M-8,-92 L-7,-58", ROSE, 1.0, 0.3)])
    p.add(kit.lace_edge(p, "M-24,-94 C-18,-103 -10,-105 0,-98 C10,-105 18,-103 24,-94", "#ffffff", 1.8))
    bow(p, 0, -58, 9, LILAC)
    kit.gem(p, 0, -96, 3.2, "#ff6fa8")
    s = it.sleeves()
    for sx in (1, -1):
        pts = [(23, -104), (26, -116), (38, -120), (50, -110), (51, -96), (44, -86, "c"), (33, -86, "c"), (27, -94)]
        if sx < 0:
            pts = [(-x, y) + tuple(r) for (x, y, *r) in pts]
        s.part(smooth(pts), light(ROSE, 0.2), details=[
            s.stroke("M%s,-114 Q%s,-100 %s,-88 M%s,-110 Q%s,-100 %s,-88" % (f(sx * 35), f(sx * 38), f(sx * 37), f(sx * 43), f(sx * 46), f(sx * 43)), dark(ROSE, 0.25), 1.0, 0.45)])
        s.add(kit.lace_edge(s, "M%s,-86.5 Q%s,-84.5 %s,-86.5" % (f(sx * 33), f(sx * 38.5), f(sx * 44)), "#ffffff", 1.6))
    return it


def cape():
    it = Item("cape", "Princess_RoyalCape", "JACKET", price=180)
    b = it.back()
    c = "#b08ee8"
    capeb = [(0, -120), (20, -118), (32, -110), (54, -40), (76, 80), (92, 196, "c"), (50, 206), (0, 210)]
    b.part(sym(capeb, 0.45), c, fill=b.lin([(0, light(c, 0.1), 1), (1, dark(c, 0.2), 1)]), details=[
        kit.stars_pat(b, GOLD, 20, 2.4, 0.7),
        kit.fold(b, "M40,-60 C56,40 66,120 74,200 M-40,-60 C-56,40 -66,120 -74,200", c, 1.3, 0.4)])
    b.add(b.stroke("M-92,196 Q0,214 92,196", GOLD, 3.2, 0.95))
    p = it.main
    # ermine collar around the shoulders
    col = [(0, -104, "c"), (10, -110), (20, -114), (28, -112), (29, -104), (22, -100), (10, -99)]
    ermine = [p.flat("".join(ell(x, y, 0.9, 1.8) for x, y in [(8, -104), (16, -108), (23, -106), (-8, -104), (-16, -108), (-23, -106)]), "#3a2d44", 0.8)]
    p.part(pair(col), "#ffffff", fill=p.lin([(0, "#ffffff", 1), (1, "#ece2f4", 1)]), details=ermine)
    p.add(p.stroke("M-8,-104 Q0,-100 8,-104", GOLD, 1.8))
    kit.gem(p, 0, -101, 4, "#ff6fa8")
    return it


def gloves():
    it = Item("gloves", "Princess_SatinGloves", "HAND")
    p = it.main
    c = "#fffafc"
    ys = [-56 + (3 + 56) * k / 4 for k in range(5)]
    # the long part lies under a held prop (78), the hand part over it, so a prop stays in the fist
    fa = it.att("forearm", 75 - 80)
    main = p
    p = fa
    for sx in (1, -1):
        pts = [(sx * (arm_out(y) + 1.4), y) for y in ys] + [(sx * (arm_in(y) - 1.4), y) for y in reversed(ys)]
        pts[0] = pts[0] + ("c",)
        pts[-1] = pts[-1] + ("c",)
        p.part(smooth(pts, True, 0.4), c, fill=p.lin([(0, "#ffffff", 1), (0.5, "#f6eefa", 1), (1, "#fbf4fb", 1)], 0, 0, 1, 0),
               details=[p.stroke("M%s,-40 Q%s,-20 %s,0" % (f(sx * 42), f(sx * 44), f(sx * 45)), "#ffffff", 2.4, 0.8)])
        bow(p, sx * 39, -56, 4.5, ROSE, tails=False)
    p = main
    for segs in (HAND_R, THUMB_R):
        for side_ in (segs, flipx(segs)):
            d = path(side_)
            p.part(d, c, fill=p.lin([(0, "#ffffff", 1), (1, "#efe4f3", 1)]), shade=False, lw=1.5)
    return it


def slippers():
    it = Item("slippers", "Princess_GlassSlippers", "SHOE")
    p = it.main
    c = "#bfe6ff"
    sh = shoe_outline() + [(18, 201.5), (14, 202), (10, 201.5)]
    p.part(pair(sh), c, opacity=0.92, fill=p.lin([(0, "#ffffff", 1), (0.5, c, 1), (1, "#9fc9f2", 1)]), details=[
        p.stroke("M8,206 Q10,214 16,218 M-8,206 Q-10,214 -16,218", "#ffffff", 2, 0.9),
        kit.sparkle(p, 20, 206, 3) + kit.sparkle(p, -20, 206, 3)])
    kit.gem(p, 13.5, 204, 3, "#ff9ec8")
    kit.gem(p, -13.5, 204, 3, "#ff9ec8")
    return it


def necklace():
    it = Item("necklace", "Princess_PearlNecklace", "PROP_CENTER")
    p = it.main
    import math
    for k in range(15):
        u = k / 14.0
        a = math.pi * (0.08 + 0.84 * u)
        x = -13 * math.cos(a)
        y = -117 + 13 * math.sin(a) * 1.0
        kit.pearl(p, x, y, 1.7)
    p.part(heart(0, -101, 4), "#ff6fa8", shade=False, details=[p.flat(ell(-1.5, -102.5, 1.2, 0.8), "#ffffff", 0.8)])
    return it


def scepter():
    it = Item("scepter", "Princess_Scepter", "PROP_RIGHT", price=120)
    p = it.main
    x = 46
    p.part(rrect(x - 2, -34, 4, 70, 2), GOLD, fill=p.lin([(0, "#fff1b8", 1), (0.5, GOLD, 1), (1, "#d99a30", 1)], 0, 0, 1, 0), shade=False)
    for y in (-30, 30):
        p.part(ell(x, y, 4, 2.4), GOLD, shade=False)
    crown = [(x - 9, -40, "c"), (x - 10, -52, "c"), (x - 5, -46), (x, -56, "c"), (x + 5, -46), (x + 10, -52, "c"), (x + 9, -40, "c")]
    p.part(smooth(crown, True, 0.3), GOLD, shade=False)
    p.part(heart(x, -62, 7), "#ff6fa8", details=[p.flat(ell(x - 3, -65, 2, 1.3), "#ffffff", 0.8)])
    p.add(kit.sparkle(p, x + 10, -70, 3.5) + kit.sparkle(p, x - 10, -58, 2.5))
    kit.pearl(p, x, 38, 2.8)
    return it


def build():
    items = [tiara(), updo(), gown(), cape(), gloves(), slippers(), necklace(), scepter()]
    return ItemSet("princess", "Princess Gala", "Princess Gala", "Dạ tiệc công chúa", items)
