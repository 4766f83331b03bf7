"""The doll body shared by every doll (design units, y down, origin at the doll root), and the
per-doll pictures: body, arms, fingers, face, default hair and base outfit."""
from svgkit import (Pic, path, mirror, both, ell, circ, flipx, light, dark, mix, line_of, LW, f,
                    heart, star)

# ---------------------------------------------------------------------------- shared geometry
# right half of the body silhouette: neck, shoulder, side, hip, leg outer, ankle, leg inner
SILHOUETTE = [
    ("M", (0, -140)), ("L", (8, -140)), ("L", (8.5, -119)),
    ("C", (12, -114.5), (22, -113.5), (29, -110.5)),
    ("C", (35, -108), (36.5, -101), (34.5, -95)),
    ("C", (31, -87), (25.5, -84.5), (23.5, -78)),
    ("C", (20.5, -70), (19.5, -63), (19.5, -56)),
    ("C", (19.5, -46), (29.5, -40), (29.5, -24)),
    ("C", (29.5, -4), (27.5, 30), (23.5, 70)),
    ("C", (22, 86), (22.5, 98), (23, 112)),
    ("C", (23.5, 136), (18.5, 166), (17, 190)),
    ("L", (8.5, 190)),
    ("C", (7, 168), (4.5, 140), (4.8, 112)),
    ("C", (5, 96), (3.8, 82), (3.2, 62)),
    ("C", (2.8, 32), (2.2, 8), (0, 3)),
]
HEAD = [("M", (0, -224)), ("C", (26, -224), (45.5, -207), (45.5, -175)),
        ("C", (45.5, -155), (38.5, -141), (26.5, -133.5)),
        ("C", (17.5, -128.5), (8.5, -127.5), (0, -127.5))]
EAR = ell(44.5, -163, 5.5, 8)
ARM_R = [("M", (25.5, -108)), ("C", (32, -113), (40, -108.5), (41.5, -99)),
         ("C", (43.5, -86), (43.5, -70), (44, -52)),
         ("C", (45.5, -34), (48.5, -16), (49.5, 3)),
         ("L", (40, 3.5)),
         ("C", (38.5, -14), (35.5, -32), (34, -50)),
         ("C", (32.5, -66), (29.5, -80), (26, -92)), ("Z",)]
HAND_R = [("M", (40.5, 1)), ("C", (39, 8), (38.5, 15), (39.5, 20)),
          ("C", (40.5, 25.5), (43.5, 28), (46.5, 28)),
          ("C", (50, 28), (52.5, 25), (52.5, 19.5)),
          ("C", (52.5, 12), (51, 6), (48.5, 1)), ("Z",)]
THUMB_R = [("M", (41, 6)), ("C", (37, 8), (36, 13), (37.5, 17)),
           ("C", (38.5, 19.5), (41.5, 19), (42, 15.5)), ("Z",)]
FOOT_R = [("M", (8.5, 187)), ("C", (8, 197), (5, 204), (5, 211)),
          ("C", (5, 218.5), (10, 221.5), (15, 221.5)),
          ("C", (20.5, 221.5), (22.5, 217.5), (21.5, 211)),
          ("C", (20.5, 204), (17, 196), (16.5, 187)), ("Z",)]
GRIP_R = (46, 14)      # where the right hand (screen right) holds a prop
EYE_R = (19.5, -166)   # right eye centre
MOUTH = (0, -139)


def eye_white(cx=19.5, cy=-166):
    dx, dy = cx - 19.5, cy + 166
    pts = [("M", (9.5, -165)), ("C", (9.5, -174), (14, -178), (19.5, -178)),
           ("C", (25.5, -178), (29.5, -173), (29.5, -166)),
           ("C", (29.5, -158), (25, -154), (19.5, -154)),
           ("C", (13.5, -154), (9.5, -158), (9.5, -165)), ("Z",)]
    return [tuple([s[0]] + [(p[0] + dx, p[1] + dy) for p in s[1:]]) for s in pts]


EYE_WHITE = eye_white()
# upper lid band with a small flick at the outer corner (right eye)
LID = [("M", (8, -163.5)), ("C", (8.5, -176), (14.5, -181.5), (20, -181.5)),
       ("C", (26, -181.5), (30.5, -177.5), (32, -172)), ("L", (35.5, -175.5)),
       ("C", (35, -171), (33, -168.5), (30.5, -167)),
       ("C", (29.5, -174), (25.5, -177.8), (20, -177.8)),
       ("C", (14.5, -177.8), (10.5, -173.5), (10, -164)), ("Z",)]
LIPS = [("M", (-6.8, -139.6)), ("C", (-4.6, -141.8), (-2, -142.4), (0, -141)),
        ("C", (2, -142.4), (4.6, -141.8), (6.8, -139.6)),
        ("C", (4.8, -135.4), (2.2, -134), (0, -134)),
        ("C", (-2.2, -134), (-4.8, -135.4), (-6.8, -139.6)), ("Z",)]
MOUTH_LINE = "M-6.8,-139.6 C-3,-137.9 3,-137.9 6.8,-139.6"


def skin_line(skin):
    return mix(dark(skin, 0.32), "#7a3b34", 0.42)


# ---------------------------------------------------------------------------- the dolls
DOLLS = [
    dict(id="doll01", name="Mia", vi="Mia",
         skin="#ffe6d8", hair="#f3c775", hair_dark="#c98f3f", eyes="#4f9fe0", brow="#b98446",
         lips="#f1949c", blush="#ff9aa8", base="#f8bbd3", base2="#ffffff",
         hair_style="waves", brow_style="arch", freckles=False,
         bio="Sunny and kind, loves baking and picnics.", bio_vi="Vui vẻ và tốt bụng, mê làm bánh và đi dã ngoại."),
    dict(id="doll02", name="Linh", vi="Linh",
         skin="#f6cdae", hair="#3a2d3e", hair_dark="#20172a", eyes="#7a4e36", brow="#3a2a30",
         lips="#e9878f", blush="#ff8f9a", base="#a9e3cf", base2="#ffffff",
         hair_style="hime", brow_style="soft", freckles=False,
         bio="Calm and clever, draws in her sketchbook every day.", bio_vi="Điềm tĩnh và thông minh, ngày nào cũng vẽ vào sổ phác thảo."),
    dict(id="doll03", name="Zara", vi="Zara",
         skin="#a8704f", hair="#3f2822", hair_dark="#24140f", eyes="#c98a35", brow="#2a1712",
         lips="#c8646c", blush="#e0607a", base="#cdb6f2", base2="#ffffff",
         hair_style="curls", brow_style="bold", freckles=False,
         bio="Loud laugh, big dreams, dances whenever music plays.", bio_vi="Cười thật giòn, mơ thật lớn, cứ nghe nhạc là nhảy."),
    dict(id="doll04", name="Rosa", vi="Rosa",
         skin="#dda67f", hair="#b9572f", hair_dark="#7f3219", eyes="#56a865", brow="#7f3a22",
         lips="#dd7f7f", blush="#f27a7a", base="#fbe39c", base2="#ffffff",
         hair_style="tails", brow_style="straight", freckles=True,
         bio="Adventurous and curious, never without her camera.", bio_vi="Ưa phiêu lưu và tò mò, lúc nào cũng mang theo máy ảnh."),
]


def body_pic(d):
    p = Pic(d["id"] + "/body", 96)
    skin, ln = d["skin"], skin_line(d["skin"])
    sk_hi, sk_lo = light(skin, 0.25), mix(skin, "#d9775f", 0.14)

    def skinpart(dd, details=None, shade=0.13):
        return p.part(dd, skin, fill=p.lin([(0, sk_hi, 1), (0.6, skin, 1), (1, sk_lo, 1)]),
                      stroke=ln, shade=True, shade_amt=shade, details=details)

    # ears sit behind the head
    p.part(EAR + " " + ell(-44.5, -163, 5.5, 8), skin, stroke=ln, shade=False,
           details=[p.flat(ell(45.5, -163, 2.2, 4.2) + ell(-45.5, -163, 2.2, 4.2), sk_lo, 0.8)])
    # torso and legs: soft knee blush, a neck shadow under the chin, belly button
    knees = p.rad([(0, d["blush"], 0.35), (1, d["blush"], 0)])
    body_details = [
        '<path d="%s" fill="%s"/>' % (ell(13, 100, 8, 6) + ell(-13, 100, 8, 6), knees),
        p.flat(ell(0, -128, 14, 9), sk_lo, 0.75),
        p.stroke("M-10,-108 Q-5,-106 -2,-108 M10,-108 Q5,-106 2,-108", ln, 1.0, 0.35),
        p.stroke("M0,-52 q0.8,2 0,3.2", ln, 1.0, 0.5),
        p.stroke("M4.5,62 Q3,80 5.5,100 M-4.5,62 Q-3,80 -5.5,100", sk_lo, 1.2, 0.0),
    ]
    skinpart(mirror(SILHOUETTE), body_details, shade=0.16)
    # feet with a hint of toes
    toes = p.stroke("M9.5,217 q1.4,1.6 2.6,0 M13,218.5 q1.4,1.6 2.6,0 M16.6,218 q1.2,1.4 2.4,0 "
                    "M-9.5,217 q-1.4,1.6 -2.6,0 M-13,218.5 q-1.4,1.6 -2.6,0 M-16.6,218 q-1.2,1.4 -2.4,0",
                    ln, 0.9, 0.55)
    skinpart(both(FOOT_R), [toes], shade=0.1)
    # head
    face_light = p.rad([(0, "#ffffff", 0.22), (1, "#ffffff", 0)], 0.45, 0.42, 0.5)
    nose = p.stroke("M-1.3,-151.2 Q0,-149.4 1.6,-150.8", ln, 1.2, 0.8)
    head_details = ['<path d="%s" fill="%s"/>' % (mirror(HEAD), face_light), nose]
    if d.get("freckles"):
        fr = ""
        for (x, y) in [(24, -153), (28, -151), (26, -156), (31, -154), (22, -150)]:
            fr += circ(x, y, 0.9) + circ(-x, y, 0.9)
        head_details.append(p.flat(fr, dark(skin, 0.28), 0.6))
    skinpart(mirror(HEAD), head_details, shade=0.12)
    return p


def arms_pic(d):
    p = Pic(d["id"] + "/arms", 96)
    skin, ln = d["skin"], skin_line(d["skin"])
    sk_hi, sk_lo = light(skin, 0.25), mix(skin, "#d9775f", 0.14)
    fill = p.lin([(0, sk_hi, 1), (0.5, skin, 1), (1, sk_lo, 1)])
    elbow = p.stroke("M36,-52 q2,1.6 4,0.6 M-36,-52 q-2,1.6 -4,0.6", ln, 0.9, 0.35)
    p.part(path(ARM_R) + " " + path(flipx(ARM_R)), skin, fill=fill, stroke=ln, shade_amt=0.12,
           details=[elbow])
    hands(p, d)
    return p


def hands(p, d, fingers_only=False):
    skin, ln = d["skin"], skin_line(d["skin"])
    sk_hi, sk_lo = light(skin, 0.2), mix(skin, "#d9775f", 0.16)
    fill = p.lin([(0, sk_hi, 1), (1, sk_lo, 1)])
    knuck = p.stroke("M45,27.6 q0.3,-3 0.2,-5.5 M48.8,27.2 q0.6,-3 0.5,-5.5 "
                     "M-45,27.6 q-0.3,-3 -0.2,-5.5 M-48.8,27.2 q-0.6,-3 -0.5,-5.5", ln, 0.9, 0.45)
    hand_d = path(HAND_R) + " " + path(flipx(HAND_R))
    if fingers_only:
        # the front of the fingers, drawn over a held prop so the hand seems to grip it
        cid = p.clip("M30,11 H60 V40 H30 Z M-30,11 H-60 V40 H-30 Z")
        p.add('<g clip-path="url(#%s)">' % cid)
    p.part(hand_d, skin, fill=fill, stroke=ln, shade=False, details=[knuck])
    p.part(path(THUMB_R) + " " + path(flipx(THUMB_R)), skin, fill=fill, stroke=ln, shade=False)
    if fingers_only:
        p.add('</g>')


def fingers_pic(d):
    p = Pic(d["id"] + "/fingers", 96)
    hands(p, d, fingers_only=True)
    return p


# ---------------------------------------------------------------------------- face
def draw_eyes(p, iris, lash="#3b2530", brow=None, brow_style="arch", white="#ffffff"):
    for side in (1, -1):
        def m(segs):
            return path(segs if side == 1 else flipx(segs))
        cx = EYE_R[0] * side
        cy = EYE_R[1]
        wid = p.uid("ew")
        p.defs.append('<path id="%s" d="%s"/>' % (wid, m(EYE_WHITE)))
        cid = p.uid("c")
        p.defs.append('<clipPath id="%s"><use href="#%s"/></clipPath>' % (cid, wid))
        wfill = p.lin([(0, mix(white, "#c8b8d8", 0.45), 1), (0.35, white, 1), (1, white, 1)])
        ig = p.lin([(0, dark(iris, 0.55), 1), (0.45, iris, 1), (1, light(iris, 0.45), 1)])
        ring = dark(iris, 0.6)
        g = ['<use href="#%s" fill="%s"/>' % (wid, wfill), '<g clip-path="url(#%s)">' % cid]
        g.append('<path d="%s" fill="%s" stroke="%s" stroke-width="0.9"/>' % (ell(cx, cy + 1.5, 8, 10), ig, ring))
        g.append('<path d="%s" fill="%s" opacity="0.85"/>' % (ell(cx, cy + 0.2, 3.8, 5.2), dark(iris, 0.7)))
        g.append('<path d="%s" fill="%s" opacity="0.5"/>' % (ell(cx + 0.5 * side, cy + 6.5, 5, 2.6), light(iris, 0.7)))
        g.append('<path d="%s" fill="%s" opacity="0.18"/>' % (ell(cx, cy - 9, 12, 5), "#4a2a50"))
        g.append('</g>')
        hx = cx - 3.6 * side
        g.append(p.flat(circ(hx, cy - 4.5, 3.3), "#ffffff"))
        g.append(p.flat(circ(cx + 3.8 * side, cy + 6.2, 1.5), "#ffffff", 0.95))
        g.append(p.flat(circ(cx + 3.0 * side, cy - 5.5, 1.0), "#ffffff", 0.9))
        g.append(p.stroke("M%s,-153.3 Q%s,-154.5 %s,-158.5" % (f(24 * side), f(28.5 * side), f(30.5 * side)), lash, 1.0, 0.55))
        g.append('<path d="%s" fill="%s"/>' % (m(LID), lash))
        # two tiny lash flicks
        g.append(p.stroke("M%s,-178.5 l%s,-3.2 M%s,-175.5 l%s,-2.4" % (f(27.5 * side), f(1.6 * side), f(30.2 * side), f(2.2 * side)), lash, 1.2))
        p.add("".join(g))
        if brow:
            if brow_style == "arch":
                bd = "M%s,-190 Q%s,-196.5 %s,-191" % (f(10.5 * side), f(20 * side), f(30 * side))
                w = 2.3
            elif brow_style == "soft":
                bd = "M%s,-191 Q%s,-194.5 %s,-191.5" % (f(11 * side), f(20 * side), f(29 * side))
                w = 2.0
            elif brow_style == "bold":
                bd = "M%s,-190 Q%s,-196 %s,-192" % (f(10 * side), f(19 * side), f(30 * side))
                w = 3.0
            else:
                bd = "M%s,-191.5 Q%s,-193.5 %s,-192" % (f(10.5 * side), f(20 * side), f(30 * side))
                w = 2.4
            p.add(p.stroke(bd, brow, w, 0.9))


def eyes_pic(d):
    p = Pic(d["id"] + "/eyes", 128)
    draw_eyes(p, d["eyes"], brow=d["brow"], brow_style=d["brow_style"])
    return p


def lips_pic(d):
    p = Pic(d["id"] + "/lips", 128)
    c = mix(d["lips"], d["skin"], 0.35)
    ln = dark(d["lips"], 0.35)
    p.part(path(LIPS), c, stroke=mix(ln, c, 0.4), lw=0.8, shade=False,
           details=[p.flat(ell(1.2, -136.2, 2.6, 1.0), "#ffffff", 0.45)])
    p.add(p.stroke(MOUTH_LINE, ln, 1.0, 0.9))
    return p


def cheek_pic(d):
    p = Pic(d["id"] + "/cheek", 128)
    g = p.rad([(0, d["blush"], 0.42), (0.6, d["blush"], 0.18), (1, d["blush"], 0)])
    p.add('<path d="%s" fill="%s"/>' % (ell(27, -148.5, 9, 6), g))
    p.add('<path d="%s" fill="%s"/>' % (ell(-27, -148.5, 9, 6), g))
    return p


# ---------------------------------------------------------------------------- base outfit
def base_top_pic(d):
    p = Pic(d["id"] + "/base_top", 64)
    c = d["base"]
    cami = [("M", (0, -101)), ("C", (6, -103), (14, -103), (22, -100)),
            ("C", (24, -92), (22, -82), (21, -74)),
            ("C", (20, -66), (19.5, -60), (20, -54)),
            ("C", (21, -50), (22.5, -47), (23.5, -43)),
            ("C", (16, -41), (8, -40.5), (0, -40.5))]
    lace = p.stroke("M-23,-44 q2.9,2.6 5.8,0 q2.9,2.6 5.8,0 q2.9,2.6 5.8,0 q2.9,2.6 5.8,0 q2.9,2.6 5.8,0 q2.9,2.6 5.8,0 q2.9,2.6 5.8,0 q2.9,2.6 5.8,0", light(c, 0.6), 1.6)
    # straps first, the bodice over them
    p.add(p.stroke("M14.5,-101 C15,-108 15.5,-112 16.5,-114.5 M-14.5,-101 C-15,-108 -15.5,-112 -16.5,-114.5", line_of(c), 3.4))
    p.add(p.stroke("M14.5,-101 C15,-108 15.5,-112 16.5,-114.5 M-14.5,-101 C-15,-108 -15.5,-112 -16.5,-114.5", c, 1.8))
    p.part(mirror(cami), c, details=[lace, p.stroke("M-20,-99 Q0,-104 20,-99", light(c, 0.5), 1.2, 0.8)])
    bow(p, 0, -100, 4.2, light(c, 0.15) if False else d["base2"] if d["base2"] != "#ffffff" else dark(c, 0.12))
    return p


def base_bottom_pic(d):
    p = Pic(d["id"] + "/base_bottom", 64)
    c = d["base"]
    shorts = [("M", (0, -49)), ("L", (20, -49)),
              ("C", (22.5, -42), (29, -36), (29.5, -24)),
              ("L", (29.8, -15)),
              ("C", (23, -12.5), (12, -6), (4, 2)),
              ("C", (2.5, 3.5), (1, 4), (0, 4))]
    frill = p.stroke("M29.6,-15.5 C22,-12.5 12,-6 4,2.5 M-29.6,-15.5 C-22,-12.5 -12,-6 -4,2.5", light(c, 0.55), 2.0, 0.9)
    p.part(mirror(shorts), c, details=[frill, p.stroke("M-20,-46 H20", dark(c, 0.12), 1.2, 0.6)])
    return p


def bow(p, x, y, s, c, tails=True):
    """A small ribbon bow centred at x,y (s = half width)."""
    ln = line_of(c)
    wing = [("M", (x, y)), ("C", (x + s * 0.5, y - s * 0.9), (x + s * 1.2, y - s * 0.8), (x + s * 1.15, y)),
            ("C", (x + s * 1.2, y + s * 0.8), (x + s * 0.5, y + s * 0.9), (x, y)), ("Z",)]
    wing_l = [("M", (x, y)), ("C", (x - s * 0.5, y - s * 0.9), (x - s * 1.2, y - s * 0.8), (x - s * 1.15, y)),
              ("C", (x - s * 1.2, y + s * 0.8), (x - s * 0.5, y + s * 0.9), (x, y)), ("Z",)]
    if tails:
        t = path([("M", (x - s * 0.1, y)), ("L", (x - s * 0.55, y + s * 1.3)), ("L", (x - s * 0.2, y + s * 1.15)),
                  ("L", (x, y + s * 1.4)), ("L", (x + s * 0.2, y + s * 1.15)), ("L", (x + s * 0.55, y + s * 1.3)),
                  ("L", (x + s * 0.1, y)), ("Z",)])
        p.part(t, c, shade=False, lw=max(0.8, LW * 0.7), stroke=ln)
    p.part(path(wing) + " " + path(wing_l), c, shade=False, lw=max(0.8, LW * 0.7), stroke=ln,
           details=[p.flat(ell(x + s * 0.55, y - s * 0.25, s * 0.3, s * 0.18) + ell(x - s * 0.55, y - s * 0.25, s * 0.3, s * 0.18), "#ffffff", 0.5)])
    p.part(ell(x, y, s * 0.32, s * 0.38), dark(c, 0.05), shade=False, lw=max(0.8, LW * 0.7), stroke=ln)
