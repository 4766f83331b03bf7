"""Rainy Day: a glossy raincoat with its hood down, polka-dot rain boots, a rain hat and an umbrella."""
from svgkit import ell, circ, light, dark, line_of, f, path
from geo import smooth, sym, pair, side, sleeve, leg_in, leg_out
from items import Item, ItemSet
import kit

SUN = "#ffd66b"
MINT = "#9fe3c8"
PINK = "#ff9cc2"


def raincoat():
    it = Item("raincoat", "Rainy_Raincoat", "JACKET", conflicts=["LOWER"], price=200)
    p = it.main
    c = SUN
    right = [(0, -100), (10, -121, "c"), (22, -117), (33, -113.5), (31.5, -100), (30, -88)] + side(-78, -56, 5, 2) + \
        [(32, -36), (38, 20), (44, 66, "c"), (22, 70), (0, 72)]
    p.part(sym(right), c, fill=p.lin([(0, light(c, 0.3), 1), (0.5, c, 1), (1, dark(c, 0.12), 1)]), details=[
        kit.hi(p, "M-22,-90 C-26,-50 -28,0 -30,50", 0.5, 3.2),
        kit.fold(p, "M16,-50 C20,0 24,30 28,66 M-16,-50 C-20,0 -24,30 -28,66", c, 1.2, 0.4),
        p.stroke("M0,-100 V72", dark(c, 0.35), 1.3, 0.7)])
    for y in (-86, -62, -38, -14, 10):
        p.part(rrect_toggle(y), "#ffffff", shade=False, lw=0.9)
    for sx in (1, -1):
        p.part(path([("M", (sx * 18, 18)), ("L", (sx * 34, 18)), ("L", (sx * 35, 24)), ("L", (sx * 17, 24)), ("Z",)]),
               dark(c, 0.08), shade=False, lw=1.0)
    # the hood lies down behind the neck, its rim shows round the collar
    hood = [(-24, -116, "c"), (-20, -128), (0, -134), (20, -128), (24, -116, "c"), (12, -120), (0, -121), (-12, -120)]
    p.part(smooth(hood, True, 0.45), dark(c, 0.06), details=[p.stroke("M-18,-124 Q0,-130 18,-124", MINT, 1.6, 0.9)])
    s = it.sleeves()
    s.part(pair(sleeve(-4, 3.8, cuff=1.0, puff=2)), c, details=[
        kit.hi(s, "M36,-90 Q38,-60 40,-30 M-46,-90 Q-48,-60 -50,-30", 0.45, 2.2)])
    cuff = [(37.5, -10, "c"), (52, -10, "c"), (53, 0, "c"), (37, 0.5, "c")]
    s.part(pair(cuff), MINT, shade=False)
    return it


def rrect_toggle(y):
    return path([("M", (-5, y)), ("L", (5, y)), ("Q", (7, y + 2), (5, y + 4)), ("L", (-5, y + 4)),
                 ("Q", (-7, y + 2), (-5, y)), ("Z",)])


def boots():
    it = Item("boots", "Rainy_RainBoots", "SHOE", offset=15)
    p = it.main
    c = MINT
    ys = [124 + (200 - 124) * k / 4 for k in range(5)]
    for sx in (1, -1):
        outer = [(leg_out(y) + 4.5, y) for y in ys]
        inner = [(leg_in(y) - 4, y) for y in reversed(ys)]
        foot = [(26.5, 212), (25, 224), (14, 229), (2.5, 225), (1.2, 212), (1.8, 204)]
        pts = outer + foot + inner
        pts[0] = pts[0] + ("c",)
        pts[-1] = pts[-1] + ("c",)
        if sx < 0:
            pts = [(-x, y) + tuple(r) for (x, y, *r) in pts]
        p.part(smooth(pts, True, 0.45), c, fill=p.lin([(0, light(c, 0.3), 1), (0.6, c, 1), (1, dark(c, 0.15), 1)]), details=[
            kit.dots(p, "#ffffff", 2.0, 11, 0.85),
            p.stroke("M%s,222 Q%s,231 %s,222" % (f(sx * 2), f(sx * 14), f(sx * 26)), dark(c, 0.45), 4, 0.8),
            kit.hi(p, "M%s,132 Q%s,170 %s,206" % (f(sx * 9), f(sx * 9), f(sx * 8)), 0.6, 2.2)])
        rim = [(sx * (leg_in(124) - 4.5), 120, "c"), (sx * (leg_out(124) + 5), 120, "c"),
               (sx * (leg_out(130) + 4.8), 130, "c"), (sx * (leg_in(130) - 4.2), 130, "c")]
        p.part(smooth(rim, True, 0.2), PINK, shade=False)
    return it


def rainhat():
    it = Item("rainhat", "Rainy_RainHat", "HEAD")
    p = it.main
    c = SUN
    brim = [(-62, -206, "c"), (-48, -222), (0, -226), (48, -222), (62, -206, "c"), (66, -196), (44, -200), (0, -204),
            (-44, -200), (-66, -196)]
    crown = [(-40, -216, "c"), (-40, -238), (-26, -256), (0, -260), (26, -256), (40, -238), (40, -216, "c"), (0, -212)]
    p.part(smooth(crown), c, fill=p.lin([(0, light(c, 0.3), 1), (1, c, 1)]), details=[
        p.stroke("M0,-260 V-214 M-26,-254 Q-32,-236 -34,-216 M26,-254 Q32,-236 34,-216", dark(c, 0.3), 1.1, 0.5),
        kit.hi(p, "M-30,-240 Q-20,-254 -4,-256", 0.6, 2.6)])
    p.part(smooth(brim, True, 0.4), dark(c, 0.04), details=[p.stroke("M-56,-204 Q0,-214 56,-204", dark(c, 0.3), 1.1, 0.5)])
    p.part(circ(0, -261, 3), MINT, shade=False, lw=0.8)
    return it


def umbrella():
    it = Item("umbrella", "Rainy_Umbrella", "PROP_RIGHT", ads=True)
    p = it.main
    gx, gy = 46, 14
    top = (62, -104)
    # shaft from the fist up to the canopy; the hook curls under the fist
    p.add(p.stroke("M%s,%s L%s,%s" % (f(gx - 1), f(gy + 12), f(top[0]), f(top[1] + 40)), line_of("#b9b2c8"), 3.4))
    p.add(p.stroke("M%s,%s L%s,%s" % (f(gx - 1), f(gy + 12), f(top[0]), f(top[1] + 40)), "#e6e2ee", 2))
    hook = "M%s,%s q1,10 -6,10 q-5,0 -5,-5" % (f(gx - 1), f(gy + 12))
    p.add(p.stroke(hook, line_of(PINK), 4.4))
    p.add(p.stroke(hook, PINK, 2.8))
    cx, cy = top[0], top[1] + 40
    r = 44
    # canopy: a dome with scalloped rim, panels in two colours
    rim_y = cy
    d = "M%s,%s A%s,%s 0 0,1 %s,%s " % (f(cx - r), f(rim_y), f(r), f(r * 0.8), f(cx + r), f(rim_y))
    n = 6
    w = 2.0 * r / n
    for k in range(n):
        x1 = cx + r - w * (k + 1)
        d += "Q%s,%s %s,%s " % (f(cx + r - w * (k + 0.5)), f(rim_y - 7), f(x1), f(rim_y))
    d += "Z"
    panels = "".join('<path d="M%s,%s L%s,%s L%s,%s Z" fill="%s" opacity="0.9"/>' % (
        f(cx), f(rim_y - r * 0.8), f(cx - r + w * k), f(rim_y + 2), f(cx - r + w * (k + 1)), f(rim_y + 2), "#ffffff")
        for k in range(0, n, 2))
    p.part(d, PINK, details=[panels, p.stroke(" ".join("M%s,%s L%s,%s" % (f(cx), f(rim_y - r * 0.8), f(cx - r + w * k), f(rim_y))
                                                        for k in range(1, n)), dark(PINK, 0.3), 1.0, 0.5)])
    p.part(circ(cx, rim_y - r * 0.8 - 3, 2.6), SUN, shade=False, lw=0.8)
    return it


def build():
    items = [rainhat(), raincoat(), boots(), umbrella()]
    return ItemSet("rainy", "Rainy Day", "Rainy Day", "Ngày mưa", items)
