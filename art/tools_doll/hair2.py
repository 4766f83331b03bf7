"""Wardrobe hair styles (wigs that replace a doll's own hair)."""
from svgkit import path, mirror, ell, circ, light, dark, mix, line_of, f, rrect
from geo import smooth, sym, pair, mirror_pts
from hair import hair_part, shine, strands, crown_parted, braid
import kit


def flower5(p, x, y, r, c, centre="#ffe27a", rot=0):
    import math
    d = ""
    for k in range(5):
        a = math.radians(rot + k * 72 - 90)
        d += ell(x + math.cos(a) * r * 0.62, y + math.sin(a) * r * 0.62, r * 0.5, r * 0.5)
    p.part(d, c, shade=False, lw=0.9)
    p.part(circ(x, y, r * 0.32), centre, shade=False, lw=0.8)


def hibiscus(p, x, y, r, c):
    import math
    d = ""
    for k in range(5):
        a = math.radians(k * 72 - 90 + 18)
        cx, cy = x + math.cos(a) * r * 0.55, y + math.sin(a) * r * 0.55
        d += ell(cx, cy, r * 0.55, r * 0.55)
    p.part(d, c, shade=False, lw=1.0, details=[p.flat(circ(x, y, r * 0.45), dark(c, 0.25), 0.6)])
    p.add(p.stroke("M%s,%s L%s,%s" % (f(x), f(y), f(x + r * 0.35), f(y - r * 0.5)), "#fff2a0", 1.6))
    p.add(p.flat(circ(x + r * 0.4, y - r * 0.58, r * 0.12), "#ffd34d"))


def side_bangs(right_to_left=True):
    """Lower edge of a side-swept fringe, right temple to left temple."""
    return [(41, -184), (36, -180), (31, -179, "c"), (27, -188), (20, -185), (12, -181.5, "c"), (8, -192),
            (0, -188), (-8, -185, "c"), (-12, -194), (-24, -186), (-36, -176, "c"), (-41.5, -184)]


def beach(front, back, c, flower="#ff7a9a"):
    """Shoulder-length beach waves with a hibiscus."""
    tip = light(c, 0.35)
    crown = [(-53, -150), (-56, -196), (-36, -236), (0, -242), (36, -236), (56, -196), (53, -150),
             (58, -130), (52, -114), (58, -104, "c"), (46, -108), (44, -126), (45, -160)] + side_bangs() + \
        [(-45, -160), (-44, -126), (-46, -108), (-58, -104, "c"), (-52, -114), (-58, -130)]
    fill = front.lin([(0, light(c, 0.1), 1), (0.55, c, 1), (1, tip, 1)])
    front.part(smooth(crown), c, fill=fill, stroke=line_of(dark(c, 0.1)), shade_amt=0.16, details=[
        shine(front, c), strands(front, c, ["M2,-236 C-10,-222 -22,-205 -30,-186", "M20,-234 C14,-215 8,-200 4,-186",
                                            "M48,-150 C51,-130 47,-118 53,-108", "M-48,-150 C-51,-130 -47,-118 -53,-108"])])
    hibiscus(front, 44, -206, 10, flower)
    bk = [(0, -236), (40, -236), (60, -205), (60, -170), (64, -140), (60, -118), (66, -100, "c"), (50, -104),
          (40, -98, "c"), (26, -106), (0, -108)]
    back.part(sym(bk), c, fill=back.lin([(0, dark(c, 0.15), 1), (1, dark(light(c, 0.25), 0.05), 1)]),
              stroke=line_of(dark(c, 0.1)), shade_amt=0.16,
              details=[strands(back, c, ["M52,-170 C58,-140 56,-120 60,-104", "M-52,-170 C-58,-140 -56,-120 -60,-104"], op=0.35)])


def updo(front, back, c):
    """Princess style: a high bun, soft parted fringe and long ringlets."""
    # bun and long curls behind
    back.part(circ(0, -250, 19), c, fill=back.rad([(0, light(c, 0.2), 1), (1, dark(c, 0.12), 1)], 0.4, 0.35, 0.7),
              stroke=line_of(dark(c, 0.1)), details=[strands(back, c, ["M-12,-258 C-4,-268 8,-262 12,-252", "M-14,-246 C-6,-240 6,-242 14,-248"], op=0.45)])
    bk = [(0, -236), (40, -236), (60, -205), (60, -170), (66, -140), (60, -110), (68, -80), (60, -52, "c"),
          (48, -60), (40, -52, "c"), (30, -70), (0, -90)]
    hair_part(back, sym(bk), c, [strands(back, c, ["M54,-160 C62,-130 56,-100 62,-70", "M-54,-160 C-62,-130 -56,-100 -62,-70"], op=0.35)], back=True)
    crown_parted(front, c)
    # ringlets in front of the shoulders
    for sx in (1, -1):
        for k, (y, w) in enumerate([(-150, 7.5), (-136, 7), (-122, 6.5), (-108, 6)]):
            x = sx * (48 + k * 1.2)
            d = path([("M", (x - w, y - 6)), ("C", (x - w * 1.2, y + 4), (x + w * 1.2, y + 8), (x + w, y - 4)),
                      ("C", (x + w * 0.6, y - 10), (x - w * 0.6, y - 10), (x - w, y - 6)), ("Z",)])
            hair_part(front, d, c, [strands(front, c, ["M%s,%s q%s,6 %s,8" % (f(x - w * 0.6), f(y - 3), f(sx * 4), f(sx * 9))], 1.0, 0.4)])
    # a pearl pin in the fringe
    kit.pearl(front, 30, -214, 3.2)
    kit.pearl(front, 36, -208, 2.4)


def pony(front, back, c, tie="#b58cf0"):
    """High ponytail with a scrunchie; side-swept fringe."""
    tail = [(4, -244), (30, -262), (60, -258), (76, -236), (78, -200), (72, -168), (80, -140), (74, -112, "c"),
            (66, -130), (62, -160), (64, -196), (54, -228), (30, -238)]
    tip = light(c, 0.3)
    back.part(smooth(tail), c, fill=back.lin([(0, dark(c, 0.05), 1), (1, tip, 1)]), stroke=line_of(dark(c, 0.1)),
              details=[strands(back, c, ["M40,-250 C66,-246 72,-210 70,-170", "M50,-240 C64,-220 66,-190 72,-150"], op=0.4)])
    bk = [(0, -236), (40, -236), (58, -205), (55, -170), (50, -140), (44, -128), (0, -126)]
    hair_part(back, sym(bk), c, [], back=True)
    crown = [(-50, -150), (-56, -196), (-36, -238), (0, -243), (36, -238), (56, -196), (50, -150),
             (45, -140, "c"), (45, -160)] + side_bangs() + [(-45, -160), (-45, -140, "c")]
    front.part(smooth(crown), c, fill=front.lin([(0, light(c, 0.12), 1), (0.4, c, 1), (1, dark(c, 0.12), 1)]),
               stroke=line_of(dark(c, 0.1)), shade_amt=0.16,
               details=[shine(front, c), strands(front, c, ["M-40,-220 C-20,-238 10,-240 30,-236", "M-48,-190 C-30,-230 0,-238 20,-240", "M48,-200 C44,-226 30,-238 12,-242"])])
    # scrunchie where the tail starts, on top of the head
    d = ""
    for k in range(6):
        import math
        a = math.radians(k * 60)
        d += ell(20 + math.cos(a) * 6, -244 + math.sin(a) * 4, 5.5, 4.5)
    front.part(d, tie, shade=False, lw=1.0, details=[kit.dots(front, "#ffffff", 0.9, 4, 0.8)])


def bob(front, back, c, clip="#ffffff"):
    """Chin-length bob whose ends curl out, with a soft fringe."""
    bk = [(0, -236), (40, -236), (60, -205), (60, -160), (64, -140), (58, -124, "c"), (40, -128), (0, -130)]
    hair_part(back, sym(bk), c, [], back=True)
    outer = [(0, -243), (36, -239), (57, -212), (58, -176), (62, -150), (68, -134), (64, -124), (56, -122),
             (50, -128, "c"), (47, -140), (46, -156), (44, -172), (40, -188, "c"), (32, -184), (26, -190, "c"),
             (17, -184), (9, -191, "c"), (3, -186), (0, -190, "c")]
    hair_part(front, sym(outer), c, [shine(front, c, -222, 32, 6),
                                     strands(front, c, ["M52,-200 C56,-176 54,-156 60,-138", "M-52,-200 C-56,-176 -54,-156 -60,-138",
                                                        "M20,-238 C26,-220 28,-204 28,-192", "M-20,-238 C-26,-220 -28,-204 -28,-192",
                                                        "M54,-130 q5,3 10,-2", "M-54,-130 q-5,3 -10,-2",
                                                        "M44,-230 C52,-214 50,-196 50,-180", "M-44,-230 C-52,-214 -50,-196 -50,-180"])])
    # a pearly clip
    kit.pearl(front, -34, -206, 3)
    kit.pearl(front, -27, -210, 3)


def punk(front, back, c, streak="#7fd8f0"):
    """Choppy layered bob with a bright streak."""
    bk = [(0, -238), (44, -236), (62, -205), (64, -170), (70, -150, "c"), (58, -148), (62, -128, "c"), (48, -132),
          (44, -120, "c"), (0, -122)]
    hair_part(back, sym(bk), c, [], back=True)
    outer = [(-58, -150, "c"), (-54, -170), (-64, -186, "c"), (-54, -200), (-58, -228, "c"), (-36, -236), (-20, -256, "c"),
             (-4, -244), (8, -258, "c"), (22, -244), (42, -250, "c"), (50, -230), (64, -220, "c"), (58, -196), (66, -176, "c"),
             (56, -166), (60, -136, "c"), (48, -146), (46, -128, "c"), (44, -160), (40, -184, "c"), (32, -176, "c"),
             (28, -190), (16, -180, "c"), (10, -194), (-2, -182, "c"), (-8, -196), (-22, -184, "c"), (-28, -192),
             (-40, -178, "c"), (-44, -160), (-48, -130, "c")]
    sid = hair_part(front, smooth(outer), c, [
        shine(front, c, -224, 30, 6),
        front.stroke("M-30,-236 C-36,-216 -40,-200 -38,-182", streak, 6, 0.85),
        front.stroke("M-22,-240 C-26,-220 -28,-206 -26,-190", light(streak, 0.3), 3, 0.7),
        strands(front, c, ["M10,-250 C18,-230 22,-210 24,-192", "M48,-220 C52,-200 54,-180 52,-160"])])


def fairy(front, back, c, c2):
    """Very long flowing waves, fading from one colour into another, with little flowers."""
    fill_f = front.lin([(0, light(c, 0.1), 1), (0.6, c, 1), (1, c2, 1)])
    outer = [(-53, -140), (-58, -196), (-36, -239), (0, -243), (36, -239), (58, -196), (53, -140), (58, -110), (52, -80),
             (60, -52, "c"), (46, -62), (42, -90), (45, -126), (45, -160)] + side_bangs() + \
        [(-45, -160), (-45, -126), (-42, -90), (-46, -62), (-60, -52, "c"), (-52, -80), (-58, -110)]
    front.part(smooth(outer), c, fill=fill_f, stroke=line_of(dark(c, 0.1)), shade_amt=0.15, details=[
        shine(front, c), strands(front, c, ["M48,-150 C52,-120 46,-96 54,-64", "M-48,-150 C-52,-120 -46,-96 -54,-64",
                                            "M2,-236 C-10,-222 -22,-205 -30,-186", "M20,-234 C14,-215 8,-200 4,-186"])])
    bk = [(0, -238), (40, -238), (62, -205), (62, -160), (70, -120), (64, -80), (74, -40), (66, 0, "c"), (54, -14),
          (44, 2, "c"), (34, -20), (20, -10, "c"), (0, -30)]
    back.part(sym(bk), c, fill=back.lin([(0, dark(c, 0.12), 1), (0.5, dark(c, 0.04), 1), (1, dark(c2, 0.06), 1)]),
              stroke=line_of(dark(c, 0.1)), shade_amt=0.15,
              details=[strands(back, c, ["M54,-170 C64,-120 58,-80 64,-20", "M-54,-170 C-64,-120 -58,-80 -64,-20",
                                         "M40,-110 C46,-70 40,-40 46,-10", "M-40,-110 C-46,-70 -40,-40 -46,-10"], op=0.3)])
    for (x, y, r, col) in [(-50, -120, 4.5, "#ffd1e8"), (52, -100, 4, "#ffffff"), (-54, -80, 3.5, "#fff0a8")]:
        flower5(front, x, y, r, col)
