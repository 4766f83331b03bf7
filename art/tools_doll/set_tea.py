import math
from svgkit import path, ell, circ, light, dark, mix, line_of, f, heart, rrect, star, flipx
from geo import smooth, sym, pair, side, sleeve, torso_x, leg_in, leg_out, arm_in, arm_out
from items import Item, ItemSet
import kit
import hair2
from body import bow, HAND_R, THUMB_R
from set_school import shoe_outline, sock_outline

MINT = "#b9ead8"
ROSE = "#f8a9bf"
PEACH = "#ffd3b8"


def rose(p, x, y, r, c):
    p.part(circ(x, y, r), c, shade=False, lw=0.9, details=[
        p.stroke("M%s,%s a%s,%s 0 1,1 %s,%s" % (f(x - r * 0.5), f(y), f(r * 0.5), f(r * 0.5), f(r * 0.7), f(r * 0.3)), dark(c, 0.3), 0.9, 0.8),
        p.stroke("M%s,%s a%s,%s 0 1,0 %s,%s" % (f(x - r * 0.75), f(y + r * 0.2), f(r * 0.8), f(r * 0.8), f(r * 1.4), f(r * 0.1)), dark(c, 0.3), 0.9, 0.6)])


def leaf(p, x, y, s, ang, c="#8fcf8a"):
    a = math.radians(ang)
    dx, dy = math.cos(a) * s, math.sin(a) * s
    nx, ny = -dy * 0.45, dx * 0.45
    d = path([("M", (x, y)), ("Q", (x + dx * 0.5 + nx, y + dy * 0.5 + ny), (x + dx, y + dy)),
              ("Q", (x + dx * 0.5 - nx, y + dy * 0.5 - ny), (x, y)), ("Z",)])
    p.part(d, c, shade=False, lw=0.9)


def hat():
    it = Item("hat", "Tea_FlowerHat", "HEAD", price=160)
    p = it.main
    g = '<g transform="rotate(-12 30 -236)">'
    p.add(g)
    p.part(ell(30, -230, 30, 7), ROSE, shade=False)
    crown = [(14, -230, "c"), (15, -258, "c"), (30, -261), (45, -258, "c"), (46, -230, "c"), (30, -227)]
    p.part(smooth(crown, True, 0.3), ROSE, details=[kit.dots(p, "#ffffff", 1, 6, 0.5)])
    p.part(rrect(14.5, -240, 31, 7, 1), "#ffffff", shade=False, lw=1.0)
    p.add('</g>')
    rose(p, 12, -236, 6, "#ff8fb1")
    rose(p, 21, -241, 4.5, "#fff1f5")
    leaf(p, 6, -238, 8, 200)
    leaf(p, 10, -230, 7, 140)
    # a little veil of dotted net
    veil = "M6,-232 C12,-214 30,-206 54,-214 L56,-232 Z"
    p.add('<path d="%s" fill="#ffffff" opacity="0.25" stroke="#ffffff" stroke-width="0.8" stroke-opacity="0.7"/>' % veil)
    return it


def dress():
    it = Item("dress", "Tea_FloralDress", "UPPER", conflicts=["LOWER"], price=180)
    p = it.main
    right = [(0, -110), (9, -120.5, "c"), (21, -116), (31, -112.5), (28.5, -100), (26, -88)] + side(-78, -60, 2, 2) + \
        [(24, -50), (34, -20), (46, 40), (52, 78, "c"), (40, 82), (26, 80), (14, 83), (0, 81)]
    fl = kit.florals(p, "#ff9fb8", "#ffe27a", "#7fc98a", 18, 2.6)
    p.part(sym(right, 0.45), MINT, details=[fl,
                                            kit.fold(p, "M10,-40 C14,0 18,40 20,80 M-10,-40 C-14,0 -18,40 -20,80 M26,-30 C34,10 40,50 42,80 M-26,-30 C-34,10 -40,50 -42,80", MINT, 1.2, 0.35)])
    p.add(kit.lace_edge(p, "M-52,78 C-30,84 30,84 52,78", "#ffffff", 2))
    sash = [(0, -64), (21, -64, "c"), (22, -53, "c"), (0, -52)]
    p.part(sym(sash, 0.2), ROSE, shade=False)
    bow(p, 0, -58, 10, ROSE)
    col = [(1, -110, "c"), (9, -121, "c"), (20, -116), (18, -106), (8, -104)]
    p.part(pair(col), "#ffffff", fill=p.lin([(0, "#ffffff", 1), (1, "#f1e8f5", 1)]))
    for y in (-96, -84, -74):
        kit.button(p, 0, y, 1.8, "#ffffff")
    s = it.sleeves()
    sl = [(23, -104), (27, -115), (38, -118), (48.5, -108), (49, -94), (44, -86, "c"), (32, -86, "c"), (27, -94)]
    s.part(pair(sl), MINT, details=[kit.florals(s, "#ff9fb8", "#ffe27a", "#7fc98a", 18, 2.6)])
    for sx in (1, -1):
        s.add(kit.lace_edge(s, "M%s,-86.5 Q%s,-84.5 %s,-86.5" % (f(sx * 32), f(sx * 38), f(sx * 44.5)), "#ffffff", 1.6))
    return it


def gloves():
    it = Item("gloves", "Tea_LaceGloves", "HAND")
    p = it.main
    c = "#ffffff"
    for segs in (HAND_R, THUMB_R):
        for side_ in (segs, flipx(segs)):
            p.part(path(side_), c, fill=p.lin([(0, "#ffffff", 1), (1, "#f0e6f3", 1)]), shade=False, lw=1.4)
    for sx in (1, -1):
        band = [(sx * 39, -9, "c"), (sx * 50.5, -9, "c"), (sx * 51.5, 4, "c"), (sx * 38.6, 4.5, "c")]
        p.part(smooth(band, True, 0.2), c, fill=p.lin([(0, "#ffffff", 1), (1, "#f0e6f3", 1)]), shade=False,
               details=[kit.dots(p, "#e8d8ee", 0.8, 3.5, 0.9)])
        p.add(kit.lace_edge(p, "M%s,-9 L%s,-9" % (f(sx * 38.6), f(sx * 50.8)), "#ffffff", 1.8))
        p.add(kit.sparkle(p, sx * 46, 14, 2.4, "#ffd1e0"))
    return it


def socks():
    it = Item("socks", "Tea_FrillySocks", "SOCK")
    p = it.main
    pts = sock_outline(176)
    p.part(pair(pts), "#ffffff", fill=p.lin([(0, "#ffffff", 1), (1, "#efe7f3", 1)]))
    for sx in (1, -1):
        x0, x1 = leg_in(176) - 3, leg_out(176) + 3
        d = "M%s,176" % f(sx * x0)
        n = 5
        w = (x1 - x0) / n
        for k in range(n):
            a = x0 + w * k
            d += " Q%s,%s %s,176" % (f(sx * (a + w / 2)), f(183), f(sx * (a + w)))
        d += " L%s,171 Q%s,173 %s,171 Z" % (f(sx * x1), f(sx * (x0 + x1) / 2), f(sx * x0))
        p.part(d, "#ffffff", fill=p.lin([(0, "#ffffff", 1), (1, "#f4e6f0", 1)]), shade=False, lw=1.0,
               details=[kit.dots(p, ROSE, 0.8, 4, 0.6)])
    return it


def shoes():
    it = Item("shoes", "Tea_BowShoes", "SHOE")
    p = it.main
    c = "#ff9fbf"
    sh = shoe_outline() + [(18, 201.5), (14, 202), (10, 201.5)]
    p.part(pair(sh), c, details=[p.flat(ell(9, 210, 4, 2.4) + ell(-9, 210, 4, 2.4), "#ffffff", 0.55),
                                 p.stroke("M3.5,219 Q14,228 24.5,219 M-3.5,219 Q-14,228 -24.5,219", dark(c, 0.4), 2.5, 0.8)])
    bow(p, 14, 206, 5, "#ffffff", tails=False)
    bow(p, -14, 206, 5, "#ffffff", tails=False)
    return it


def teacup():
    it = Item("teacup", "Tea_Teacup", "PROP_RIGHT", ads=True)
    p = it.main
    x = 46
    p.part(ell(x, 14, 17, 4.5), "#ffffff", fill=p.lin([(0, "#ffffff", 1), (1, "#eadff0", 1)]), shade=False,
           details=[p.stroke("M%s,15 A14,3 0 0,0 %s,15" % (f(x - 14), f(x + 14)), ROSE, 1.2, 0.8)])
    p.add(p.stroke("M%s,-2 C%s,-6 %s,8 %s,6" % (f(x + 10), f(x + 18), f(x + 18), f(x + 9)), line_of("#ffffff"), 4))
    p.add(p.stroke("M%s,-2 C%s,-6 %s,8 %s,6" % (f(x + 10), f(x + 18), f(x + 18), f(x + 9)), "#ffffff", 2.4))
    cup = [(x - 12, -4, "c"), (x + 12, -4, "c"), (x + 9, 8), (x + 4, 12, "c"), (x - 4, 12, "c"), (x - 9, 8)]
    p.part(smooth(cup, True, 0.35), "#ffffff", fill=p.lin([(0, "#ffffff", 1), (1, "#eee3f2", 1)]),
           details=[p.flat(heart(x, 3, 3), ROSE, 0.9), p.stroke("M%s,0 H%s" % (f(x - 11), f(x + 11)), ROSE, 1, 0.6)])
    p.part(ell(x, -4, 12, 2.8), "#d9955f", shade=False, lw=1.2)
    p.add(p.stroke("M%s,-10 q-3,-4 0,-8 q3,-4 0,-8 M%s,-9 q-3,-4 0,-8" % (f(x - 2), f(x + 5)), "#ffffff", 1.5, 0.75))
    return it


def basket():
    it = Item("basket", "Tea_FlowerBasket", "PROP_LEFT", price=90)
    p = it.main
    x = -46
    c = "#e0b27a"
    handle = "M%s,30 C%s,4 %s,2 %s,4 C%s,2 %s,4 %s,30" % (f(x - 15), f(x - 15), f(x - 6), f(x), f(x + 6), f(x + 15), f(x + 15))
    p.add(p.stroke(handle, line_of(c), 4.6))
    p.add(p.stroke(handle, c, 3))
    # flowers peeking out
    for (fx, fy, r, col) in [(x - 9, 25, 5, "#ff9fbf"), (x + 1, 22, 5.5, "#ffffff"), (x + 10, 25, 4.5, "#fff0a0"), (x - 2, 28, 4, "#c9a8f0")]:
        hair2.flower5(p, fx, fy, r, col)
    leaf(p, x - 14, 29, 8, 200)
    leaf(p, x + 14, 29, 8, -20)
    body = [(x - 18, 29, "c"), (x + 18, 29, "c"), (x + 14, 52, "c"), (x - 14, 52, "c")]
    p.part(smooth(body, True, 0.2), c, details=[kit.hatch(p, dark(c, 0.35), 4, 0.5, 60), kit.hatch(p, dark(c, 0.35), 4, 0.5, -60)])
    p.part(rrect(x - 19, 27, 38, 5, 2.5), dark(c, 0.05), shade=False)
    bow(p, x + 12, 34, 4.5, ROSE, tails=True)
    return it


def bobhair():
    it = Item("bob", "Tea_CurlyBob", "HAIR")
    hair2.bob(it.main, it.back(), "#f2b38c")
    return it


def build():
    items = [hat(), bobhair(), dress(), gloves(), socks(), shoes(), teacup(), basket()]
    return ItemSet("tea", "Garden Tea Party", "Garden Tea Party", "Tiệc trà trong vườn", items)
