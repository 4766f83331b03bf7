"""Small SVG toolkit for the doll art.

Everything is drawn in one shared "doll frame": design units, 22 per world unit, origin at the
doll root (the middle of its height), y pointing down as in SVG. A picture is written cropped to
what it draws (rendered once by rsvg-convert to find the bounds), so the game gets tight sprites
and the offsets in the data files say where each sprite's centre sits in the doll frame.
"""
import colorsys
import hashlib
import json
import os
import subprocess
import tempfile

S = 22.0            # design units per world unit
LW = 1.5            # outline width (design units) for every garment, body and prop
INK = "#5a3450"     # warm plum the outlines are mixed towards
GRID = 11.0         # crop boxes snap to half a world unit: whole pixels at 64/96/128/256 ppu


# ---------------------------------------------------------------------------- colours
def _rgb(c):
    c = c.lstrip("#")
    return tuple(int(c[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


def _hex(rgb):
    return "#%02x%02x%02x" % tuple(max(0, min(255, round(v * 255))) for v in rgb)


def mix(a, b, t):
    ra, rb = _rgb(a), _rgb(b)
    return _hex(tuple(x + (y - x) * t for x, y in zip(ra, rb)))


def light(c, t):
    return mix(c, "#ffffff", t)


def dark(c, t):
    # darken towards a warm shade rather than grey, keeps the pastel look; near-whites shade
    # towards lavender instead of turning beige
    h, l, s = colorsys.rgb_to_hls(*_rgb(c))
    if l > 0.86 and s < 0.75 or s < 0.12:
        return mix(c, "#7d6a9c", t * 0.9)
    l2 = l * (1 - t)
    s2 = min(1.0, s * (1 + t * 0.35))
    return _hex(colorsys.hls_to_rgb(h, l2, s2))


def line_of(c):
    """Outline colour for a fill: a deeper tone of the same hue."""
    return mix(dark(c, 0.35), INK, 0.45)


# ---------------------------------------------------------------------------- paths
def f(v):
    s = ("%.1f" % v).rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def pt(p):
    return "%s,%s" % (f(p[0]), f(p[1]))


def path(segs):
    """segs: ('M',p) ('L',p) ('C',c1,c2,p) ('Q',c,p) ('Z',)."""
    out = []
    for s in segs:
        out.append(s[0] + " ".join(pt(p) for p in s[1:]))
    return " ".join(out)


def _flip(p):
    return (-p[0], p[1])


def mirror(segs, close=True):
    """A right half outline that starts and ends on x=0 becomes a full symmetric outline."""
    out = list(segs)
    ends = []
    cur = None
    for s in segs:
        if s[0] in "ML":
            ends.append((s, cur))
            cur = s[1]
        elif s[0] == "C":
            ends.append((s, cur))
            cur = s[3]
        elif s[0] == "Q":
            ends.append((s, cur))
            cur = s[2]
    back = []
    for s, start in reversed(ends):
        if s[0] == "M":
            continue
        if s[0] == "L":
            back.append(("L", _flip(start)))
        elif s[0] == "C":
            back.append(("C", _flip(s[2]), _flip(s[1]), _flip(start)))
        elif s[0] == "Q":
            back.append(("Q", _flip(s[1]), _flip(start)))
    out += back
    if close:
        out.append(("Z",))
    return path(out)


def flipx(segs):
    """The same segments mirrored to the other side."""
    return [tuple([s[0]] + [_flip(p) for p in s[1:]]) for s in segs]


def both(segs):
    """A one-side closed shape plus its mirror image, as one path."""
    return path(segs) + " " + path(flipx(segs))


def ell(cx, cy, rx, ry):
    return "M%s A%s,%s 0 1,0 %s A%s,%s 0 1,0 %s Z" % (
        pt((cx - rx, cy)), f(rx), f(ry), pt((cx + rx, cy)), f(rx), f(ry), pt((cx - rx, cy)))


def circ(cx, cy, r):
    return ell(cx, cy, r, r)


def rrect(x, y, w, h, r):
    return ("M%s H%s A%s,%s 0 0 1 %s V%s A%s,%s 0 0 1 %s H%s A%s,%s 0 0 1 %s V%s A%s,%s 0 0 1 %s Z"
            % (pt((x + r, y)), f(x + w - r), f(r), f(r), pt((x + w, y + r)), f(y + h - r), f(r), f(r),
               pt((x + w - r, y + h)), f(x + r), f(r), f(r), pt((x, y + h - r)), f(y + r), f(r), f(r),
               pt((x + r, y))))


def star(cx, cy, r1, r2, n=5, rot=-90):
    import math
    pts = []
    for i in range(n * 2):
        a = math.radians(rot + i * 180.0 / n)
        r = r1 if i % 2 == 0 else r2
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return "M" + " L".join(pt(p) for p in pts) + " Z"


def heart(cx, cy, s):
    return path([("M", (cx, cy + s * 0.9)),
                 ("C", (cx - s * 1.4, cy), (cx - s * 0.9, cy - s * 1.1), (cx, cy - s * 0.45)),
                 ("C", (cx + s * 0.9, cy - s * 1.1), (cx + s * 1.4, cy), (cx, cy + s * 0.9)), ("Z",)])


def scallop(x0, x1, y, n, depth, up=False):
    """Segments of a scalloped edge from (x0,y) to (x1,y): n bumps hanging down (or up)."""
    segs = []
    w = (x1 - x0) / n
    d = -depth if up else depth
    for i in range(n):
        a = x0 + w * i
        segs.append(("C", (a + w * 0.05, y + d * 1.3), (a + w * 0.95, y + d * 1.3), (a + w, y)))
    return segs


# ---------------------------------------------------------------------------- pictures
class Pic:
    """One picture in the doll frame. Its shapes are drawn in call order."""

    def __init__(self, name, ppu=64):
        self.name = name
        self.ppu = ppu
        self.defs = []
        self.els = []
        self.n = 0
        # ids stay unique when pictures are merged (icons), and stable from run to run
        self.prefix = "k" + hashlib.md5(name.encode()).hexdigest()[:5]

    def uid(self, tag="g"):
        self.n += 1
        return "%s%s%d" % (self.prefix, tag, self.n)

    def add(self, s):
        self.els.append(s)

    # gradients ---------------------------------------------------------------
    def lin(self, stops, x1=0, y1=0, x2=0, y2=1, user=False):
        gid = self.uid("l")
        units = ' gradientUnits="userSpaceOnUse"' if user else ""
        st = "".join('<stop offset="%.2f" stop-color="%s"%s/>' % (o, c, "" if a >= 1 else ' stop-opacity="%.2f"' % a)
                     for o, c, a in stops)
        self.defs.append('<linearGradient id="%s" x1="%s" y1="%s" x2="%s" y2="%s"%s>%s</linearGradient>'
                         % (gid, f(x1), f(y1), f(x2), f(y2), units, st))
        return "url(#%s)" % gid

    def rad(self, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None, user=False):
        gid = self.uid("r")
        units = ' gradientUnits="userSpaceOnUse"' if user else ""
        foc = ""
        if fx is not None:
            foc = ' fx="%s" fy="%s"' % (f(fx) if user else "%.2f" % fx, f(fy) if user else "%.2f" % fy)
        st = "".join('<stop offset="%.2f" stop-color="%s"%s/>' % (o, c, "" if a >= 1 else ' stop-opacity="%.2f"' % a)
                     for o, c, a in stops)
        fmt = f if user else (lambda v: "%.2f" % v)
        self.defs.append('<radialGradient id="%s" cx="%s" cy="%s" r="%s"%s%s>%s</radialGradient>'
                         % (gid, fmt(cx), fmt(cy), fmt(r), foc, units, st))
        return "url(#%s)" % gid

    def vgrad(self, base, top=0.22, bottom=0.10):
        return self.lin([(0, light(base, top), 1), (0.55, base, 1), (1, dark(base, bottom), 1)])

    def side_shade(self, amount=0.20, color=None):
        c = color or INK
        return self.lin([(0, c, amount), (0.22, c, 0), (0.78, c, 0), (1, c, amount)], 0, 0, 1, 0)

    # shapes --------------------------------------------------------------------
    def clip(self, d):
        cid = self.uid("c")
        self.defs.append('<clipPath id="%s"><path d="%s"/></clipPath>' % (cid, d))
        return cid

    def part(self, d, base, *, fill=None, shade=True, outline=True, lw=LW, stroke=None,
             details=None, opacity=None, grad=(0.22, 0.10), shade_amt=0.18):
        """A filled part: gradient fill, rounded side shading, details clipped inside, outline."""
        sid = self.uid("s")
        self.defs.append('<path id="%s" d="%s"/>' % (sid, d))
        g = ['<g%s>' % ('' if opacity is None else ' opacity="%.2f"' % opacity)]
        fl = fill or self.vgrad(base, *grad)
        g.append('<use href="#%s" fill="%s"/>' % (sid, fl))
        inner = []
        if shade:
            inner.append('<use href="#%s" fill="%s"/>' % (sid, self.side_shade(shade_amt)))
        if details:
            inner += details if isinstance(details, list) else [details]
        if inner:
            cid = self.uid("c")
            self.defs.append('<clipPath id="%s"><use href="#%s"/></clipPath>' % (cid, sid))
            g.append('<g clip-path="url(#%s)">%s</g>' % (cid, "".join(inner)))
        if outline:
            g.append('<use href="#%s" fill="none" stroke="%s" stroke-width="%s" stroke-linejoin="round"/>'
                     % (sid, stroke or line_of(base), f(lw)))
        g.append('</g>')
        self.add("".join(g))
        return sid

    def flat(self, d, color, opacity=1.0, extra=""):
        return '<path d="%s" fill="%s"%s%s/>' % (d, color, "" if opacity >= 1 else ' opacity="%.2f"' % opacity, extra)

    def stroke(self, d, color, w=1.1, opacity=1.0, cap="round"):
        return '<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="%s" stroke-linejoin="round"%s/>' % (
            d, color, f(w), cap, "" if opacity >= 1 else ' opacity="%.2f"' % opacity)

    def blur(self, sd):
        fid = self.uid("f")
        self.defs.append('<filter id="%s" x="-50%%" y="-50%%" width="200%%" height="200%%"><feGaussianBlur stdDeviation="%s"/></filter>'
                         % (fid, f(sd)))
        return 'filter="url(#%s)"' % fid

    def inner(self):
        return "<defs>%s</defs>%s" % ("".join(self.defs), "".join(self.els))


# ---------------------------------------------------------------------------- writing
FRAME = (-400, -400, 800, 800)   # the whole doll frame, generous for props and wings


def _measure(inner):
    x, y, w, h = FRAME
    svg = ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="%d %d %d %d">%s</svg>'
           % (w * 2, h * 2, x, y, w, h, inner))
    with tempfile.TemporaryDirectory() as td:
        sp = os.path.join(td, "m.svg")
        pp = os.path.join(td, "m.png")
        with open(sp, "w") as fh:
            fh.write(svg)
        subprocess.run(["rsvg-convert", "-o", pp, sp], check=True)
        out = subprocess.run(["convert", pp, "-alpha", "extract", "-threshold", "1%", "-format", "%@", "info:"],
                             check=True, capture_output=True, text=True).stdout.strip()
    # WxH+X+Y in 2x pixels of FRAME
    wh, xs, ys = out.split("+")[0], out.split("+")[1], out.split("+")[2]
    pw, ph = (int(v) for v in wh.split("x"))
    px, py = int(xs), int(ys)
    if pw <= 1 and ph <= 1:
        raise RuntimeError("empty picture")
    return (x + px / 2.0, y + py / 2.0, x + (px + pw) / 2.0, y + (py + ph) / 2.0)


def _snap(b, pad=3.0):
    import math
    x0 = math.floor((b[0] - pad) / GRID) * GRID
    y0 = math.floor((b[1] - pad) / GRID) * GRID
    x1 = math.ceil((b[2] + pad) / GRID) * GRID
    y1 = math.ceil((b[3] + pad) / GRID) * GRID
    return x0, y0, x1, y1


def write(pic, root, rel, pivot=None, box=None, pivot_at=None):
    """Writes art/<rel>.svg (+ sidecar) cropped to the drawing. Returns info for the data files:
    centre of the sprite in world units (doll frame, y up), pixel size, ppu."""
    inner = pic.inner()
    raw = box if box else _measure(inner)
    b = _snap(raw)
    x0, y0, x1, y1 = b
    wpx = round((x1 - x0) * pic.ppu / S)
    hpx = round((y1 - y0) * pic.ppu / S)
    svg = ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="%s %s %s %s">%s</svg>\n'
           % (wpx, hpx, f(x0), f(y0), f(x1 - x0), f(y1 - y0), inner))
    out = os.path.join(root, rel + ".svg")
    os.makedirs(os.path.dirname(out), exist_ok=True)
    with open(out, "w") as fh:
        fh.write(svg)
    pv = pivot or (0.5, 0.5)
    if pivot_at is not None:
        # a pivot at a design-frame point (bottom-left origin fractions, as the engine reads them)
        pv = ((pivot_at[0] - x0) / (x1 - x0), (y1 - pivot_at[1]) / (y1 - y0))
    with open(os.path.join(root, rel + ".sprite.json"), "w") as fh:
        json.dump({"ppu": pic.ppu, "pivot": [round(pv[0], 4), round(pv[1], 4)]}, fh)
        fh.write("\n")
    # the pivot point in the doll frame (world units, y up)
    px = x0 + (x1 - x0) * pv[0]
    py = y1 - (y1 - y0) * pv[1]
    return {"rel": rel, "centre": (px / S, -py / S), "size": (wpx, hpx), "ppu": pic.ppu,
            "box": b, "raw": raw, "inner": inner}
