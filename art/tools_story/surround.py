"""What each chapter's scene shows above and below its 16:9 picture on a phone: its own sky (or
wall, or stage top) and its own ground (or floor), in the colours the picture ends in at the
seam. Pictures are 896 x 672 at 24 px per unit; the sky's bottom row and the ground's top row
meet the picture, and what is drawn keeps to the rows a 9:16 to 9:20 screen shows (about 16
units, 380 px, from the seam)."""
import math
import random

from build import CREAM, LINE, Pic, _mix, cloud, ell, path, rect

SW, SH = 896, 672
NEAR = SH - 380   # the sky's rows from here down are on screen; the ground's rows above 380


def _base(top, bottom, sky_far, ground_far):
    sky, ground = Pic(SW, SH), Pic(SW, SH)
    sky.add('<rect width="%d" height="%d" fill="%s"/>' % (SW, SH, sky.fill(sky_far, top)))
    sky.add('<rect y="%d" width="%d" height="24" fill="%s"/>' % (SH - 24, SW, top))
    ground.add('<rect width="%d" height="%d" fill="%s"/>' % (SW, SH, ground.fill(bottom, ground_far)))
    ground.add('<rect width="%d" height="24" fill="%s"/>' % (SW, bottom))
    return sky, ground


def _flowers(p, rnd, y0, y1, colours, n):
    for _ in range(n):
        x, y = rnd.uniform(10, SW - 10), rnd.uniform(y0, y1)
        r = rnd.uniform(4, 7)
        c = rnd.choice(colours)
        for k in range(5):
            a = k * 2 * math.pi / 5
            p.add('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="%s"/>' % (x + r * 1.2 * math.cos(a), y + r * 1.2 * math.sin(a), r, c))
        p.add('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="#FFD978"/>' % (x, y, r * 0.7))


def _tufts(p, rnd, y0, y1, colour, n):
    for _ in range(n):
        x, y = rnd.uniform(0, SW), rnd.uniform(y0, y1)
        p.add('<path d="M%.1f,%.1f q3,-14 6,-18 M%.1f,%.1f q1,-12 0,-20 M%.1f,%.1f q-3,-12 -7,-16" fill="none" stroke="%s" '
              'stroke-width="3" stroke-linecap="round"/>' % (x, y, x + 4, y, x + 8, y, colour))


def _gulls(p, rnd, n, y0, y1):
    for _ in range(n):
        x, y, s = rnd.uniform(40, SW - 40), rnd.uniform(y0, y1), rnd.uniform(0.7, 1.2)
        p.add('<path d="M%.1f,%.1f q%.1f,%.1f %.1f,0 q%.1f,%.1f %.1f,0" fill="none" stroke="%s" stroke-width="3" '
              'stroke-linecap="round"/>' % (x, y, 9 * s, -9 * s, 18 * s, 9 * s, -9 * s, 18 * s, LINE))


def _bunting(p, y, sag, colours, seed=0):
    p.add('<path d="M-10,%d Q%d,%d %d,%d" fill="none" stroke="%s" stroke-width="3"/>' % (y, SW / 2, y + 2 * sag, SW + 10, y, LINE))
    for k in range(15):
        x = 20 + k * 60
        t = x / SW
        yy = (1 - t) ** 2 * y + 2 * (1 - t) * t * (y + 2 * sag) + t * t * y
        path(p, "M%.1f,%.1f l28,0 l-14,28 Z" % (x - 14, yy), colours[(k + seed) % len(colours)], 3)


def _snow(p, rnd, n, y0, y1, big=8):
    for _ in range(n):
        p.add('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="%s" opacity="0.9"/>'
              % (rnd.uniform(0, SW), rnd.uniform(y0, y1), rnd.uniform(2, big), CREAM))


def _planks(p, colour, y0, y1, n=12, spread=1.4):
    for k in range(n + 1):
        x = k * SW / n
        path(p, "M%.1f,%d L%.1f,%d" % (x, y0, SW / 2 + (x - SW / 2) * spread, y1), "none", 3, _mix(colour, LINE, 0.35))


def garden(top, bottom, rnd):
    sky, ground = _base(top, bottom, "#A9D6F2", "#6CC49A")
    sky.add('<circle cx="170" cy="%d" r="60" fill="#FFF4CC"/><circle cx="170" cy="%d" r="96" fill="#FFF4CC" opacity="0.35"/>'
            % (NEAR + 60, NEAR + 60))
    for x, y, s in ((360, NEAR + 40, 0.7), (560, NEAR + 150, 0.55), (40, NEAR + 230, 0.5)):
        cloud(sky, x, y, s)
    # the apple tree on the right grows on up out of the picture
    for dx, dy, r in ((0, 0, 90), (-70, 40, 64), (60, 30, 70), (-10, 80, 80)):
        ell(sky, 800 + dx, SH - 40 + dy - 60, r, r * 0.85, sky.fill("#A6E4C8", "#56BE93"))
    for dx, dy in ((-40, -70), (30, -40), (-80, 10), (60, 0)):
        sky.add('<circle cx="%d" cy="%d" r="9" fill="#F6A5C0" stroke="%s" stroke-width="3"/>' % (800 + dx, SH - 60 + dy, LINE))
    for k in range(3):
        x, y = 260 + k * 170, NEAR + 200 + (k % 2) * 60
        sky.add('<path d="M%d,%d q-14,-16 -20,0 q6,12 20,0 q14,-16 20,0 q-6,12 -20,0 Z" fill="#FDE0EA" stroke="%s" '
                'stroke-width="2.5"/>' % (x, y, LINE))
    _tufts(ground, rnd, 40, 380, _mix(bottom, LINE, 0.35), 40)
    _flowers(ground, rnd, 30, 380, ["#F6A5C0", "#C8B6F2", "#FFD978", CREAM], 34)
    for k in range(4):
        ell(ground, 400 + (k % 2) * 40, 60 + k * 70, 60 + k * 8, 16, ground.fill("#FFF3E2", "#F3DCC2"), 3)
    return sky, ground


def beach(top, bottom, rnd):
    sky, ground = _base(top, bottom, "#5FA4D6", "#EFC88A")
    for x, y, s in ((120, NEAR + 60, 0.8), (520, NEAR + 10, 0.6), (330, NEAR + 200, 0.5)):
        cloud(sky, x, y, s)
    _gulls(sky, rnd, 5, NEAR, SH - 100)
    # the palm's crown above the picture
    for a in (-60, -20, 20, 60, 200, 240):
        sky.add('<g transform="rotate(%d 846 %d)"><path d="M846,%d q80,-40 160,12 q-80,-6 -160,-12 Z" fill="#A6E4C8" '
                'stroke="%s" stroke-width="3"/></g>' % (a, SH + 20, SH + 20, LINE))
    for _ in range(40):
        ground.add('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="#F2AE3D" opacity="0.35"/>'
                   % (rnd.uniform(0, SW), rnd.uniform(30, 380), rnd.uniform(2, 4)))
    for x, y, c in ((420, 120, "#F6A5C0"), (700, 80, "#C8B6F2"), (520, 260, "#FFD978"), (640, 190, "#F6A5C0")):
        path(ground, "M%d,%d q14,-26 28,0 q-14,10 -28,0 Z" % (x, y), c, 3)
    # a starfish and a striped towel's corner
    pts = " ".join("%s%.1f,%.1f" % ("M" if i == 0 else "L", 460 + (26 if i % 2 == 0 else 11) * math.cos(-math.pi / 2 + i * math.pi / 5),
                                      190 + (26 if i % 2 == 0 else 11) * math.sin(-math.pi / 2 + i * math.pi / 5)) for i in range(10))
    path(ground, pts + " Z", ground.fill("#FFC6A5", "#F39A78"), 3)
    # (props keep to the left: the Skip button sits at the bottom right)
    rect(ground, 80, 200, 300, 170, 16, ground.fill("#FDE0EA", "#F6A5C0"), 4)
    for k in range(4):
        ground.add('<rect x="%d" y="202" width="26" height="166" fill="%s"/>' % (110 + k * 70, CREAM))
    return sky, ground


def snow(top, bottom, rnd):
    sky, ground = _base(top, bottom, "#9278D8", "#DFF0FB")
    for k in range(3):
        x = 120 + k * 320
        sky.add('<circle cx="%d" cy="%d" r="3" fill="#FFF4CC"/>' % (x, NEAR + 30 + k * 20))
    _bunting(sky, SH - 260, 50, ["#F6A5C0", "#A9D6F2", "#FFD978", "#A6E4C8"], 1)
    sky.add('<circle cx="720" cy="%d" r="46" fill="#FFF4CC"/><circle cx="740" cy="%d" r="40" fill="%s"/>'
            % (NEAR + 70, NEAR + 58, _mix("#9278D8", top, 0.5)))
    _snow(sky, rnd, 70, NEAR - 40, SH)
    for k in range(5):
        ell(ground, 80 + k * 190, 90 + (k % 3) * 90, 90, 18, "#DFF0FB", 0)
    # footprints to the market
    for k in range(8):
        x, y = 430 + (k % 2) * 30 + k * 18, 360 - k * 42
        ell(ground, x, y, 9, 13, "#C8D8F0", 0)
    _snow(ground, rnd, 40, 20, 380, 6)
    # a little sled
    rect(ground, 120, 250, 170, 40, 16, ground.fill("#F6A5C0", "#E0719A"), 4)
    path(ground, "M100,300 L310,300 q20,0 20,-20", "none", 5)
    return sky, ground


def school(top, bottom, rnd):
    sky, ground = _base(top, bottom, "#A9D6F2", "#8FD6B2")
    for x, y, s in ((80, NEAR + 40, 0.7), (600, NEAR + 90, 0.6)):
        cloud(sky, x, y, s)
    for x, y, c in ((300, NEAR + 120, ("#FDE0EA", "#F6A5C0")), (380, NEAR + 170, ("#FFF4CC", "#FFD978")),
                    (780, NEAR + 60, ("#DFF0FB", "#A9D6F2"))):
        sky.add('<path d="M%d,%d q10,70 -6,140" fill="none" stroke="%s" stroke-width="2"/>' % (x, y + 44, LINE))
        ell(sky, x, y, 34, 42, sky.fill(*c), 3)
        ell(sky, x - 12, y - 16, 9, 6, CREAM, 0)
    _bunting(sky, SH - 200, 40, ["#F6A5C0", "#FFD978", "#A9D6F2", "#C8B6F2"])
    _tufts(ground, rnd, 40, 380, _mix(bottom, LINE, 0.3), 30)
    _flowers(ground, rnd, 30, 380, ["#F6A5C0", "#FFD978", CREAM], 22)
    # a chalk hopscotch on the path
    for k, (dx, w) in enumerate(((0, 1), (0, 1), (-1, 2), (0, 1), (-1, 2))):
        for j in range(w):
            x = 470 + (dx + j) * 70
            rect(ground, x, 330 - k * 62, 66, 58, 6, "none", 3, CREAM)
    return sky, ground


def stage(top, bottom, rnd, lit):
    wall = "#4A2A3C" if lit else "#6E3F55"
    sky, ground = _base(top, bottom, wall, "#5E3626" if lit else "#C4845E")
    # the lighting bar over the stage, its lamps lit for the show
    y = NEAR + 80
    rect(sky, -10, y, SW + 20, 18, 8, sky.fill("#C8B6F2", "#9278D8"), 3)
    for k in range(6):
        x = 80 + k * 148
        rect(sky, x - 22, y + 14, 44, 40, 12, sky.fill("#C8B6F2", "#6E3F55"), 3)
        ell(sky, x, y + 56, 18, 8, "#FFF4CC" if lit else "#F3DCC2", 3)
        if lit:
            sky.add('<path d="M%d,%d L%d,%d L%d,%d Z" fill="#FFF4CC" opacity="0.16"/>' % (x - 16, y + 60, x - 80, SH, x + 80, SH))
    # the curtain's swag goes on up to the top of the arch
    for k in range(7):
        sky.add('<path d="M%d,%d q64,50 128,0" fill="none" stroke="%s" stroke-width="30" opacity="0.8"/>'
                % (k * 128, SH - 40, _mix(top, "#E0719A", 0.4)))
    if lit:
        for _ in range(30):
            sky.add('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="#FFF4CC" opacity="0.7"/>'
                    % (rnd.uniform(0, SW), rnd.uniform(NEAR, SH - 60), rnd.uniform(1.5, 4)))
        # more of the audience, rows going back down the hall, waving light sticks
        for row in range(5):
            yy = 40 + row * 70
            for k in range(15):
                x = k * 62 + (row % 2) * 31
                c = _mix(bottom, "#3B2233", 0.25 + row * 0.08)
                ell(ground, x, yy + 26, 26, 20, c, 0)
                ell(ground, x, yy, 15, 15, c, 0)
                if (k + row) % 4 == 0:
                    ground.add('<path d="M%d,%d l10,-30" stroke="%s" stroke-width="6" stroke-linecap="round"/>'
                               % (x + 14, yy + 10, ("#F6A5C0", "#A9D6F2", "#FFD978")[(k + row) % 3]))
    else:
        _planks(ground, bottom, 0, 200)
        # the stage's front edge, footlights, the empty seats below
        rect(ground, -10, 196, SW + 20, 30, 6, ground.fill("#C4845E", "#93603F"), 3)
        for k in range(9):
            ell(ground, 50 + k * 100, 211, 14, 7, "#FFF4CC", 2)
        for row in range(3):
            for k in range(12):
                rect(ground, 10 + k * 74 + (row % 2) * 37, 250 + row * 44, 56, 34, 10, ground.fill("#E0719A", "#8E5A6E"), 3)
    return sky, ground


def station(top, bottom, rnd):
    sky, ground = _base(top, bottom, "#FFC6A5", "#F3DCC2")
    for x, y, s in ((100, NEAR + 80, 0.6), (560, NEAR + 30, 0.7)):
        cloud(sky, x, y, s)
    _gulls(sky, rnd, 3, NEAR + 20, NEAR + 160)
    # the overhead wires and a station sign
    for k in range(2):
        sky.add('<path d="M-10,%d Q448,%d 906,%d" fill="none" stroke="%s" stroke-width="3"/>'
                % (SH - 220 + k * 24, SH - 170 + k * 24, SH - 220 + k * 24, LINE))
    rect(sky, 120, SH - 150, 220, 64, 16, sky.fill("#DFF0FB", "#A9D6F2"), 4)
    sky.add('<path d="M160,%d v-50 M300,%d v-50" stroke="%s" stroke-width="4"/>' % (SH - 150, SH - 150, LINE))
    for k in range(4):
        sky.add('<circle cx="%d" cy="%d" r="7" fill="%s"/>' % (180 + k * 34, SH - 118, ("#F6A5C0", "#FFD978", "#A6E4C8", "#C8B6F2")[k]))
    # platform tiles, the yellow line, the rails below
    for k in range(1, 5):
        ground.add('<path d="M0,%d H%d" stroke="%s" stroke-width="3" opacity="0.5"/>' % (k * 42, SW, _mix(bottom, LINE, 0.3)))
    for k in range(12):
        ground.add('<path d="M%d,0 V200" stroke="%s" stroke-width="3" opacity="0.4"/>' % (k * 80 + 40, _mix(bottom, LINE, 0.3)))
    rect(ground, -10, 200, SW + 20, 26, 4, ground.fill("#FFE07A", "#F2AE3D"), 3)
    for k in range(30):
        ground.add('<circle cx="%d" cy="213" r="4" fill="#F2AE3D"/>' % (k * 30 + 15))
    ground.add('<rect y="240" width="%d" height="200" fill="#C9B8C4"/>' % SW)
    for k in range(16):
        rect(ground, k * 60, 270, 40, 90, 6, ground.fill("#C4845E", "#93603F"), 2)
    for y in (290, 340):
        rect(ground, -10, y, SW + 20, 12, 4, ground.fill("#DFF0FB", "#9278D8"), 2)
    return sky, ground


def lake(top, bottom, rnd):
    sky, ground = _base(top, bottom, "#5FA4D6", "#6CC49A")
    for x, y, s in ((60, NEAR + 60, 0.6), (420, NEAR + 120, 0.5), (700, NEAR + 20, 0.7)):
        cloud(sky, x, y, s)
    _gulls(sky, rnd, 4, NEAR + 40, SH - 120)
    _tufts(ground, rnd, 40, 380, _mix(bottom, LINE, 0.3), 40)
    _flowers(ground, rnd, 30, 380, ["#F6A5C0", "#C8B6F2", "#FFD978", CREAM], 30)
    # reeds and a duckling's pond at the corner
    ell(ground, 120, 300, 130, 50, ground.fill("#A9D6F2", "#5FA4D6"), 3)
    for k in range(6):
        x = 20 + k * 26
        ground.add('<path d="M%d,300 q4,-60 -4,-110" fill="none" stroke="#56BE93" stroke-width="5" stroke-linecap="round"/>' % x)
        ell(ground, x - 3, 196, 5, 14, "#C4845E", 2)
    return sky, ground


def boutique(top, bottom, rnd):
    sky, ground = _base(top, bottom, "#FDE0EA", _mix(bottom, "#C4845E", 0.4))
    for k in range(15):
        sky.add('<rect x="%d" y="0" width="30" height="%d" fill="#F6A5C0" opacity="0.18"/>' % (k * 60, SH))
    rect(sky, -10, NEAR + 40, SW + 20, 30, 8, sky.fill(CREAM, "#F3DCC2"), 3)
    # pendant lamps and a garland of tiny bows
    for x in (180, 448, 716):
        sky.add('<path d="M%d,%d V%d" stroke="%s" stroke-width="3"/>' % (x, NEAR + 70, SH - 170, LINE))
        path(sky, "M%d,%d q50,0 56,60 h-112 q6,-60 56,-60 Z" % (x, SH - 200), sky.fill("#FFF4CC", "#FFD978"), 4)
        sky.add('<ellipse cx="%d" cy="%d" rx="70" ry="24" fill="#FFF4CC" opacity="0.35"/>' % (x, SH - 132))
    _planks(ground, bottom, 0, 380, 14, 1.5)
    # the shop's carrier bags by the door
    for x, c in ((100, ("#FDE0EA", "#F6A5C0")), (200, ("#EEE6FC", "#C8B6F2"))):
        ground.add('<path d="M%d,150 q30,-50 60,0" fill="none" stroke="%s" stroke-width="5"/>' % (x + 20, LINE))
        rect(ground, x, 150, 100, 110, 10, ground.fill(*c), 4)
        ground.add('<path d="M%d,205 c-8,-12 -24,-4 -16,10 l16,14 l16,-14 c8,-14 -8,-22 -16,-10 Z" fill="%s"/>' % (x + 50, CREAM))
    return sky, ground


def ballroom(top, bottom, rnd):
    sky, ground = _base(top, bottom, "#C8B6F2", _mix(bottom, "#C8B6F2", 0.5))
    # the arches' tops and a ceiling chandelier's glow
    for k in range(5):
        x = 90 + k * 180
        sky.add('<path d="M%d,%d v-80 a60,60 0 0 1 120,0 v80" fill="%s" stroke="%s" stroke-width="4"/>'
                % (x - 60, SH + 4, sky.fill("#9278D8", "#C8B6F2"), LINE))
        sky.add('<circle cx="%d" cy="%d" r="5" fill="#FFF4CC"/><circle cx="%d" cy="%d" r="3" fill="#FFF4CC"/>'
                % (x - 20, SH - 110, x + 24, SH - 80))
    rect(sky, -10, NEAR + 10, SW + 20, 34, 8, sky.fill(CREAM, "#EEE6FC"), 3)
    sky.add('<ellipse cx="448" cy="%d" rx="200" ry="80" fill="#FFF4CC" opacity="0.35"/>' % (NEAR + 120))
    sky.add('<path d="M448,%d V%d" stroke="%s" stroke-width="4"/>' % (NEAR + 44, NEAR + 90, LINE))
    for k in range(5):
        ell(sky, 448 + (k - 2) * 40, NEAR + 110 + abs(k - 2) * -6, 14, 20, sky.fill("#FFF4CC", "#FFD978"), 3)
    # the garland of lights along the cornice
    for k in range(24):
        sky.add('<circle cx="%d" cy="%d" r="6" fill="%s" stroke="%s" stroke-width="2"/>'
                % (18 + k * 37, NEAR + 60 + (k % 2) * 6, ("#F6A5C0", "#FFD978", "#A9D6F2", "#A6E4C8")[k % 4], LINE))
    # the checked floor goes on towards us
    for r in range(6):
        for c in range(14):
            if (r + c) % 2:
                ground.add('<rect x="%d" y="%d" width="64" height="64" fill="#C8B6F2" opacity="0.45"/>' % (c * 64, r * 64))
    return sky, ground


SCENES = {"story01": garden, "story02": beach, "story03": snow, "story04": school,
          "story05": lambda t, b, r: stage(t, b, r, False), "story06": lambda t, b, r: stage(t, b, r, True),
          "story07": station, "story08": lake, "story09": boutique, "story10": ballroom}


def draw(name, top, bottom):
    return SCENES[name](top, bottom, random.Random(sum(map(ord, name))))
