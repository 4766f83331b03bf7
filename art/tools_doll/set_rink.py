"""Ice Rink: a long quilted puffer coat, fluffy earmuffs and white ice skates."""
from svgkit import ell, circ, light, dark, line_of, f
from geo import smooth, sym, pair, side, sleeve, leg_in, leg_out, boot_shell
from items import Item, ItemSet
import kit

LILAC = "#c3aef2"
ICE = "#bfe3f7"
PINK = "#ff9cc2"


def puffer():
    it = Item("puffer", "Rink_PufferCoat", "JACKET", conflicts=["LOWER"], price=240)
    p = it.main
    c = LILAC
    right = [(0, -104), (12, -124, "c"), (24, -119), (35, -115), (34, -100), (32, -88)] + side(-78, -56, 8, 2) + \
        [(34, -36), (38, 10), (42, 70, "c"), (22, 74), (0, 76)]
    quilts = "".join("M-60,%s Q0,%s 60,%s " % (f(y), f(y + 4), f(y)) for y in range(-86, 76, 20))
    p.part(sym(right, 0.5), c, details=[p.stroke(quilts, dark(c, 0.3), 1.4, 0.55),
                                        p.stroke(quilts.replace("Q0", "Q-2"), "#ffffff", 1.6, 0.25),
                                        p.stroke("M0,-104 V76", dark(c, 0.3), 1.4, 0.7)])
    p.add(p.stroke("M1.5,-100 V74", "#f2f0f8", 1.2, 0.9))
    # a high puffy collar
    col = [(-22, -118, "c"), (-14, -130), (0, -132), (14, -130), (22, -118, "c"), (12, -112), (0, -110), (-12, -112)]
    p.part(smooth(col, True, 0.45), light(c, 0.1), details=[p.stroke("M-16,-124 Q0,-128 16,-124", "#ffffff", 1.4, 0.5)])
    for sx in (1, -1):
        p.part(ell(sx * 26, 14, 6, 9), dark(c, 0.05), shade=False,
               details=[p.stroke("M%s,8 V20" % f(sx * 26), dark(c, 0.35), 1.0, 0.6)])
    p.part(circ(3, -40, 2.6), PINK, shade=False, lw=0.8)
    s = it.sleeves()
    s.part(pair(sleeve(-4, 5.5, cuff=1.0, puff=4)), c, details=[
        s.stroke("M30,-96 Q44,-94 52,-98 M32,-74 Q44,-72 54,-76 M34,-52 Q46,-50 56,-54 M36,-30 Q48,-28 56,-32 "
                 "M-30,-96 Q-44,-94 -52,-98 M-32,-74 Q-44,-72 -54,-76 M-34,-52 Q-46,-50 -56,-54 M-36,-30 Q-48,-28 -56,-32",
                 dark(c, 0.3), 1.3, 0.55)])
    cuff = [(37, -12, "c"), (53, -12, "c"), (54, 0, "c"), (36.5, 0.5, "c")]
    s.part(pair(cuff), light(c, 0.2), shade=False, details=[kit.vstripes(s, dark(c, 0.45), 0.8, 2.6, 0.35)])
    return it


def earmuffs():
    it = Item("earmuffs", "Rink_Earmuffs", "HEAD")
    p = it.main
    band = "M-50,-160 C-56,-214 -30,-250 0,-250 C30,-250 56,-214 50,-160"
    p.add(p.stroke(band, line_of(PINK), 6.4))
    p.add(p.stroke(band, PINK, 4.4))
    p.add(p.stroke("M-40,-222 C-28,-242 28,-242 40,-222", "#ffffff", 1.2, 0.55))
    for sx in (1, -1):
        d = ""
        import math
        for k in range(8):
            a = math.radians(k * 45)
            d += circ(sx * 51 + math.cos(a) * 8, -160 + math.sin(a) * 9.5, 6)
        d += ell(sx * 51, -160, 10, 12)
        p.part(d, "#ffffff", fill=p.rad([(0, "#ffffff", 1), (1, "#eadcf2", 1)], 0.4, 0.35, 0.7), shade=False, lw=1.0)
        p.part(ell(sx * 51, -160, 5, 6), light(PINK, 0.3), shade=False, lw=0.8)
    return it


def skates():
    it = Item("skates", "Rink_IceSkates", "SHOE", offset=15, ads=True)
    p = it.main
    c = "#fffaf6"
    for sx in (1, -1):
        pts = boot_shell(150, 198, 3, 3.4, sx)
        laces = " ".join("M%s,%s L%s,%s M%s,%s L%s,%s" % (f(sx * 9), f(y), f(sx * 19), f(y + 4), f(sx * 19), f(y), f(sx * 9), f(y + 4))
                         for y in (160, 170, 180, 190))
        p.part(smooth(pts, True, 0.45), c, fill=p.lin([(0, "#ffffff", 1), (1, "#efe6f4", 1)]), details=[
            p.stroke(laces, PINK, 1.3, 0.95),
            p.stroke("M%s,152 Q%s,156 %s,152" % (f(sx * (leg_in(152) - 3)), f(sx * 14), f(sx * (leg_out(152) + 3))), PINK, 2.4, 0.9)])
        # the blade on its stand
        for bx in (6, 21):
            p.part(ell(sx * bx, 226, 2.2, 3), "#d7d9e8", shade=False, lw=0.8)
        blade = [(0.5, 228, "c"), (28, 228, "c"), (30, 232), (26, 234.5, "c"), (2, 234.5, "c")]
        if sx < 0:
            blade = [(-x, y) + tuple(r) for (x, y, *r) in blade]
        p.part(smooth(blade, True, 0.3), "#dfe6f2", fill=p.lin([(0, "#ffffff", 1), (1, "#b9c4dc", 1)]), shade=False,
               lw=1.0)
    return it


def legwarmers():
    it = Item("legwarmers", "Rink_LegWarmers", "SOCK", price=70)
    p = it.main
    c = "#ffb3cf"
    ys = [104 + (168 - 104) * k / 4 for k in range(5)]
    for sx in (1, -1):
        # slouchy: a little wider than the leg, with soft rolls
        outer = [(leg_out(y) + 3.6 + 1.2 * (k % 2), y) for k, y in enumerate(ys)]
        inner = [(leg_in(y) - 3.2 - 1.0 * (k % 2), y) for k, y in reversed(list(enumerate(ys)))]
        pts = outer + inner
        pts[0] = pts[0] + ("c",)
        pts[len(outer) - 1] = pts[len(outer) - 1] + ("c",)
        pts[len(outer)] = pts[len(outer)] + ("c",)
        pts[-1] = pts[-1] + ("c",)
        if sx < 0:
            pts = [(-x, y) + tuple(r) for (x, y, *r) in pts]
        rolls = " ".join("M%s,%s Q%s,%s %s,%s" % (f(sx * (leg_in(y) - 3)), f(y), f(sx * 14), f(y + 3), f(sx * (leg_out(y) + 4)), f(y))
                         for y in (120, 136, 152))
        p.part(smooth(pts, True, 0.45), c, details=[kit.vstripes(p, dark(c, 0.45), 1.0, 3.2, 0.3),
                                                    p.stroke(rolls, dark(c, 0.3), 1.3, 0.5)])
    return it


def build():
    items = [earmuffs(), puffer(), legwarmers(), skates()]
    return ItemSet("rink", "Ice Rink", "Ice Rink", "Sân băng", items)
