"""Pop Idol: a sequin mini dress, a cropped satin bomber jacket and space buns."""
from svgkit import ell, circ, light, dark, line_of, f, star
from geo import smooth, sym, pair, side, sleeve, leg_in, leg_out, boot_shell
from hair import hair_part, shine, strands
from items import Item, ItemSet
import kit

HOT = "#ff8fc0"
LAV = "#c3aef2"
SILVER = "#e4e6f2"


def dress():
    it = Item("dress", "Idol_SequinDress", "UPPER", conflicts=["LOWER"], ads=True)
    p = it.main
    c = HOT
    right = [(0, -98), (8, -103), (16, -104), (22, -100), (24, -92)] + side(-80, -58, 1.6, 2) + \
        [(27, -42), (34, -14), (42, 22, "c"), (20, 26), (0, 27)]
    sequins = kit.pattern(p, 7, 7, '<circle cx="1.75" cy="1.75" r="1.5" fill="#ffffff" opacity="0.45"/>'
                                   '<circle cx="5.25" cy="5.25" r="1.5" fill="%s" opacity="0.5"/>' % dark(c, 0.2))
    p.part(sym(right, 0.45), c, fill=p.lin([(0, light(c, 0.25), 1), (0.5, c, 1), (1, dark(c, 0.12), 1)]), details=[
        sequins, kit.fold(p, "M10,-50 L18,24 M-10,-50 L-18,24 M24,-24 L32,22 M-24,-24 L-32,22", c, 1.2, 0.4),
        kit.sparkle(p, 14, -84, 4) + kit.sparkle(p, -18, -10, 3.4) + kit.sparkle(p, 26, 6, 3)])
    # halter straps round the neck
    for sx in (1, -1):
        d = "M%s,-100 C%s,-112 %s,-120 %s,-126" % (f(sx * 12), f(sx * 11), f(sx * 9), f(sx * 7))
        p.add(p.stroke(d, line_of(SILVER), 4.2))
        p.add(p.stroke(d, SILVER, 2.6))
    belt = [(-22, -60, "c"), (22, -60, "c"), (23, -53, "c"), (0, -52), (-23, -53, "c")]
    p.part(smooth(belt, True, 0.3), SILVER, shade=False)
    p.part(star(0, -56, 6.5, 2.8), "#fff1a0", shade=False, lw=0.9)
    return it


def bomber():
    it = Item("bomber", "Idol_Bomber", "JACKET", price=180)
    p = it.main
    c = LAV
    panel = [(8, -123, "c"), (22, -118), (34, -114), (32, -100), (30.5, -88)] + side(-78, -66, 5.5, 2) + \
        [(28, -58), (28.5, -50, "c"), (6, -50, "c"), (6, -80), (7, -100)]
    p.part(pair(panel), c, fill=p.lin([(0, light(c, 0.35), 1), (0.5, c, 1), (1, dark(c, 0.1), 1)]), details=[
        kit.hi(p, "M22,-108 Q26,-90 24,-70 M-22,-108 Q-26,-90 -24,-70", 0.6, 2.6),
        kit.fold(p, "M14,-96 Q16,-80 15,-62 M-14,-96 Q-16,-80 -15,-62", c, 1.1, 0.4)])
    for sx in (1, -1):
        hem = [(sx * 6, -57, "c"), (sx * 29, -58, "c"), (sx * 29.5, -48, "c"), (sx * 6, -48, "c")]
        p.part(smooth(hem, True, 0.2), HOT, shade=False, details=[kit.vstripes(p, dark(HOT, 0.4), 0.8, 2.6, 0.35)])
    collar = "M-9,-123 Q0,-114 9,-123 L13,-121 Q0,-106 -13,-121 Z"
    p.part(collar, HOT, shade=False, details=[kit.vstripes(p, dark(HOT, 0.4), 0.8, 2.6, 0.35)])
    p.add(p.stroke("M6.5,-120 V-50", SILVER, 1.6, 0.95))
    p.part(star(-18, -92, 7, 3), "#fff1a0", shade=False, lw=0.9)
    p.part(ell(18, -72, 2, 6), dark(c, 0.1), shade=False, lw=0.8)
    s = it.sleeves()
    s.part(pair(sleeve(-6, 4.2, cuff=0.6, puff=3)), c, fill=s.lin([(0, light(c, 0.35), 1), (1, c, 1)]), details=[
        kit.hi(s, "M38,-96 Q41,-70 42,-30 M-44,-96 Q-47,-70 -48,-30", 0.55, 2.2),
        s.stroke("M40,-60 L54,-62 M-40,-60 L-54,-62", HOT, 2.2, 0.9)])
    cuff = [(37.5, -14, "c"), (51.5, -14, "c"), (53, 0, "c"), (37, 0.5, "c")]
    s.part(pair(cuff), HOT, shade=False, details=[kit.vstripes(s, dark(HOT, 0.4), 0.8, 2.6, 0.35)])
    return it


def spacebuns():
    it = Item("spacebuns", "Idol_SpaceBuns", "HAIR", price=140)
    front, back = it.main, it.back()
    c = "#f0b8d8"
    bk = [(0, -236), (40, -236), (58, -205), (60, -170), (62, -140), (56, -118, "c"), (40, -126), (0, -128)]
    hair_part(back, sym(bk), c, [], back=True)
    for sx in (1, -1):
        bun = circ(sx * 40, -240, 16)
        hair_part(front, bun, c, [shine(front, c, -246, 9, 3),
                                  strands(front, c, ["M%s,-250 C%s,-256 %s,-250 %s,-236" % (f(sx * 30), f(sx * 40), f(sx * 52), f(sx * 50))])])
    outer = [(0, -243), (36, -239), (57, -212), (58, -176), (60, -150), (56, -128, "c"), (50, -134), (47, -150),
             (46, -160), (43, -176), (38, -186, "c"), (30, -180), (24, -188, "c"), (16, -180), (8, -188, "c"), (0, -182)]
    hair_part(front, sym(outer), c, [shine(front, c, -222, 32, 6),
                                     strands(front, c, ["M20,-238 C26,-220 28,-204 28,-190", "M-20,-238 C-26,-220 -28,-204 -28,-190",
                                                        "M48,-220 C54,-190 52,-160 54,-136", "M-48,-220 C-54,-190 -52,-160 -54,-136"])])
    for sx in (1, -1):
        front.part(star(sx * 28, -226, 5.5, 2.4), "#fff1a0", shade=False, lw=0.8)
    return it


def boots():
    it = Item("boots", "Idol_AnkleBoots", "SHOE")
    p = it.main
    c = "#fff4fa"
    for sx in (1, -1):
        pts = boot_shell(176, 200, 2, 3, sx)
        p.part(smooth(pts, True, 0.45), c, fill=p.lin([(0, "#ffffff", 1), (1, "#f1e4f4", 1)]), details=[
            p.flat(star(sx * 14, 196, 5, 2.2), HOT, 0.95),
            p.stroke("M%s,180 Q%s,183 %s,180" % (f(sx * (leg_in(180) - 2)), f(sx * 14), f(sx * (leg_out(180) + 2))), LAV, 2.2, 0.9)])
        heel = [(sx * 16, 222, "c"), (sx * 24, 221, "c"), (sx * 23, 231, "c"), (sx * 18, 231, "c")]
        p.part(smooth(heel, True, 0.2), LAV, shade=False, lw=1.0)
        sole = [(sx * 2.5, 219, "c"), (sx * 16, 222, "c"), (sx * 16, 226, "c"), (sx * 4, 224, "c")]
        p.part(smooth(sole, True, 0.3), LAV, shade=False, lw=1.0)
    return it


def build():
    items = [spacebuns(), dress(), bomber(), boots()]
    return ItemSet("idol", "Pop Idol", "Pop Idol", "Thần tượng nhạc pop", items)
