"""Art Club: denim overalls over a striped tee, a beret, canvas sneakers and a paint palette."""
from svgkit import ell, circ, light, dark, line_of, f, heart, rrect, star
from geo import smooth, sym, pair, side, leg_in, leg_out
from items import Item, ItemSet
import kit

DENIM = "#8fb0e0"
TEE = "#fff6ee"
BERRY = "#f58fae"
MUSTARD = "#f5c45e"


def overalls():
    it = Item("overalls", "ArtClub_Overalls", "UPPER", conflicts=["LOWER"], price=160)
    p = it.main
    # the tee underneath: body to the bib's top
    tee = [(0, -114), (11, -120, "c"), (23, -117), (32, -113), (30, -100), (28, -88)] + side(-78, -60, 3.2, 2) + [(0, -60)]
    p.part(sym(tee), TEE, details=[kit.stripes(p, BERRY, 3, 9, 0.55)])
    p.add(p.stroke("M-11,-120 Q0,-110 11,-120", dark(BERRY, 0.1), 2.6))
    # trousers, cropped above the ankle with a turned-up cuff
    ys = [-50 + (168 + 50) * k / 6 for k in range(7)]
    outer = [(max(torso_w(y), leg_out(y) + 4.5), y) for y in ys]
    inner = [(max(0.8, leg_in(y) - 1.5), y) for y in [168 - (168 - 12) * k / 5 for k in range(6)]]
    right = [(0, -62), (22, -62, "c"), (26, -46)] + outer[1:-1] + [(outer[-1][0], 168, "c"),
                                                                  (leg_in(168) - 1.5, 168, "c")] + inner[1:] + [(0, 14)]
    p.part(sym(right, 0.45), DENIM, details=[
        kit.hatch(p, dark(DENIM, 0.25), 3, 0.25, 70),
        p.stroke("M0,-40 V12", dark(DENIM, 0.35), 1.2, 0.6),
        p.stroke("M27,-10 C26,40 24,100 22,164 M-27,-10 C-26,40 -24,100 -22,164", MUSTARD, 0.9, 0.9),
        kit.fold(p, "M12,30 Q14,70 13,110 M-12,30 Q-14,70 -13,110 M8,130 q6,4 12,0 M-8,130 q-6,4 -12,0", DENIM, 1.1, 0.4)])
    for sx in (1, -1):
        cuff = [(sx * (leg_in(160) - 1.5), 158, "c"), (sx * (leg_out(160) + 5), 158, "c"),
                (sx * (leg_out(170) + 4.5), 170, "c"), (sx * (leg_in(170) - 1.5), 170, "c")]
        p.part(smooth(cuff, True, 0.2), light(DENIM, 0.2), shade=False,
               details=[p.stroke("M%s,164 H%s" % (f(sx * 4), f(sx * 26)), MUSTARD, 0.9, 0.9)])
    # bib with a pocket and a paint heart
    bib = [(0, -96), (15, -96, "c"), (17, -60), (21, -50, "c"), (0, -50)]
    p.part(sym(bib, 0.3), DENIM, details=[kit.hatch(p, dark(DENIM, 0.25), 3, 0.25, 70),
                                         p.stroke("M-13,-93 H13 M-15.5,-64 H15.5", MUSTARD, 0.9, 0.9)])
    p.part(rrect(-8, -88, 16, 14, 3), light(DENIM, 0.1), shade=False,
           details=[p.stroke("M-7,-84 H7", MUSTARD, 0.8, 0.9)])
    p.add(p.flat(heart(0, -79, 3.2), BERRY))
    # straps over the shoulders with brass buttons
    for sx in (1, -1):
        d = "M%s,-95 C%s,-104 %s,-112 %s,-116" % (f(sx * 12.5), f(sx * 14), f(sx * 17), f(sx * 19))
        p.add(p.stroke(d, line_of(DENIM), 6.4))
        p.add(p.stroke(d, DENIM, 4.6))
        kit.button(p, sx * 12.5, -94, 2.6, MUSTARD)
    p.add(p.flat(ell(14, 10, 4.5, 2.6) + circ(-18, 60, 2.4) + circ(20, 96, 1.8), BERRY, 0.8))
    p.add(p.flat(circ(-10, 4, 2.2) + ell(16, 120, 3, 1.8), MUSTARD, 0.85))
    s = it.sleeves()
    sl = [(23, -104), (27, -115), (38, -117), (48, -106), (50, -88, "c"), (31, -86, "c"), (27, -94)]
    s.part(pair(sl), TEE, details=[kit.stripes(s, BERRY, 3, 9, 0.55),
                                   s.stroke("M31,-90 H49 M-31,-90 H-49", dark(BERRY, 0.1), 2.2, 0.9)])
    return it


def torso_w(y):
    # the overalls' hips stay loose: never tighter than the hip line
    return 30.5 if y < -10 else 0


def beret():
    it = Item("beret", "ArtClub_Beret", "HEAD")
    p = it.main
    c = "#e96f8f"
    # a soft disc slouched over to the doll's left, on a narrow band round the crown
    disc = [(-52, -218, "c"), (-66, -230), (-58, -248), (-30, -260), (10, -262), (48, -254), (64, -238), (56, -224),
            (30, -220), (0, -219)]
    p.part(smooth(disc), c, details=[p.flat(ell(-18, -250, 18, 5), "#ffffff", 0.3),
                                     kit.fold(p, "M-44,-232 Q0,-244 50,-238", c, 1.1, 0.35)])
    band = [(-46, -222, "c"), (0, -226), (46, -222, "c"), (45, -214, "c"), (0, -217), (-45, -214, "c")]
    p.part(smooth(band, True, 0.4), dark(c, 0.12), shade=False)
    p.add(p.stroke("M6,-262 q1,-6 5,-8", line_of(c), 3.4))
    p.add(p.stroke("M6,-262 q1,-6 5,-8", c, 2))
    p.part(star(38, -240, 6, 2.6), MUSTARD, shade=False, lw=0.8)
    return it


def sneakers():
    it = Item("sneakers", "ArtClub_Sneakers", "SHOE", ads=True)
    p = it.main
    c = "#a6d8f2"
    for sx in (1, -1):
        pts = [(5.5, 196), (21.5, 196), (24, 206), (26, 214), (24, 223), (14, 226), (3.5, 223), (2.5, 214), (3.5, 205)]
        if sx < 0:
            pts = [(-x, y) for (x, y) in pts]
        p.part(smooth(pts, True, 0.45), c, details=[
            p.stroke("M%s,200 L%s,204 M%s,204 L%s,200 M%s,205 L%s,209 M%s,209 L%s,205"
                     % tuple(f(sx * v) for v in (9, 18, 9, 18, 9, 18, 9, 18)), "#ffffff", 1.3, 0.95),
            p.flat(ell(sx * 14, 218, 9, 4), "#ffffff", 0.95)])
        sole = [(2.2, 219, "c"), (26.5, 219, "c"), (25.5, 226), (14, 229.5), (2.8, 226)]
        if sx < 0:
            sole = [(-x, y) + tuple(r) for (x, y, *r) in sole]
        p.part(smooth(sole, True, 0.4), "#fff8f0", shade=False,
               details=[p.stroke("M%s,223.5 H%s" % (f(sx * 3), f(sx * 26)), BERRY, 1.2, 0.8)])
    return it


def palette():
    it = Item("palette", "ArtClub_PaintPalette", "PROP_LEFT")
    p = it.main
    x, y = -46, 14
    c = "#e8c08e"
    board = [(x - 22, y - 12), (x - 4, y - 20), (x + 16, y - 16), (x + 22, y - 2), (x + 14, y + 12), (x + 2, y + 10),
             (x - 6, y + 16), (x - 20, y + 12), (x - 26, y)]
    p.part(smooth(board), c, details=[p.flat(ell(x + 6, y + 2, 4, 3), "#ffffff", 0.0)])
    p.part(ell(x + 8, y + 3, 3.6, 3), light(c, 0.35), shade=False, lw=0.9)  # thumb hole
    for (dx, dy, col) in [(-16, -4, BERRY), (-8, -12, MUSTARD), (4, -12, "#8fd3a8"), (13, -6, "#8fb4ee"),
                          (-14, 6, "#c7a6f0")]:
        p.part(ell(x + dx, y + dy, 3.6, 3), col, shade=False, lw=0.8,
               details=[p.flat(ell(x + dx - 1, y + dy - 1, 1.2, 0.8), "#ffffff", 0.7)])
    # a brush across the palette
    p.add(p.stroke("M%s,%s L%s,%s" % (f(x - 4), f(y + 6), f(x + 22), f(y - 24)), line_of("#c98a5e"), 3.6))
    p.add(p.stroke("M%s,%s L%s,%s" % (f(x - 4), f(y + 6), f(x + 22), f(y - 24)), "#c98a5e", 2.2))
    p.part(ell(x + 23, y - 26, 2.2, 3.6), BERRY, shade=False, lw=0.8)
    return it


def build():
    items = [beret(), overalls(), sneakers(), palette()]
    return ItemSet("art_club", "Art Club", "Art Club", "Câu lạc bộ mỹ thuật", items)
