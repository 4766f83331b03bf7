#!/usr/bin/env python3
"""Writes assets/ItemSets/<Key>.json, one item-set template per wardrobe set, from
art/data/wardrobe.json (slots, draw offsets, conflicts, offsets, prices, ad locks, attachments,
book places) and the pictures' sizes. Run from the repository root after the wardrobe changes:
    /usr/bin/python3 tools/make_itemsets.py
"""
import json, os, re, struct, subprocess, sys, tempfile, zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BASE = [100, 90, 86, 82, 84, 50, 60, 40, 20, 30, 80, 76, 78, 78]  # slot base draw orders
LAYER_2D = json.load(open(os.path.join(ROOT, "tools", "layers.json")))["layers"]["LAYER_2D"]

def picture_size(resource):
    rel = resource[len("Art/"):]
    svg = open(os.path.join(ROOT, "art", rel + ".svg")).read(4000)
    w = float(re.search(r'\swidth="([\d.]+)', svg).group(1))
    h = float(re.search(r'\sheight="([\d.]+)', svg).group(1))
    ppu = 32.0
    side = os.path.join(ROOT, "art", rel + ".sprite.json")
    if os.path.exists(side):
        ppu = float(json.load(open(side)).get("ppu", 32))
    return w / ppu, h / ppu

def r(x):
    return round(x, 4)

MASK_CELLS = 16  # the longer side of an item's hit mask

def png_alpha(path):
    """Alpha rows of an 8-bit RGBA PNG (what rsvg-convert writes)."""
    data = open(path, "rb").read()
    pos, idat, w, h = 8, b"", 0, 0
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            w, h, depth, colour = struct.unpack(">IIBB", body[:10])
            if depth != 8 or colour != 6:
                raise SystemExit("%s: expected 8-bit RGBA" % path)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    raw, stride, rows, prev = zlib.decompress(idat), w * 4, [], bytearray(w * 4)
    for y in range(h):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - 4] if i >= 4 else 0
            b, c = prev[i], prev[i - 4] if i >= 4 else 0
            if f == 1: line[i] = (line[i] + a) & 255
            elif f == 2: line[i] = (line[i] + b) & 255
            elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([line[x * 4 + 3] for x in range(w)])
        prev = line
    return rows

def hit_mask(resource, w, h):
    """Which cells of the picture are drawn, top row first: taps on the empty corners of a
    picture's box (the space beside braids, under a hat's brim) go to what is drawn there."""
    cols = max(1, round(MASK_CELLS * min(1.0, w / h)))
    rows = max(1, round(MASK_CELLS * min(1.0, h / w)))
    svg = os.path.join(ROOT, "art", resource[len("Art/"):] + ".svg")
    with tempfile.TemporaryDirectory() as tmp:
        png = os.path.join(tmp, "m.png")
        # Rendered larger than the grid, then a cell counts when a fair share of it is drawn.
        k = 4
        subprocess.run(["rsvg-convert", "-w", str(cols * k), "-h", str(rows * k), "-o", png, svg], check=True)
        alpha = png_alpha(png)
    out = []
    for y in range(rows):
        line = ""
        for x in range(cols):
            drawn = sum(1 for yy in range(k) for xx in range(k) if alpha[y * k + yy][x * k + xx] > 96)
            line += "1" if drawn * 4 >= k * k else "0"
        out.append(line)
    return out

def item_node(item):
    slot = item["slot"]
    order = BASE[slot] + item["orderOffset"]
    w, h = picture_size(item["picture"])
    pos = item["book"]["pos"]
    s = item["book"]["scale"]
    children, attach_refs = [], []
    for i, a in enumerate(item["attachments"]):
        name = "Attachment%d" % i
        lp = a["localPos"]
        children.append({
            "name": name, "layer": LAYER_2D, "position": [r(lp[0]), r(lp[1]), 0],
            "components": [{"type": "SpriteRenderer", "sprite": a["picture"], "order": BASE[slot] + a["orderOffset"]}],
            "children": [{"name": "Outline", "active": False, "layer": LAYER_2D,
                          "components": [{"type": "SpriteRenderer", "sprite": a["picture"],
                                          "order": BASE[slot] + a["orderOffset"] - 1,
                                          "material": "Dressup/Materials/Outline"}]}]})
        attach_refs.append({"ref": "Content/%s/%s" % (item["name"], name), "component": "SpriteRenderer"})
    lp = item["localPos"]
    wearable = {"type": "ItemWearable",
                "_itemSet": {"ref": "", "component": "ItemSets"},
                "_slotID": item["slotName"],
                "_indexOffset": item["orderOffset"],
                "_slotConflict": item["conflictNames"],
                "_attatchment": attach_refs,
                "_isDefault": False,
                "_position": [r(lp[0]), r(lp[1]), 0],
                "_costInCoin": item["price"],
                "_isRequireAds": item["ads"],
                "_hitMask": hit_mask(item["picture"], w, h)}
    # Hand pieces are worn far apart; the book shows them pulled together and larger.
    if item["slotName"] == "HAND" and item.get("icon") and item["icon"] != item["picture"]:
        wearable["_bookSprite"] = item["icon"]
    return {
        "name": item["name"], "layer": LAYER_2D, "position": [r(pos[0]), r(pos[1]), 0], "scale": [r(s), r(s), 1],
        "components": [
            {"type": "SpriteRenderer", "sprite": item["picture"], "order": order},
            {"type": "BoxCollider", "size": [r(w), r(h), 0.2]},
            wearable],
        "children": children}

def set_template(st):
    return {
        "name": st["name"], "layer": LAYER_2D,
        "components": [{"type": "ItemSets", "_catalogName": st["display"]["en"],
                        "_content": {"ref": "Content"},
                        "_camera": {"ref": "CaptureCamera", "component": "Camera"},
                        "_isHalfSet": st["isHalfSet"], "_otherSets": st["otherSet"],
                        "_displayName": [st["display"]["en"], st["display"]["vi"]]}],
        "children": [
            {"name": "Content", "layer": LAYER_2D, "children": [item_node(i) for i in st["items"]]},
            # A page is 16 x 26 units around its centre; the camera frames it at 1252 x 1868.
            {"name": "CaptureCamera", "active": False, "position": [0, 0, -20],
             "components": [{"type": "Camera", "orthographic": True, "orthographicSize": 13,
                             "cullingMask": 1 << LAYER_2D, "clearFlags": "SolidColor",
                             "backgroundColor": "#FFF3E2FF"}]}]}

def main():
    data = json.load(open(os.path.join(ROOT, "art", "data", "wardrobe.json")))
    out = os.path.join(ROOT, "assets", "ItemSets")
    os.makedirs(out, exist_ok=True)
    for st in data["sets"]:
        key = "".join(p.capitalize() for p in st["key"].split("_"))
        with open(os.path.join(out, key + ".json"), "w") as f:
            json.dump(set_template(st), f, ensure_ascii=False, indent=1)
            f.write("\n")
        print(key, len(st["items"]))

if __name__ == "__main__":
    sys.exit(main())
