"""Hair styles: each draws a front picture (crown, bangs, front locks) and a back picture (behind
the head and body). All fit the shared head: skull top at y -224, face opening for the eyes."""
from svgkit import Pic, path, mirror, both, flipx, ell, circ, light, dark, mix, line_of, f, LW, star, heart, rrect


def hair_fill(p, c, back=False):
    if back:
        return p.lin([(0, dark(c, 0.18), 1), (0.5, dark(c, 0.08), 1), (1, dark(c, 0.22), 1)])
    return p.lin([(0, light(c, 0.12), 1), (0.35, c, 1), (1, dark(c, 0.16), 1)])


def shine(p, c, y=-221, w=30, h=6, bump=0.0):
    """The glossy ring across the crown."""
    hl = light(c, 0.55)
    d = path([("M", (-w, y + 4)), ("C", (-w * 0.5, y - h), (w * 0.5, y - h), (w, y + 4)),
              ("C", (w * 0.55, y - h * 0.2 + bump), (-w * 0.55, y - h * 0.2 + bump), (-w, y + 4)), ("Z",)])
    g = p.lin([(0, hl, 0.0), (0.3, hl, 0.75), (0.7, hl, 0.75), (1, hl, 0.0)], 0, 0, 1, 0)
    return '<path d="%s" fill="%s"/>' % (d, g)


def strands(p, c, ds, w=1.1, op=0.45):
    return p.stroke(" ".join(ds), dark(c, 0.3), w, op)


def hair_part(p, d, c, details, back=False):
    p.part(d, c, fill=hair_fill(p, c, back), stroke=line_of(dark(c, 0.1)), shade=True, shade_amt=0.16,
           details=details)


# ---------------------------------------------------------------------------- styles
def waves(c, front=None, back=None):
    """Long soft waves with side-swept bangs."""
    front, back = front or Pic("hairf", 96), back or Pic("hairb", 96)
    outer = [("M", (-53, -140)), ("C", (-61, -192), (-44, -241), (0, -241)),
             ("C", (44, -241), (61, -192), (53, -140)),
             ("C", (57, -122), (50, -108), (57, -92)),
             ("C", (47, -96), (42, -112), (44.5, -128)),
             ("C", (46, -142), (45.5, -162), (41, -184)),
             ("C", (39, -181), (35, -179), (31, -179)),
             ("C", (30, -183), (28, -187), (26, -190)),
             ("C", (22, -186), (16, -182), (12, -181.5)),
             ("C", (11, -186), (10, -190), (8, -193)),
             ("C", (3, -189), (-3, -186), (-8, -185)),
             ("C", (-9, -189), (-10, -192), (-12, -194.5)),
             ("C", (-20, -190), (-29, -182), (-36, -176)),
             ("C", (-38, -179), (-40, -182), (-41.5, -184)),
             ("C", (-46, -163), (-46, -142), (-44.5, -128)),
             ("C", (-42, -112), (-47, -96), (-57, -92)),
             ("C", (-50, -108), (-57, -122), (-53, -140)), ("Z",)]
    det = [shine(front, c),
           strands(front, c, ["M2,-236 C-10,-222 -22,-205 -30,-186", "M20,-234 C14,-215 8,-200 4,-186",
                              "M38,-222 C40,-205 36,-192 31,-180", "M-36,-222 C-46,-200 -48,-170 -48,-140",
                              "M48,-150 C51,-130 47,-112 52,-98", "M-48,-150 C-51,-130 -47,-112 -52,-98"])]
    hair_part(front, path(outer), c, det)
    bk = [("M", (0, -236)), ("C", (40, -238), (60, -212), (58, -170)),
          ("C", (57, -140), (69, -120), (64, -95)),
          ("C", (60, -76), (71, -62), (64, -44)),
          ("C", (58, -30), (48, -34), (44, -40)),
          ("C", (40, -32), (30, -34), (28, -42)),
          ("C", (20, -44), (12, -54), (0, -60))]
    bdet = [strands(back, c, ["M50,-180 C56,-140 60,-100 56,-60", "M-50,-180 C-56,-140 -60,-100 -56,-60",
                              "M40,-120 C44,-90 40,-70 36,-48", "M-40,-120 C-44,-90 -40,-70 -36,-48"], op=0.35)]
    hair_part(back, mirror(bk), c, bdet, back=True)
    return front, back


def hime(c, front=None, back=None):
    """Straight hair, blunt bangs, long side locks."""
    front, back = front or Pic("hairf", 96), back or Pic("hairb", 96)
    outer = [("M", (0, -241)), ("C", (42, -241), (59, -200), (53, -160)),
             ("L", (53, -98)), ("C", (50, -95), (45, -95), (42, -98)),
             ("L", (42, -150)), ("C", (42, -165), (41, -178), (39, -187)),
             ("L", (39, -189)),
             ("C", (26, -186.5), (13, -186), (0, -186))]
    fringe = strands(front, c, ["M30,-186 L31,-200", "M18,-185 L18.5,-204", "M6,-184.5 L6,-200",
                                "M-30,-186 L-31,-200", "M-18,-185 L-18.5,-204", "M-6,-184.5 L-6,-200",
                                "M47,-150 L47,-102", "M-47,-150 L-47,-102",
                                "M40,-226 C50,-210 52,-190 50,-170", "M-40,-226 C-50,-210 -52,-190 -50,-170"])
    hair_part(front, mirror(outer), c, [shine(front, c, -220, 32, 6), fringe])
    bk = [("M", (0, -236)), ("C", (40, -238), (60, -210), (57, -170)),
          ("L", (59, -48)), ("C", (50, -44), (30, -43), (0, -43))]
    hair_part(back, mirror(bk), c, [strands(back, c, ["M48,-170 L50,-52", "M34,-120 L35,-48",
                                                      "M-48,-170 L-50,-52", "M-34,-120 L-35,-48"], op=0.35)],
              back=True)
    return front, back


def curls(c, front=None, back=None):
    """Big soft curls: a scalloped cloud all round the face."""
    front, back = front or Pic("hairf", 96), back or Pic("hairb", 96)
    # the outer cloud: bumps from the left cheek up over the head to the right cheek
    pts_r = [(0, -246), (16, -245), (31, -240), (44, -229), (54, -214), (60, -198), (62, -181),
             (61, -164), (57, -148), (52, -134)]
    segs = [("M", (0, -246))]
    for a, b in zip(pts_r, pts_r[1:]):
        mx, my = (a[0] + b[0]) / 2, (a[1] + b[1]) / 2
        nx, ny = (b[1] - a[1]), -(b[0] - a[0])
        k = 0.55
        segs.append(("Q", (mx + nx * k * 0.5, my + ny * k * 0.5), b))
    # face opening: cheek curl, temple, small curly fringe
    segs += [("C", (47, -134), (44.5, -140), (45, -150)),
             ("C", (46, -164), (44, -178), (40, -186)),
             ("Q", (38, -179), (31, -181)), ("Q", (28, -189), (21, -188)), ("Q", (16, -182), (10, -186)),
             ("Q", (5, -182), (0, -187))]
    d = mirror(segs)
    curl_marks = []
    for (x, y, r) in [(44, -228, 6), (55, -200, 6), (57, -170, 6), (25, -238, 6), (8, -242, 5),
                      (32, -190, 4), (14, -190, 4)]:
        for sx in (1, -1):
            curl_marks.append("M%s,%s a%s,%s 0 1,1 %s,%s" % (f(sx * x - r * 0.7), f(y), f(r * 0.7), f(r * 0.7), f(r * 1.0 * sx), f(r * 0.6)))
    hair_part(front, d, c, [shine(front, c, -225, 34, 7), strands(front, c, curl_marks, 1.2, 0.5)])
    bpts = [(0, -240), (30, -236), (52, -222), (66, -200), (72, -176), (73, -152), (70, -130), (62, -112),
            (48, -104), (30, -108), (12, -112), (0, -112)]
    bs = [("M", (0, -240))]
    for a, b in zip(bpts, bpts[1:]):
        mx, my = (a[0] + b[0]) / 2, (a[1] + b[1]) / 2
        nx, ny = (b[1] - a[1]), -(b[0] - a[0])
        bs.append(("Q", (mx + nx * 0.3, my + ny * 0.3), b))
    bmarks = []
    for (x, y, r) in [(64, -180, 6), (66, -145, 6), (55, -118, 5), (36, -112, 5)]:
        for sx in (1, -1):
            bmarks.append("M%s,%s a%s,%s 0 1,1 %s,%s" % (f(sx * x - r * 0.7), f(y), f(r * 0.7), f(r * 0.7), f(r * sx), f(r * 0.6)))
    hair_part(back, mirror(bs), c, [strands(back, c, bmarks, 1.2, 0.4)], back=True)
    return front, back


def tails(c, front=None, back=None, tie="#ff8fb1"):
    """Centre-parted bangs and two high twin tails."""
    front, back = front or Pic("hairf", 96), back or Pic("hairb", 96)
    outer = [("M", (0, -241)), ("C", (40, -241), (57, -205), (52, -160)),
             ("C", (51, -150), (48, -140), (46, -132)),
             ("C", (44, -140), (43.5, -152), (44, -162)),
             ("C", (44, -172), (42, -180), (39, -186)),
             ("C", (35, -181), (31, -178), (27, -177)),
             ("C", (26, -182), (23, -187), (19, -190)),
             ("C", (16, -186), (12, -182.5), (8, -182)),
             ("C", (7, -188), (4, -195), (0, -199))]
    det = [shine(front, c, -220, 32, 6),
           strands(front, c, ["M0,-240 L0,-201", "M8,-236 C18,-222 24,-206 25,-186", "M-8,-236 C-18,-222 -24,-206 -25,-186",
                              "M36,-226 C46,-208 48,-184 48,-150", "M-36,-226 C-46,-208 -48,-184 -48,-150"])]
    hair_part(front, mirror(outer), c, det)
    # hair ties on the front layer so they sit on top of the tails
    for sx in (1, -1):
        front.part(ell(sx * 50, -210, 6, 7), tie, shade=False,
                   details=[front.flat(ell(sx * 48.5, -212.5, 2.2, 1.6), "#ffffff", 0.6)])
    tail = [("M", (46, -216)), ("C", (62, -230), (86, -214), (82, -186)),
            ("C", (80, -166), (90, -148), (84, -126)),
            ("C", (79, -108), (88, -92), (80, -74)),
            ("C", (76, -64), (66, -62), (64, -72)),
            ("C", (70, -74), (72, -80), (70, -88)),
            ("C", (66, -100), (60, -110), (62, -128)),
            ("C", (64, -146), (56, -160), (57, -178)),
            ("C", (57, -190), (53, -200), (46, -206)), ("Z",)]
    hair_part(back, both(tail), c, [strands(back, c, ["M68,-204 C76,-176 68,-150 74,-118 C78,-100 74,-90 76,-80", "M-68,-204 C-76,-176 -68,-150 -74,-118 C-78,-100 -74,-90 -76,-80", "M60,-200 C66,-180 62,-160 66,-134", "M-60,-200 C-66,-180 -62,-160 -66,-134"], op=0.35)], back=True)
    bk = [("M", (0, -236)), ("C", (40, -238), (58, -210), (55, -170)),
          ("C", (54, -150), (52, -134), (46, -126)), ("C", (30, -124), (12, -126), (0, -126))]
    hair_part(back, mirror(bk), c, [], back=True)
    return front, back


def crown_parted(front, c, part_x=0):
    """Shared crown with centre-parted bangs (used by braids and pony styles)."""
    outer = [("M", (0, -241)), ("C", (40, -241), (57, -205), (52, -160)),
             ("C", (51, -150), (48, -140), (46, -132)),
             ("C", (44, -140), (43.5, -152), (44, -162)),
             ("C", (44, -172), (42, -180), (39, -186)),
             ("C", (35, -181), (31, -178), (27, -177)),
             ("C", (26, -182), (23, -187), (19, -190)),
             ("C", (16, -186), (12, -182.5), (8, -182)),
             ("C", (7, -188), (4, -195), (0, -199))]
    det = [shine(front, c, -220, 32, 6),
           strands(front, c, ["M0,-240 L0,-201", "M8,-236 C18,-222 24,-206 25,-186", "M-8,-236 C-18,-222 -24,-206 -25,-186",
                              "M36,-226 C46,-208 48,-184 48,-150", "M-36,-226 C-46,-208 -48,-184 -48,-150"])]
    hair_part(front, mirror(outer), c, det)


def braid(p, c, x0, y0, x1, y1, n, w0, w1):
    """A plaited braid from (x0,y0) to (x1,y1): n overlapping lobes, alternately tilted."""
    for k in range(n):
        u = k / (n - 1)
        x = x0 + (x1 - x0) * u
        y = y0 + (y1 - y0) * u
        w = w0 + (w1 - w0) * u
        h = (y1 - y0) / (n - 1) * 0.85
        tilt = 1 if k % 2 == 0 else -1
        d = path([("M", (x - w, y - h * 0.5 + tilt * 2)), ("C", (x - w * 0.6, y - h * 1.0), (x + w * 0.6, y - h * 0.9), (x + w, y - h * 0.5 - tilt * 2)),
                  ("C", (x + w * 1.1, y + h * 0.35), (x + w * 0.3, y + h * 0.75), (x, y + h * 0.7)),
                  ("C", (x - w * 0.3, y + h * 0.75), (x - w * 1.1, y + h * 0.35), (x - w, y - h * 0.5 + tilt * 2)), ("Z",)])
        hair_part(p, d, c, [strands(p, c, ["M%s,%s Q%s,%s %s,%s" % (f(x - w * 0.5), f(y - h * 0.4), f(x), f(y), f(x + w * 0.2), f(y + h * 0.5))], 1.0, 0.4)])


def braids(front, back, c, tie="#f59ab8"):
    bk = [("M", (0, -236)), ("C", (40, -238), (58, -210), (55, -170)),
          ("C", (54, -150), (52, -134), (46, -126)), ("C", (30, -124), (12, -126), (0, -126))]
    hair_part(back, mirror(bk), c, [], back=True)
    for sx in (1, -1):
        braid(front, c, sx * 47, -148, sx * 49, -78, 7, 8.5, 6.5)
        tuft = path([("M", (sx * 45, -76)), ("C", (sx * 41, -66), (sx * 44, -58), (sx * 49, -54)),
                     ("C", (sx * 54, -58), (sx * 57, -66), (sx * 53, -76)), ("Z",)])
        hair_part(front, tuft, c, [strands(front, c, ["M%s,-72 L%s,-58" % (f(sx * 49), f(sx * 49))], 1.0, 0.4)])
        front.part(rrect(sx * 49 - 5.5, -82, 11, 6, 2.5), tie, shade=False)
    crown_parted(front, c)
    # where the braids start, just behind the ears
    return front, back


STYLES = {"waves": waves, "hime": hime, "curls": curls, "tails": tails}
