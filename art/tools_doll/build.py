#!/usr/bin/env python3
"""Writes the doll, wardrobe and makeup SVGs under art/ and their data files under art/data/.

    python3 art/tools_doll/build.py          # everything
    python3 art/tools_doll/build.py school   # only the named wardrobe sets (and the data files)

Needs rsvg-convert and ImageMagick's convert (to measure each picture before cropping it)."""
import json
import math
import os
import sys

sys.dont_write_bytecode = True

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
ART = os.path.dirname(HERE)

import svgkit  # noqa: E402
from svgkit import Pic, S  # noqa: E402
import skeleton  # noqa: E402
import body  # noqa: E402
import hair  # noqa: E402
import importlib  # noqa: E402

SET_MODULES = [importlib.import_module(m) for m in
               ("set_school", "set_beach", "set_princess", "set_winter", "set_street", "set_tea", "set_rock",
                "set_fairy", "set_colourways", "set_artclub", "set_surf", "set_ball", "set_rink", "set_rainy",
                "set_blossom", "set_idol", "set_ballet") if os.path.exists(os.path.join(HERE, m + ".py"))]
PAGE = (16.0, 26.0)   # one page of the open fashion book, world units (see art/README.md)


def res(rel):
    return "Art/" + rel


def r3(v):
    return round(v + 0.0, 3)


def rel_to(c, a):
    return [r3(c[0] - a[0]), r3(c[1] - a[1])]


def write_skeleton():
    data = {
        "ppu": skeleton.PPU_WORLD,
        "root": "middle of the doll's height, between the soles and the top of the head",
        "height": skeleton.HEIGHT,
        "feetY": skeleton.FEET_Y,
        "topY": skeleton.TOP_Y,
        "hairTopY": skeleton.HAIR_TOP_Y,
        "hatTopY": round(-skeleton.HAT_LIMIT_D / svgkit.S, 2),
        "bodyOrder": skeleton.BODY_ORDER,
        "armsOrder": skeleton.ARMS_ORDER,
        "backOrder": skeleton.BACK_ORDER,
        "fingersOrder": skeleton.FINGERS_ORDER,
        "slots": [{"id": sid, "name": name, "anchor": [anc[0], anc[1]], "order": order}
                  for sid, name, anc, order in skeleton.SLOTS],
    }
    with open(os.path.join(ART, "data", "skeleton.json"), "w") as fh:
        json.dump(data, fh, indent=2, ensure_ascii=False)
        fh.write("\n")


def layer(info, name, slot, order):
    if slot is None:
        off = [r3(info["centre"][0]), r3(info["centre"][1])]
        sid = None
    else:
        sid = skeleton.SLOT[slot][0]
        off = rel_to(info["centre"], skeleton.anchor(slot))
    d = {"name": name, "picture": res(info["rel"]), "slot": sid, "slotName": slot, "order": order, "offset": off}
    return d


def build_dolls():
    out = []
    for d in body.DOLLS:
        base = "dolls/" + d["id"] + "/"
        layers = []
        hf, hb = hair.STYLES[d["hair_style"]](d["hair"], Pic(d["id"] + "hf", 96), Pic(d["id"] + "hb", 96))
        todo = [
            (hb, "hair_back", "HAIR", skeleton.BACK_ORDER),
            (body.body_pic(d), "body", None, skeleton.BODY_ORDER),
            (body.base_bottom_pic(d), "base_bottom", "LOWER", skeleton.order("LOWER")),
            (body.base_top_pic(d), "base_top", "UPPER", skeleton.order("UPPER")),
            (body.arms_pic(d), "arms", None, skeleton.ARMS_ORDER),
            (body.fingers_pic(d), "fingers", None, skeleton.FINGERS_ORDER),
            (body.cheek_pic(d), "cheek", "CHEEK", skeleton.order("CHEEK")),
            (body.lips_pic(d), "lips", "LIPS", skeleton.order("LIPS")),
            (body.eyes_pic(d), "eyes", "EYES", skeleton.order("EYES")),
            (hf, "hair_front", "HAIR", skeleton.order("HAIR")),
        ]
        for pic, name, slot, order in todo:
            info = svgkit.write(pic, ART, base + name)
            layers.append(layer(info, name, slot, order))
        out.append({"id": d["id"], "name": d["name"],
                    "display": {"en": d["name"], "vi": d["vi"]},
                    "bio": {"en": d["bio"], "vi": d["bio_vi"]},
                    "skin": d["skin"],
                    "layers": layers})
        print("doll", d["id"])
    data = {"ppuNote": "pictures carry their own ppu in the .sprite.json next to them",
            "offsets": "a layer with a slot is part of that slot's default object and its offset is from the "
                       "slot's anchor; a layer without a slot is a child of the doll root, offset from the root",
            "dolls": out}
    with open(os.path.join(ART, "data", "dolls.json"), "w") as fh:
        json.dump(data, fh, indent=2, ensure_ascii=False)
        fh.write("\n")


def union(boxes):
    return (min(b[0] for b in boxes), min(b[1] for b in boxes), max(b[2] for b in boxes), max(b[3] for b in boxes))


def layout(entries):
    """Lays a set's items out on a book page: a grid in slot order, each item scaled to its cell."""
    n = len(entries)
    cols = 2 if n <= 6 else 3
    rows = int(math.ceil(n / float(cols)))
    pw, ph = PAGE
    top = ph / 2 - 3.0          # room for the page's name tag
    bottom = -ph / 2 + 1.0
    cw = (pw - 1.6) / cols
    ch = (top - bottom) / rows
    for k, e in enumerate(entries):
        r, c = divmod(k, cols)
        in_row = min(cols, n - r * cols)
        x0 = -(in_row * cw) / 2 + cw * (c + 0.5)
        y0 = top - ch * (r + 0.5)
        b = e["_box"]
        w, h = (b[2] - b[0]) / S, (b[3] - b[1]) / S
        s = min(1.0, 0.86 * cw / w, 0.86 * ch / h)
        bc = ((b[0] + b[2]) / 2 / S, -(b[1] + b[3]) / 2 / S)
        mc = e["_centre"]
        e["book"] = {"pos": [r3(x0 + (mc[0] - bc[0]) * s), r3(y0 + (mc[1] - bc[1]) * s)], "scale": r3(s)}


def build_wardrobe(only=None):
    path = os.path.join(ART, "data", "wardrobe.json")
    old = {}
    if only and os.path.exists(path):
        with open(path) as fh:
            old = {s["key"]: s for s in json.load(fh)["sets"]}
    sets = []
    names = set()
    all_sets = []
    for mod in SET_MODULES:
        b = mod.build()
        all_sets += b if isinstance(b, list) else [b]
    for st in all_sets:
        if only and st.key not in only:
            if st.key in old:
                sets.append(old[st.key])
            continue
        entries = []
        for it in st.items:
            assert it.name not in names, it.name
            names.add(it.name)
            sid, anc, base = skeleton.SLOT[it.slot]
            rel = "wardrobe/%s/%s" % (st.key, it.key)
            info = svgkit.write(it.main, ART, rel)
            if info["raw"][1] < skeleton.HAT_LIMIT_D:
                print("warning: %s reaches above the screen's top at (0, 15) scale 1.2" % it.name)
            e = {"name": it.name, "slot": sid, "slotName": it.slot, "picture": res(rel),
                 "orderOffset": it.offset,
                 "conflicts": [skeleton.SLOT[c][0] for c in it.conflicts],
                 "conflictNames": list(it.conflicts),
                 "localPos": rel_to(info["centre"], anc),
                 "price": it.price, "ads": it.ads}
            boxes = [info["box"]]
            atts = []
            for suffix, pic, oo in it.atts:
                ai = svgkit.write(pic, ART, rel + "_" + suffix)
                atts.append({"picture": res(ai["rel"]), "orderOffset": oo,
                             "localPos": rel_to(ai["centre"], info["centre"])})
                boxes.append(ai["box"])
            e["attachments"] = atts
            if it.slot == "HAND":
                # worn, the two hands sit far apart; the icon pulls them together so it reads small
                ic = Pic(it.name + "icon", 64)
                layers = [(oo, pic) for _, pic, oo in it.atts] + [(it.offset, it.main)]
                body_ = "".join(pic.inner() for _, pic in sorted(layers, key=lambda t: t[0]))
                gid = ic.uid("all")
                cr, cl = ic.clip("M0,-400 H400 V400 H0 Z"), ic.clip("M0,-400 H-400 V400 H0 Z")
                ic.defs.append('<g id="%s">%s</g>' % (gid, body_))
                ic.add('<use href="#%s" clip-path="url(#%s)" transform="translate(-28,0)"/>' % (gid, cr))
                ic.add('<use href="#%s" clip-path="url(#%s)" transform="translate(28,0)"/>' % (gid, cl))
                ii = svgkit.write(ic, ART, rel + "_icon")
                e["icon"] = res(ii["rel"])
            elif atts:
                # one flat picture of the whole item for the book and the unlock view
                ic = Pic(it.name + "icon", 64)
                layers = [(oo, pic) for _, pic, oo in it.atts] + [(it.offset, it.main)]
                for _, pic in sorted(layers, key=lambda t: t[0]):
                    ic.add(pic.inner())
                ii = svgkit.write(ic, ART, rel + "_icon", box=union(boxes))
                e["icon"] = res(ii["rel"])
            else:
                e["icon"] = e["picture"]
            e["_box"] = union(boxes)
            e["_centre"] = info["centre"]
            entries.append(e)
        layout(entries)
        for e in entries:
            del e["_box"], e["_centre"]
        sets.append({"key": st.key, "name": st.name, "display": {"en": st.en, "vi": st.vi},
                     "isHalfSet": st.half, "otherSet": st.other, "items": entries})
        print("set", st.key, len(entries))
    data = {"page": {"size": list(PAGE), "note": "book.pos/scale place each item on a page of this size, "
                     "origin at the page centre, y up"},
            "sets": sets}
    with open(path, "w") as fh:
        json.dump(data, fh, indent=2, ensure_ascii=False)
        fh.write("\n")


def main():
    args = sys.argv[1:]
    os.makedirs(os.path.join(ART, "data"), exist_ok=True)
    write_skeleton()
    if not args or "dolls" in args:
        build_dolls()
    sets = [a for a in args if a not in ("dolls", "makeup")]
    if not args or sets:
        build_wardrobe(sets or None)
    if (not args or "makeup" in args) and os.path.exists(os.path.join(HERE, "makeup.py")):
        importlib.import_module("makeup").build(ART)


if __name__ == "__main__":
    main()
