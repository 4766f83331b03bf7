#!/usr/bin/env python3
"""Dresses dolls from the data files the way the game will (anchor + offset, draw orders, default
objects, conflicts) and writes PNGs to look at. Uses only art/data/*.json and the SVGs.

    python3 art/tools_doll/preview.py OUT.png doll01 School_Blouse School_Skirt ...
    python3 art/tools_doll/preview.py --page school OUT.png     # a book page layout
"""
import hashlib
import json
import os
import subprocess
import sys

sys.dont_write_bytecode = True

HERE = os.path.dirname(os.path.abspath(__file__))
ART = os.path.dirname(HERE)
CACHE = "/tmp/pd_doll_preview"
P = 40.0          # preview pixels per world unit


def load(name):
    with open(os.path.join(ART, "data", name)) as fh:
        return json.load(fh)


def png(picture, ppu_out=P):
    rel = picture[len("Art/"):]
    svg = os.path.join(ART, rel + ".svg")
    with open(os.path.join(ART, rel + ".sprite.json")) as fh:
        ppu = json.load(fh)["ppu"]
    key = hashlib.md5((svg + str(os.path.getmtime(svg)) + str(ppu_out)).encode()).hexdigest()
    out = os.path.join(CACHE, key + ".png")
    if not os.path.exists(out):
        os.makedirs(CACHE, exist_ok=True)
        subprocess.run(["rsvg-convert", "-z", str(ppu_out / ppu), "-o", out, svg], check=True)
    size = subprocess.run(["identify", "-format", "%w %h", out], capture_output=True, text=True, check=True).stdout
    w, h = (int(v) for v in size.split())
    return out, w, h


def compose(layers, out, size=(16, 26), centre=(0, 0.3), bg="#fff3ec", scale=1.0):
    """layers: (order, picture, world_x, world_y, scale)"""
    W, H = int(size[0] * P), int(size[1] * P)
    cmd = ["convert", "-size", "%dx%d" % (W, H), "xc:" + bg]
    for k, (order, pic, x, y, s) in sorted(enumerate(layers), key=lambda t: (t[1][0], t[0])):
        f, w, h = png(pic, P * s)
        px = (x - centre[0]) * P + W / 2 - w / 2
        py = H / 2 - (y - centre[1]) * P - h / 2
        cmd += [f, "-geometry", "%+d%+d" % (round(px), round(py)), "-composite"]
    cmd.append(out)
    subprocess.run(cmd, check=True)


def dress(doll_id, item_names, makeup_names=()):
    sk = {s["id"]: s for s in load("skeleton.json")["slots"]}
    doll = next(d for d in load("dolls.json")["dolls"] if d["id"] == doll_id)
    items = {}
    for st in load("wardrobe.json")["sets"]:
        for it in st["items"]:
            items[it["name"]] = it
    if os.path.exists(os.path.join(ART, "data", "makeup.json")):
        for it in load("makeup.json")["items"]:
            items[it["name"]] = it
    worn = {}
    for n in item_names:
        it = items[n]
        worn[it["slot"]] = it
        for other in list(worn):
            o = worn[other]
            if other != it["slot"] and (other in it.get("conflicts", []) or it["slot"] in o.get("conflicts", [])):
                del worn[other]
    layers = []
    for l in doll["layers"]:
        if l["slot"] is None:
            layers.append((l["order"], l["picture"], l["offset"][0], l["offset"][1], 1))
        elif l["slot"] not in worn or l["slot"] in (2, 3, 4):
            a = sk[l["slot"]]["anchor"]
            layers.append((l["order"], l["picture"], a[0] + l["offset"][0], a[1] + l["offset"][1], 1))
    for sid, it in worn.items():
        a = sk[sid]["anchor"]
        x, y = a[0] + it["localPos"][0], a[1] + it["localPos"][1]
        base = sk[sid]["order"]
        layers.append((base + it["orderOffset"], it["picture"], x, y, 1))
        for at in it.get("attachments", []):
            layers.append((base + at["orderOffset"], at["picture"], x + at["localPos"][0], y + at["localPos"][1], 1))
    return layers


def page(set_key, out):
    st = next(s for s in load("wardrobe.json")["sets"] if s["key"] == set_key)
    pw, ph = load("wardrobe.json")["page"]["size"]
    layers = []
    for it in st["items"]:
        b = it["book"]
        layers.append((0, it["icon"], b["pos"][0] if it["icon"] == it["picture"] else None, b["pos"][1], b["scale"]))
    # icons of items with attachments are centred on the whole item; place them by their own box
    fixed = []
    for it in st["items"]:
        b = it["book"]
        s = b["scale"]
        x, y = b["pos"]
        fixed.append((1, it["picture"], x, y, s))
        for at in it["attachments"]:
            fixed.append((1 + at["orderOffset"] / 100.0, at["picture"], x + at["localPos"][0] * s, y + at["localPos"][1] * s, s))
    compose(fixed, out, size=(pw, ph), centre=(0, 0), bg="#fdf0e2")


if __name__ == "__main__":
    a = sys.argv[1:]
    if a[0] == "--page":
        page(a[1], a[2])
    else:
        compose(dress(a[1], a[2:]), a[0])
