"""Blossom Festival: a kimono-style robe with an obi, a top bun with a flower pin, a folding fan and
wooden sandals."""
import math
from svgkit import circ, light, dark, line_of, f
from geo import smooth, sym, pair, side
from hair import hair_part, shine, strands, crown_parted
from items import Item, ItemSet
import kit
import hair2

BLUSH = "#f7b6cc"
INDIGO = "#8d9be0"
OBI = "#ffd66b"
WOOD = "#d9a77a"


def blossoms(p, c, gap=22, r=3.2):
    def fl(x, y, col):
        s = ""
        for k in range(5):
            a = math.radians(k * 72 - 90)
            s += '<circle cx="%s" cy="%s" r="%s" fill="%s"/>' % (f(x + math.cos(a) * r), f(y + math.sin(a) * r), f(r * 0.8), col)
        return s + '<circle cx="%s" cy="%s" r="%s" fill="%s"/>' % (f(x), f(y), f(r * 0.45), OBI)
    return kit.pattern(p, gap, gap, fl(gap * 0.25, gap * 0.3, "#ffffff") + fl(gap * 0.75, gap * 0.8, light(c, 0.5)))


def robe():
    it = Item("robe", "Blossom_Robe", "UPPER", conflicts=["LOWER"], price=220)
    p = it.main
    c = INDIGO
    right = [(0, -100), (10, -121, "c"), (22, -117), (32, -113), (30.5, -100), (29, -88)] + side(-78, -56, 3.4, 2) + \
        [(30, -30), (31, 40), (30, 120), (28, 182, "c"), (0, 186)]
    p.part(sym(right, 0.45), c, details=[blossoms(p, c),
                                        kit.fold(p, "M14,-30 C16,40 16,120 14,182 M-14,-30 C-16,40 -16,120 -14,182", c, 1.2, 0.4)])
    # the wrap: the left panel's edge runs from the right shoulder down to the left hip
    wrap = "M9,-121 C4,-104 -6,-84 -14,-60 L-16,186"
    p.add(p.stroke(wrap, line_of(c), 2.2))
    p.add(p.stroke("M-16,-40 L-17,184", dark(c, 0.3), 1.2, 0.5))
    # the white under-collar and the coloured collar band
    for sx in (1, -1):
        band = [(sx * 9, -123, "c"), (sx * 15, -121, "c"), (sx * 4, -96), (sx * -2, -90, "c"), (sx * -5, -96)]
        p.part(smooth(band, True, 0.3), BLUSH if sx > 0 else light(BLUSH, 0.15), shade=False, lw=1.1)
    p.add(p.stroke("M-9,-122 L0,-102 L9,-122", "#fffaf4", 2.2, 0.95))
    # obi with its cord
    obi = [(-21, -70, "c"), (21, -70, "c"), (23, -46, "c"), (0, -44), (-23, -46, "c")]
    p.part(smooth(obi, True, 0.3), OBI, details=[kit.vstripes(p, dark(OBI, 0.3), 0.8, 3.2, 0.3),
                                                 p.stroke("M-22,-58 Q0,-55 22,-58", BLUSH, 2.4, 0.95)])
    hair2.flower5(p, 8, -57, 4.2, "#ffffff", BLUSH)
    s = it.sleeves()
    # wide sleeves that hang from the arm like banners
    sl = [(23, -104), (28, -115), (38, -117), (48, -108), (56, -74), (58, -36, "c"), (40, -34, "c"), (33, -60), (27, -94)]
    s.part(pair(sl), c, details=[blossoms(s, c), s.stroke("M40,-38 H57 M-40,-38 H-57", BLUSH, 2.2, 0.9),
                                 kit.fold(s, "M44,-100 Q50,-70 50,-42 M-44,-100 Q-50,-70 -50,-42", c, 1.1, 0.4)])
    return it


def topbun():
    it = Item("topbun", "Blossom_TopBun", "HAIR")
    front, back = it.main, it.back()
    c = "#3d2a35"
    bk = [(0, -236), (40, -236), (58, -205), (55, -170), (50, -146), (44, -134), (0, -132)]
    hair_part(back, sym(bk), c, [], back=True)
    crown_parted(front, c)
    # the bun sits on top, drawn with the front so it shows over hats' backs
    bun = circ(0, -252, 17)
    hair_part(front, bun, c, [shine(front, c, -258, 12, 4),
                              strands(front, c, ["M-12,-258 C-4,-270 8,-264 12,-252", "M-14,-246 C-6,-238 6,-240 14,-248"])])
    # the pin: two sticks and a dangling blossom
    p = front
    p.add(p.stroke("M-26,-240 L24,-266", line_of(WOOD), 3.4))
    p.add(p.stroke("M-26,-240 L24,-266", WOOD, 2.0))
    hair2.flower5(p, 24, -240, 6.5, BLUSH, OBI)
    hair2.flower5(p, 32, -231, 4.2, "#ffffff", OBI)
    p.add(p.stroke("M30,-234 L33,-218", "#d9a83a", 1.0, 0.95))
    kit.pearl(p, 33, -216, 1.8)
    return it


def fan():
    it = Item("fan", "Blossom_Fan", "PROP_LEFT", ads=True)
    p = it.main
    gx, gy = -46, 14
    r = 30
    a0, a1 = math.radians(-160), math.radians(-20)
    n = 9
    pts = [(gx + math.cos(a0 + (a1 - a0) * k / n) * r, gy - 4 + math.sin(a0 + (a1 - a0) * k / n) * r) for k in range(n + 1)]
    inner = [(gx + math.cos(a0 + (a1 - a0) * k / n) * 9, gy - 4 + math.sin(a0 + (a1 - a0) * k / n) * 9) for k in range(n + 1)]
    d = "M%s,%s " % (f(inner[0][0]), f(inner[0][1]))
    for k in range(n + 1):
        d += "L%s,%s " % (f(pts[k][0]), f(pts[k][1]))
    for k in range(n, -1, -1):
        d += "L%s,%s " % (f(inner[k][0]), f(inner[k][1]))
    d += "Z"
    ribs = " ".join("M%s,%s L%s,%s" % (f(inner[k][0]), f(inner[k][1]), f(pts[k][0]), f(pts[k][1])) for k in range(1, n))
    p.part(d, "#fff2f6", fill=p.lin([(0, "#ffffff", 1), (1, light(BLUSH, 0.2), 1)]), details=[
        p.stroke(ribs, dark(BLUSH, 0.3), 1.0, 0.6),
        p.flat(circ(gx - 12, gy - 24, 4) + circ(gx + 10, gy - 26, 3) + circ(gx - 2, gy - 18, 2.4), BLUSH, 0.9)])
    for k in range(0, n + 1, 3):
        p.add(p.stroke("M%s,%s L%s,%s" % (f(gx), f(gy - 2), f(inner[k][0]), f(inner[k][1])), WOOD, 1.8))
    p.part(circ(gx, gy - 2, 2.6), WOOD, shade=False, lw=0.8)
    p.add(p.stroke("M%s,%s q-2,8 2,12" % (f(gx), f(gy)), BLUSH, 1.4))
    return it


def geta():
    it = Item("geta", "Blossom_Geta", "SHOE")
    p = it.main
    for sx in (1, -1):
        board = [(2.5, 218, "c"), (26, 218, "c"), (26, 224, "c"), (2.5, 224, "c")]
        teeth = [(5, 224, "c"), (10, 224, "c"), (10, 231, "c"), (5, 231, "c")]
        teeth2 = [(18.5, 224, "c"), (23.5, 224, "c"), (23.5, 231, "c"), (18.5, 231, "c")]
        for sh in (teeth, teeth2, board):
            pts = [(sx * x, y) + tuple(r) for (x, y, *r) in sh]
            p.part(smooth(pts, True, 0.2), WOOD, shade=False, lw=1.0)
        d = "M%s,216 Q%s,204 %s,202 M%s,216 Q%s,203 %s,201" % (f(sx * 13.5), f(sx * 9), f(sx * 5.5), f(sx * 13.5), f(sx * 18), f(sx * 21.5))
        p.add(p.stroke(d, line_of(BLUSH), 4.6))
        p.add(p.stroke(d, BLUSH, 3))
        p.part(circ(sx * 13.5, 214, 2), "#ffffff", shade=False, lw=0.7)
    return it


def build():
    items = [topbun(), robe(), fan(), geta()]
    return ItemSet("blossom", "Blossom Festival", "Blossom Festival", "Lễ hội hoa", items)
