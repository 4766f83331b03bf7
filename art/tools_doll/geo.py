"""Geometry helpers: smooth outlines through points, and the body's edges so garments can hug it."""
from svgkit import f
import body


def _pts(p):
    return (p[0], p[1])


def smooth(pts, closed=True, t=0.5):
    """Catmull-Rom outline through points. A point (x, y, 'c') is a sharp corner."""
    n = len(pts)
    P = [_pts(p) for p in pts]
    corner = [len(p) > 2 and p[2] == "c" for p in pts]

    def tan(i):
        if corner[i]:
            return (0.0, 0.0)
        if not closed and (i == 0 or i == n - 1):
            return (0.0, 0.0)
        a, b = P[(i - 1) % n], P[(i + 1) % n]
        return ((b[0] - a[0]) * t / 3.0 * 1.0, (b[1] - a[1]) * t / 3.0)

    out = "M%s,%s" % (f(P[0][0]), f(P[0][1]))
    last = n if closed else n - 1
    for i in range(last):
        a, b = P[i], P[(i + 1) % n]
        ta, tb = tan(i), tan((i + 1) % n)
        c1 = (a[0] + ta[0], a[1] + ta[1])
        c2 = (b[0] - tb[0], b[1] - tb[1])
        out += " C%s,%s %s,%s %s,%s" % (f(c1[0]), f(c1[1]), f(c2[0]), f(c2[1]), f(b[0]), f(b[1]))
    if closed:
        out += " Z"
    return out


def sym(right, t=0.5):
    """Closed symmetric outline from the right half: top centre -> ... -> bottom centre.
    The first and last points should sit on x = 0."""
    left = [(-p[0], p[1]) + tuple(p[2:]) for p in reversed(right[1:-1])]
    return smooth(list(right) + left, True, t)


def mirror_pts(pts):
    return [(-p[0], p[1]) + tuple(p[2:]) for p in pts]


def pair(pts, t=0.5):
    """One closed shape on the right and its mirror image on the left."""
    return smooth(pts, True, t) + " " + smooth(mirror_pts(pts), True, t)


# ---------------------------------------------------------------------------- body edges
def _flatten(segs, steps=24):
    pts = []
    cur = None
    for s in segs:
        if s[0] == "M":
            cur = s[1]
            pts.append(cur)
        elif s[0] == "L":
            cur = s[1]
            pts.append(cur)
        elif s[0] == "C":
            p0, c1, c2, p3 = cur, s[1], s[2], s[3]
            for k in range(1, steps + 1):
                u = k / steps
                v = 1 - u
                x = v ** 3 * p0[0] + 3 * v * v * u * c1[0] + 3 * v * u * u * c2[0] + u ** 3 * p3[0]
                y = v ** 3 * p0[1] + 3 * v * v * u * c1[1] + 3 * v * u * u * c2[1] + u ** 3 * p3[1]
                pts.append((x, y))
            cur = p3
    return pts


def _x_at(chain, y):
    """x on a chain of points that runs monotonic in y (either direction)."""
    for a, b in zip(chain, chain[1:]):
        if (a[1] - y) * (b[1] - y) <= 0 and a[1] != b[1]:
            u = (y - a[1]) / (b[1] - a[1])
            return a[0] + (b[0] - a[0]) * u
    # outside: clamp to the nearest end
    return chain[0][0] if abs(chain[0][1] - y) < abs(chain[-1][1] - y) else chain[-1][0]


_sil = _flatten(body.SILHOUETTE)
# torso side (from the armpit down to the hip), leg outer (hip to ankle), leg inner (ankle to crotch)
_i_armpit = min(range(len(_sil)), key=lambda i: abs(_sil[i][1] + 84) + (0 if _sil[i][0] > 20 else 99))
_i_hip = min(range(len(_sil)), key=lambda i: abs(_sil[i][1] + 24))
_i_ankle = max(range(len(_sil)), key=lambda i: (_sil[i][1], _sil[i][0]))
TORSO = _sil[_i_armpit:_i_hip + 1]
LEG_OUT = _sil[_i_hip:_i_ankle + 1]
LEG_IN = list(reversed(_sil[_i_ankle + 1:]))
_arm = _flatten(body.ARM_R[:-1])
_i_wrist = 1 + 3 * 24
_i_top = min(range(_i_wrist), key=lambda i: _arm[i][1])
ARM_OUT = _arm[_i_top:_i_wrist]
ARM_IN = list(reversed(_arm[_i_wrist:]))


def torso_x(y):
    return _x_at(TORSO, y)


def leg_out(y):
    return _x_at(LEG_OUT, y)


def leg_in(y):
    return _x_at(LEG_IN, y)


def boot_shell(top, bottom, steps, pad, sx):
    """A boot's outline on one leg (sx 1 or -1): its sides from y=top to the ankle at y=bottom in
    steps+1 rows, pad wide of the leg, round the foot every boot shares; top corners curved."""
    ys = [top + (bottom - top) * k / steps for k in range(steps + 1)]
    outer = [(leg_out(y) + pad, y) for y in ys]
    inner = [(leg_in(y) - pad, y) for y in reversed(ys)]
    foot = [(25.5, 210), (24.5, 220), (14, 224), (3.5, 221), (2.5, 210)]
    pts = outer + foot + inner
    pts[0] = pts[0] + ("c",)
    pts[-1] = pts[-1] + ("c",)
    if sx < 0:
        pts = [(-x, y) + tuple(r) for (x, y, *r) in pts]
    return pts


def arm_out(y):
    return _x_at(ARM_OUT, y)


def arm_in(y):
    return _x_at(ARM_IN, y)


def side(y0, y1, off=1.5, n=4, fn=None):
    """Points along the torso side from y0 to y1, pushed out by off."""
    fn = fn or torso_x
    return [(fn(y0 + (y1 - y0) * k / n) + off, y0 + (y1 - y0) * k / n) for k in range(n + 1)]


def sleeve(y_end, off=2.5, cuff=0.0, puff=0.0, n=5):
    """Right sleeve outline from the shoulder cap down the arm to y_end."""
    top = [(23, -104), (27, -112.5 - puff * 0.6), (35, -115 - puff), (42 + puff * 0.7, -109 - puff * 0.5)]
    ys = [-98 + (y_end + 98) * k / n for k in range(n + 1)]
    outer = [(arm_out(y) + off + (puff * (1 - k / n) ** 2), y) for k, y in enumerate(ys)]
    inner = [(arm_in(y) - off - cuff * (k == n), y) for k, y in reversed(list(enumerate(ys)))]
    outer[-1] = (outer[-1][0] + cuff, outer[-1][1], "c")
    inner[0] = (inner[0][0], inner[0][1], "c")
    return top + outer + inner + [(24, -92)]
