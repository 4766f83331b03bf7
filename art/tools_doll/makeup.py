"""Makeup: the worn layers (cheeks, lips, eye looks, aligned to the shared face) and the kit's
pieces (cheek palettes, lipsticks with caps, eye palettes, the brush with a tintable tip)."""
import json
import math
import os

import svgkit
from svgkit import Pic, S, path, ell, circ, light, dark, mix, line_of, f, heart, rrect, star, flipx
from geo import smooth, sym, pair
import skeleton
import body
import kit

CHEEKS = [("peach", "Peach Glow", "#ffa889"), ("rose", "Rose Petal", "#ff7faa"),
          ("coral", "Coral Kiss", "#ff7b6b"), ("berry", "Berry Sweet", "#d97ee6")]
LIPSTICKS = [("cherry", "Cherry Red", "#e8425f"), ("bubblegum", "Bubblegum", "#ff76b0"),
             ("coral", "Sunset Coral", "#ff7f5c"), ("plum", "Plum Jam", "#a9447f"),
             ("rosewood", "Rosewood", "#c4656f")]
VI = {"Peach Glow": "Hồng đào rạng rỡ", "Rose Petal": "Cánh hoa hồng", "Coral Kiss": "San hô ngọt ngào",
      "Berry Sweet": "Quả mọng", "Cherry Red": "Đỏ anh đào", "Bubblegum": "Hồng kẹo ngọt",
      "Sunset Coral": "San hô hoàng hôn", "Plum Jam": "Mứt mận", "Sweet Pink": "Hồng ngọt ngào",
      "Ocean Glitter": "Đại dương lấp lánh", "Golden Glam": "Ánh vàng kiêu sa", "Lilac Star": "Ngôi sao tím",
      "Rosewood": "Gỗ hồng", "Smoky Night": "Đêm khói", "Emerald Wing": "Cánh ngọc lục bảo"}
EYES = [("pink", "Sweet Pink", ["#ff9ec4", "#ffd1e3"], "#4a2740"),
        ("ocean", "Ocean Glitter", ["#6ccbe8", "#bff0f5"], "#27405a"),
        ("gold", "Golden Glam", ["#e7a94a", "#ffe3a3"], "#3e2518"),
        ("lilac", "Lilac Star", ["#b68cf0", "#e6d6ff"], "#3a2858"),
        ("smoky", "Smoky Night", ["#6f6a86", "#c9c3dc"], "#241c2e"),
        ("emerald", "Emerald Wing", ["#3fbf8f", "#bff2dc"], "#1f3b34")]

SHADOW_R = [("M", (8, -163.5)), ("C", (8.5, -176), (14.5, -181.5), (20, -181.5)),
            ("C", (26, -181.5), (30.5, -177.5), (32, -172)), ("L", (36, -171)),
            ("C", (36, -184), (28.5, -191), (20, -191)),
            ("C", (11.5, -191), (6, -184), (5.5, -165)), ("Z",)]


def res(rel):
    return "Art/" + rel


# ---------------------------------------------------------------------------- worn layers
def cheek_worn(c, k):
    p = Pic("cheek%d" % k, 128)
    g = p.rad([(0, c, 0.62), (0.55, c, 0.32), (1, c, 0)])
    for sx in (1, -1):
        p.add('<path d="%s" fill="%s"/>' % (ell(sx * 27, -148.5, 11, 7), g))
        # three little glints, the look of brushed-on colour
        d = " ".join("M%s,%s l%s,-2.6" % (f(sx * (22 + 3.2 * j)), f(-146.5), f(sx * 1.4)) for j in range(3))
        p.add(p.stroke(d, "#ffffff", 0.9, 0.75))
    return p


def lips_worn(c, k):
    p = Pic("lips%d" % k, 128)
    cx, cy, s = 0, -138, 1.08
    segs = [tuple([seg[0]] + [(cx + (q[0] - cx) * s, cy + (q[1] - cy) * s) for q in seg[1:]]) for seg in body.LIPS]
    g = p.lin([(0, light(c, 0.12), 1), (0.5, c, 1), (1, dark(c, 0.12), 1)])
    p.part(path(segs), c, fill=g, stroke=dark(c, 0.3), lw=0.8, shade=False, details=[
        p.flat(ell(1.5, -135.8, 3.0, 1.1), "#ffffff", 0.7), p.flat(ell(-3.2, -140.6, 1.4, 0.6), "#ffffff", 0.5)])
    p.add(p.stroke(body.MOUTH_LINE, dark(c, 0.45), 1.0, 0.95))
    return p


def eyes_worn(look, k):
    key, _, (c1, c2), liner = look
    p = Pic("eyes%d" % k, 128)
    blur = p.blur(0.9)
    for sx in (1, -1):
        segs = SHADOW_R if sx > 0 else flipx(SHADOW_R)
        g = p.lin([(0, c2, 0.0), (0.45, c2, 0.75), (1, c1, 0.95)])
        p.add('<path d="%s" fill="%s" %s/>' % (path(segs), g, blur))
        lid = body.LID if sx > 0 else flipx(body.LID)
        p.add('<path d="%s" fill="%s"/>' % (path(lid), liner))
        if key in ("gold", "ocean", "smoky", "emerald"):
            # a longer wing
            w = "M%s,-171 L%s,-178 L%s,-169.5 Z" % (f(sx * 31), f(sx * 39.5), f(sx * 32.5))
            p.add(p.flat(w, liner))
        lash = {"pink": [(12, -180, -1, -4), (17, -182, 0, -4.5), (23, -182, 1, -4.5), (28, -179, 2, -4)],
                "ocean": [(15, -182, 0, -3.5), (21, -182.5, 1, -4), (27, -180, 2, -4)],
                "gold": [(11, -179, -1, -4.5), (16, -182, 0, -5), (21.5, -182.5, 1, -5.5), (27, -180, 2.2, -5), (31.5, -176, 3, -4)],
                "lilac": [(14, -181, -0.5, -4), (20, -182.5, 0.5, -4.5), (26, -180.5, 1.8, -4.5)],
                "smoky": [(12, -180, -1, -4.5), (17.5, -182, 0, -5), (23, -182, 1, -5), (28.5, -179, 2.2, -4.5)],
                "emerald": [(16, -182, 0, -3.5), (22, -182.5, 1, -4), (28, -179.5, 2, -4)]}[key]
        d = " ".join("M%s,%s q%s,%s %s,%s" % (f(sx * x), f(y), f(sx * dx * 0.2), f(dy * 0.6), f(sx * dx), f(dy)) for x, y, dx, dy in lash)
        p.add(p.stroke(d, liner, 1.2))
        if key == "ocean":
            for (x, y, r) in [(14, -186, 0.9), (20, -187.5, 0.7), (26, -185, 0.9), (31, -180, 0.7), (23, -184, 0.5)]:
                p.add(p.flat(circ(sx * x, y, r), "#ffffff", 0.95))
        if key == "lilac":
            p.add(kit.sparkle(p, sx * 36, -162, 3.4, "#ffffff", 0.95))
            p.add(p.flat(star(sx * 33.5, -156, 1.8, 0.8), c1, 0.95))
        if key == "pink":
            p.add(p.flat(heart(sx * 33, -159, 1.8), c1, 0.95))
        if key == "gold":
            p.add(p.stroke("M%s,-153.5 Q%s,-154.8 %s,-159" % (f(sx * 22), f(sx * 28), f(sx * 31)), liner, 1.1, 0.8))
    return p


# ---------------------------------------------------------------------------- kit pieces
def palette(c, k):
    """A round cheek compact, lid open, seen from above (about 4 units across)."""
    p = Pic("palette%d" % k, 64)
    case = "#fbe3ef"
    p.part(circ(0, 0, 40), case, fill=p.rad([(0, "#ffffff", 1), (0.7, case, 1), (1, dark(case, 0.12), 1)], 0.4, 0.35, 0.75))
    p.add(p.stroke("M-34,-14 A36,36 0 0,1 -10,-35", "#ffffff", 2.5, 0.8))
    p.part(circ(0, 0, 30), c, fill=p.rad([(0, light(c, 0.35), 1), (1, dark(c, 0.08), 1)], 0.45, 0.4, 0.7),
           lw=1.2, details=[p.flat(heart(0, 0, 11), light(c, 0.22), 0.9), p.stroke(heart(0, 0, 11), dark(c, 0.15), 1.0, 0.5),
                            p.flat(ell(-12, -14, 7, 4), "#ffffff", 0.45)])
    p.add(kit.sparkle(p, 16, -16, 4, "#ffffff", 0.9))
    return p


LIP_W = 4.2           # half width of the lipstick tube (design units, 20 per unit)


def lipstick(c, k):
    """Lipstick without its cap; pivot at the bottom centre. Tube 0..-8.6, bullet up to -19."""
    p = Pic("lipstick%d" % k, 256)
    tube = "#f7d7e6"
    p.part(rrect(-LIP_W, -8.6, LIP_W * 2, 8.6, 1.2), tube,
           fill=p.lin([(0, dark(tube, 0.1), 1), (0.35, "#ffffff", 1), (1, dark(tube, 0.15), 1)], 0, 0, 1, 0), lw=0.6)
    p.add(p.stroke("M%s,-3 H%s" % (f(-LIP_W), f(LIP_W)), "#e6b85c", 0.9, 0.9))
    p.part(rrect(-3.4, -11.2, 6.8, 3.0, 0.6), "#f2c96a",
           fill=p.lin([(0, "#d9a640", 1), (0.4, "#fff0b8", 1), (1, "#c99530", 1)], 0, 0, 1, 0), lw=0.5, shade=False)
    bullet = [("M", (-2.8, -10.8)), ("L", (-2.8, -17)), ("C", (-2.8, -18.6), (-1.2, -19.6), (0.6, -20)),
              ("L", (2.8, -20.4)), ("L", (2.8, -10.8)), ("Z",)]
    p.part(path(bullet), c, fill=p.lin([(0, dark(c, 0.15), 1), (0.4, light(c, 0.3), 1), (1, dark(c, 0.2), 1)], 0, 0, 1, 0),
           lw=0.5, shade=False, details=[p.stroke("M-1.4,-12 V-17.5", "#ffffff", 0.7, 0.6)])
    return p


def lipstick_cap(c, k):
    """The cap; pivot at its bottom centre, 14 tall (0.7 units), a band of the colour inside."""
    p = Pic("lipcap%d" % k, 256)
    w = LIP_W + 0.5
    cap = "#fde8f1"
    p.part(rrect(-w, -15, w * 2, 15, 1.6), cap,
           fill=p.lin([(0, dark(cap, 0.08), 1), (0.35, "#ffffff", 1), (1, dark(cap, 0.14), 1)], 0, 0, 1, 0), lw=0.6,
           details=[p.flat(rrect(-w, -6, w * 2, 2.4, 0), c, 0.95), p.stroke("M-2.6,-13 V-9", "#ffffff", 0.8, 0.9)])
    p.add(p.flat(heart(0, -11, 1.3), c, 0.95))
    return p


def eye_piece(look, k):
    """A little quad eyeshadow palette showing the look's colours (about 1.2 units)."""
    key, _, (c1, c2), liner = look
    p = Pic("eyepiece%d" % k, 256)
    case = "#f4eefb"
    p.part(rrect(-12, -12, 24, 24, 4.5), case, fill=p.lin([(0, "#ffffff", 1), (1, dark(case, 0.1), 1)]), lw=0.6)
    for (x, y, col) in [(-5.2, -5.2, c2), (5.2, -5.2, c1), (-5.2, 5.2, c1), (5.2, 5.2, liner)]:
        p.part(circ(x, y, 4.2), col, fill=p.rad([(0, light(col, 0.35), 1), (1, col, 1)], 0.4, 0.35, 0.7), lw=0.5, shade=False)
    p.add(kit.sparkle(p, -6.5, -6.5, 1.6, "#ffffff", 0.9) + kit.sparkle(p, 4, 4, 1.2, "#ffffff", 0.8))
    return p


BRUSH_TIP_Y = -118     # where the tip's picture centre sits above the grip (design units)


def brush_handle():
    """Brush upright; pivot at the grip. The tip is its own picture so it can be tinted."""
    p = Pic("brush", 64)
    c = "#f6a9c8"
    p.part(rrect(-3.4, -86, 6.8, 110, 3.4), c, fill=p.lin([(0, dark(c, 0.12), 1), (0.35, light(c, 0.4), 1), (1, dark(c, 0.15), 1)], 0, 0, 1, 0))
    p.add(p.stroke("M-1.2,-80 V18", "#ffffff", 1.2, 0.6))
    p.part(circ(0, 24, 3.4), "#f2c96a", shade=False, lw=1.0)
    ferrule = [("M", (-4.2, -84)), ("L", (-5.2, -100)), ("L", (5.2, -100)), ("L", (4.2, -84)), ("Z",)]
    p.part(path(ferrule), "#e9d9a8", fill=p.lin([(0, "#c9a44a", 1), (0.4, "#fff3c4", 1), (1, "#b88f38", 1)], 0, 0, 1, 0), shade=False)
    p.add(p.stroke("M-4.6,-91 H4.6", "#b88f38", 0.9, 0.8))
    p.add(kit.sparkle(p, 1.5, -40, 2.2, "#ffffff", 0.8))
    return p


def brush_tip():
    """The bristles in white and soft grey: the kit tints this picture."""
    p = Pic("brushtip", 64)
    tip = [(0, -140), (8, -134), (11, -120), (9, -106), (5.5, -99, "c"), (-5.5, -99, "c"), (-9, -106), (-11, -120), (-8, -134)]
    p.part(smooth(tip, True, 0.5), "#ffffff", fill=p.lin([(0, "#ffffff", 1), (0.6, "#f4f4f6", 1), (1, "#c9c9d1", 1)]),
           stroke="#a9a9b6", details=[p.stroke("M-4,-104 Q-5,-120 -2,-134 M3,-104 Q4,-118 2,-132", "#b9b9c4", 1.0, 0.7),
                                     p.flat(ell(-3.5, -126, 2.5, 6), "#ffffff", 0.9)])
    return p


# ---------------------------------------------------------------------------- build
def build(art):
    items = []
    base = "makeup/"
    for slot, lst, fn, kind in (("CHEEK", CHEEKS, cheek_worn, "CHEEK"), ("LIPS", LIPSTICKS, lips_worn, "LIPS"),
                                ("EYES", EYES, eyes_worn, "EYES")):
        sid, anc, order = skeleton.SLOT[slot]
        for k, entry in enumerate(lst):
            key, name = entry[0], entry[1]
            pic = fn(entry[2] if slot != "EYES" else entry, k)
            info = svgkit.write(pic, art, base + "worn/%s_%s" % (slot.lower(), key))
            items.append({"name": "Makeup_%s_%s" % (slot.capitalize(), key.capitalize()), "display": {"en": name, "vi": VI[name]},
                          "slot": sid, "slotName": slot, "type": kind, "index": k,
                          "picture": res(info["rel"]), "orderOffset": 1,
                          "localPos": [round(info["centre"][0] - anc[0], 3), round(info["centre"][1] - anc[1], 3)],
                          "color": entry[2] if slot != "EYES" else entry[2][0]})
    kitd = {"palettes": [], "lipsticks": [], "eyes": []}
    for k, (key, name, c) in enumerate(CHEEKS):
        info = svgkit.write(palette(c, k), art, base + "kit/palette_%s" % key)
        kitd["palettes"].append({"index": k, "picture": res(info["rel"]), "brushColor": c})
    for k, (key, name, c) in enumerate(LIPSTICKS):
        b = svgkit.write(lipstick(c, k), art, base + "kit/lipstick_%s" % key, box=(-6, -22, 6, 1), pivot_at=(0, 0))
        cp = svgkit.write(lipstick_cap(c, k), art, base + "kit/lipstick_%s_cap" % key, box=(-6, -16.5, 6, 1), pivot_at=(0, 0))
        kitd["lipsticks"].append({"index": k, "picture": res(b["rel"]), "cap": res(cp["rel"]),
                                  "capClosedY": 0.325, "capOpenY": 0.8, "color": c})
    for k, look in enumerate(EYES):
        info = svgkit.write(eye_piece(look, k), art, base + "kit/eyes_%s" % look[0])
        kitd["eyes"].append({"index": k, "picture": res(info["rel"])})
    h = svgkit.write(brush_handle(), art, base + "kit/brush", pivot_at=(0, 0))
    t = svgkit.write(brush_tip(), art, base + "kit/brush_tip")
    kitd["brush"] = {"picture": res(h["rel"]), "tip": res(t["rel"]),
                     "tipLocalPos": [round(t["centre"][0], 3), round(t["centre"][1], 3)],
                     "baseColor": "#FFFFFFFF",
                     "note": "upright, pivot at the grip; the tip is white/grey for tinting; lies in the kit "
                             "rotated 90 degrees about z"}
    data = {"note": "worn makeup is drawn over the doll's own eyes/cheeks/lips (slot base order + 1); "
                    "localPos is from the slot anchor. Lipsticks and eye palettes are drawn small "
                    "(about 1 unit) to sit under kit slots scaled about 4, matching the hand's pick scales "
                    "4.2 and 4.7; palettes (4 units) and the brush (8 units) are full size.",
            "items": items, "kit": kitd}
    with open(os.path.join(art, "data", "makeup.json"), "w") as fh:
        json.dump(data, fh, indent=2, ensure_ascii=False)
        fh.write("\n")
    print("makeup", len(items))
