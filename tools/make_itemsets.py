#!/usr/bin/env python3
"""Writes assets/ItemSets/<Key>.json, one item-set template per wardrobe set, from
art/data/wardrobe.json (slots, draw offsets, conflicts, offsets, prices, ad locks, attachments,
book places) and the pictures' sizes. Run from the repository root after the wardrobe changes:
    /usr/bin/python3 tools/make_itemsets.py
"""
import json, os, re, sys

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
    return {
        "name": item["name"], "layer": LAYER_2D, "position": [r(pos[0]), r(pos[1]), 0], "scale": [r(s), r(s), 1],
        "components": [
            {"type": "SpriteRenderer", "sprite": item["picture"], "order": order},
            {"type": "BoxCollider", "size": [r(w), r(h), 0.2]},
            {"type": "ItemWearable",
             "_itemSet": {"ref": "", "component": "ItemSets"},
             "_slotID": item["slotName"],
             "_indexOffset": item["orderOffset"],
             "_slotConflict": item["conflictNames"],
             "_attatchment": attach_refs,
             "_isDefault": False,
             "_position": [r(lp[0]), r(lp[1]), 0],
             "_costInCoin": item["price"],
             "_isRequireAds": item["ads"]}],
        "children": children}

def set_template(st):
    return {
        "name": st["name"], "layer": LAYER_2D,
        "components": [{"type": "ItemSets", "_catalogName": st["display"]["en"],
                        "_content": {"ref": "Content"},
                        "_camera": {"ref": "CaptureCamera", "component": "Camera"},
                        "_isHalfSet": st["isHalfSet"], "_otherSets": st["otherSet"]}],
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
