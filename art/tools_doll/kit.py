"""Drawing helpers shared by the wardrobe and makeup: fabric patterns, trims, buttons, gems."""
from svgkit import Pic, path, ell, circ, light, dark, mix, line_of, f, LW, star, heart, rrect


def pattern(p, w, h, content, rot=0):
    pid = p.uid("p")
    tr = ' patternTransform="rotate(%s)"' % f(rot) if rot else ""
    p.defs.append('<pattern id="%s" width="%s" height="%s" patternUnits="userSpaceOnUse"%s>%s</pattern>'
                  % (pid, f(w), f(h), tr, content))
    return '<rect x="-400" y="-400" width="800" height="800" fill="url(#%s)"/>' % pid


def dots(p, c, r=1.6, gap=8, op=0.9):
    return pattern(p, gap, gap, '<circle cx="%s" cy="%s" r="%s" fill="%s" opacity="%.2f"/>'
                   '<circle cx="0" cy="0" r="%s" fill="%s" opacity="%.2f"/><circle cx="%s" cy="%s" r="%s" fill="%s" opacity="%.2f"/>'
                   % (f(gap / 2), f(gap / 2), f(r), c, op, f(r), c, op, f(gap), f(gap), f(r), c, op))


def plaid(p, c1, c2, size=12, op=0.55):
    s = size
    return pattern(p, s, s,
                   '<rect x="0" y="%s" width="%s" height="%s" fill="%s" opacity="%.2f"/>'
                   '<rect x="%s" y="0" width="%s" height="%s" fill="%s" opacity="%.2f"/>'
                   '<rect x="0" y="%s" width="%s" height="0.7" fill="%s" opacity="0.8"/>'
                   '<rect x="%s" y="0" width="0.7" height="%s" fill="%s" opacity="0.8"/>'
                   % (f(s * 0.35), f(s), f(s * 0.3), c1, op, f(s * 0.35), f(s * 0.3), f(s), c1, op,
                      f(s * 0.85), f(s), c2, f(s * 0.85), f(s), c2), rot=0)


def stripes(p, c, w=4, gap=8, op=0.8, rot=0):
    return pattern(p, gap, gap, '<rect x="0" y="0" width="%s" height="%s" fill="%s" opacity="%.2f"/>'
                   % (f(gap), f(w), c, op), rot=rot)


def vstripes(p, c, w=1, gap=3.5, op=0.25):
    return pattern(p, gap, gap, '<rect x="0" y="0" width="%s" height="%s" fill="%s" opacity="%.2f"/>'
                   % (f(w), f(gap), c, op))


def knit(p, c, s=5, op=0.35):
    d = "M0,0 L%s,%s L%s,0 M0,%s L%s,%s L%s,%s" % (f(s / 2), f(s * 0.6), f(s), f(s / 2), f(s / 2), f(s * 1.1), f(s), f(s / 2))
    return pattern(p, s, s, '<path d="%s" fill="none" stroke="%s" stroke-width="0.8" opacity="%.2f"/>' % (d, c, op))


def florals(p, petal, centre, leaf, gap=16, r=2.4):
    def fl(x, y, c):
        s = ""
        for k in range(5):
            import math
            a = math.radians(k * 72 - 90)
            s += '<circle cx="%s" cy="%s" r="%s" fill="%s"/>' % (f(x + math.cos(a) * r), f(y + math.sin(a) * r), f(r * 0.75), c)
        s += '<circle cx="%s" cy="%s" r="%s" fill="%s"/>' % (f(x), f(y), f(r * 0.55), centre)
        return s
    leafs = '<path d="M%s,%s q3,-3 6,0 q-3,3 -6,0 z" fill="%s"/>' % (f(gap * 0.6), f(gap * 0.9), leaf)
    return pattern(p, gap, gap, fl(gap * 0.25, gap * 0.3, petal) + fl(gap * 0.78, gap * 0.8, light(petal, 0.35)) + leafs)


def stars_pat(p, c, gap=14, r=2.6, op=0.9):
    return pattern(p, gap, gap, '<path d="%s" fill="%s" opacity="%.2f"/><path d="%s" fill="%s" opacity="%.2f"/>'
                   % (star(gap * 0.3, gap * 0.3, r, r * 0.45), c, op, star(gap * 0.8, gap * 0.8, r * 0.7, r * 0.3), c, op))


def hatch(p, c, gap=5, op=0.3, rot=45):
    return pattern(p, gap, gap, '<rect x="0" y="0" width="%s" height="1" fill="%s" opacity="%.2f"/>' % (f(gap), c, op), rot=rot)


def quilt(p, c, s=10, op=0.4):
    return pattern(p, s, s, '<path d="M0,0 L%s,%s M%s,0 L0,%s" stroke="%s" stroke-width="0.9" opacity="%.2f"/>'
                   % (f(s), f(s), f(s), f(s), c, op), rot=0)


def button(p, x, y, r, c):
    p.part(circ(x, y, r), c, shade=False, lw=0.9,
           details=[p.flat(circ(x - r * 0.3, y - r * 0.3, r * 0.35), "#ffffff", 0.6),
                    p.flat(circ(x - r * 0.25, y + r * 0.15, r * 0.13) + circ(x + r * 0.3, y + r * 0.15, r * 0.13), dark(c, 0.4), 0.8)])


def gem(p, x, y, r, c):
    d = path([("M", (x, y - r)), ("L", (x + r * 0.8, y - r * 0.2)), ("L", (x + r * 0.5, y + r * 0.8)),
              ("L", (x - r * 0.5, y + r * 0.8)), ("L", (x - r * 0.8, y - r * 0.2)), ("Z",)])
    hi = path([("M", (x, y - r * 0.7)), ("L", (x + r * 0.45, y - r * 0.15)), ("L", (x, y + r * 0.2)),
               ("L", (x - r * 0.45, y - r * 0.15)), ("Z",)])
    p.part(d, c, shade=False, lw=0.9, details=[p.flat(hi, "#ffffff", 0.55)])


def pearl(p, x, y, r, c="#fff6f4"):
    g = p.rad([(0, "#ffffff", 1), (0.5, c, 1), (1, mix(c, "#d8c0d8", 0.6), 1)], 0.5, 0.5, 0.55, 0.35, 0.3)
    p.add('<path d="%s" fill="%s" stroke="%s" stroke-width="0.6"/>' % (circ(x, y, r), g, mix(c, INK_SOFT, 0.5)))


INK_SOFT = "#9c7a96"


def sparkle(p, x, y, r, c="#ffffff", op=1.0):
    d = path([("M", (x, y - r)), ("Q", (x, y), (x + r, y)), ("Q", (x, y), (x, y + r)), ("Q", (x, y), (x - r, y)),
              ("Q", (x, y), (x, y - r)), ("Z",)])
    return p.flat(d, c, op)


def lace_edge(p, pts_d, c, w=2.2):
    """A dotted scallop trim along a path."""
    return (p.stroke(pts_d, c, w * 1.6, 0.9) +
            '<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-dasharray="0.1 %s" stroke-linecap="round" opacity="0.95"/>'
            % (pts_d, light(c, 0.2) if c != "#ffffff" else "#f1e6ef", f(w * 1.1), f(w * 1.5)))


def fold(p, d, c, w=1.1, op=0.35):
    return p.stroke(d, dark(c, 0.3), w, op)


def hi(p, d, op=0.45, w=2.2):
    return p.stroke(d, "#ffffff", w, op)
