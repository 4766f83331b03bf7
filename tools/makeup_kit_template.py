#!/usr/bin/python3
"""Writes assets/Dressup/MakeupKit.json, the makeup kit's template, from art/data/makeup.json:
the tray with its palettes, brush, lipsticks and eye pieces laid out in three rows, the
continue and back buttons, the tutorial pointer, and the makeup items the pieces put on.

  /usr/bin/python3 tools/makeup_kit_template.py

Run it after art/tools_doll/build.py makeup changes the pieces. Standard library only.
"""
import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
d = json.load(open(os.path.join(ROOT, 'art', 'data', 'makeup.json')))
L2D = 8
kit = d['kit']
def sr(sprite, order, color=None):
    c = {"type": "SpriteRenderer", "sprite": sprite, "order": order}
    if color: c["color"] = color
    return c
pal_x = [-11.5, -7, -2.5, 2]
def spread(n, width=23.0):
    return [round(-width / 2 + width * i / (n - 1), 3) for i in range(n)]
lip_x = spread(len(kit['lipsticks']), 22.0)
eye_x = spread(len(kit['eyes']), 22.5)
TOP, MID, BOT = 6.2, 0.0, -6.2
tray_children = []
palettes = {"name": "Palettes", "layer": L2D, "position": [0, TOP, -0.2], "children": []}
for i, p in enumerate(kit['palettes']):
    palettes["children"].append({"name": "Palette%d" % i, "layer": L2D, "position": [pal_x[i], 0, 0],
        "components": [sr(p['picture'], 610), {"type": "BoxCollider", "size": [4, 4, 0.5]},
                       {"type": "MkCheeks", "_mkType": "CHEEK"}]})
b = kit['brush']
brushslot = {"name": "BrushSlot", "layer": L2D, "position": [12, TOP, -0.4], "children": [
    {"name": "Brush", "layer": L2D, "rotation": [0, 0, 90], "components": [sr(b['picture'], 620)], "children": [
        {"name": "Tip", "layer": L2D, "position": [b['tipLocalPos'][0], b['tipLocalPos'][1], -0.05], "scale": [0.8, 0.8, 1],
         "components": [sr(b['tip'], 621, b['baseColor'])]}]}]}
lips = {"name": "Lipsticks", "layer": L2D, "position": [0, MID - 2.4, -0.2], "children": []}
for i, p in enumerate(kit['lipsticks']):
    lips["children"].append({"name": "LipSlot%d" % i, "layer": L2D, "position": [lip_x[i], 0, 0], "scale": [3.4, 3.4, 1], "children": [
        {"name": "Lipstick%d" % i, "layer": L2D,
         "components": [sr(p['picture'], 610), {"type": "BoxCollider", "size": [1, 2, 0.5], "center": [0, 0.75, 0]},
                        {"type": "MkLips", "_mkType": "LIPS", "_index": i, "_slot": {"ref": "Tray/Lipsticks/LipSlot%d" % i},
                         "_cap": {"ref": "Tray/Lipsticks/LipSlot%d/Lipstick%d/Cap" % (i, i), "component": "SpriteRenderer"}}],
         "children": [{"name": "Cap", "layer": L2D, "position": [0, p['capClosedY'], -0.05], "components": [sr(p['cap'], 612)]}]}]})
eyes = {"name": "EyePieces", "layer": L2D, "position": [0, BOT, -0.2], "children": []}
for i, p in enumerate(kit['eyes']):
    eyes["children"].append({"name": "EyeSlot%d" % i, "layer": L2D, "position": [eye_x[i], 0, 0], "scale": [3.4, 3.4, 1], "children": [
        {"name": "Eyes%d" % i, "layer": L2D,
         "components": [sr(p['picture'], 610), {"type": "BoxCollider", "size": [2, 2, 0.5]},
                        {"type": "MkEyes", "_mkType": "EYES", "_index": i, "_slot": {"ref": "Tray/EyePieces/EyeSlot%d" % i}}]}]})
tray = {"name": "Tray", "layer": L2D, "components": [sr("Art/makeup/kit/tray", 600)],
        "children": [palettes, brushslot, lips, eyes]}
items = {"name": "Items", "active": False, "children": []}
groups = {"CHEEK": [], "LIPS": [], "EYES": []}
for it in d['items']:
    groups[it['type']].append(it['name'])
    items["children"].append({"name": it['name'], "layer": 3, "components": [
        sr(it['picture'], 0),
        {"type": "ItemWearable", "_slotID": it['slotName'], "_indexOffset": it['orderOffset'],
         "_position": [it['localPos'][0], it['localPos'][1], 0]}]})
def btn(name, pos, sprite):
    return {"name": name, "active": False, "layer": L2D, "position": pos,
            "components": [{"type": "BoxCollider", "size": [3.5, 3.5, 0.5]}],
            "children": [{"name": "Icon", "layer": L2D, "scale": [0.55, 0.55, 1], "components": [sr(sprite, 800)]}]}
tut = {"name": "TutorialHand", "active": False, "layer": 9, "components": [{"type": "TutorialHand", "_handMaterial": ["Dressup/Materials/TutBack", "Dressup/Materials/TutBack"]}], "children": [{"name": "Finger", "layer": 9, "position": [-0.5, -3.0, 0], "components": [{"type": "SpriteRenderer", "sprite": "Art/ui/hand/point_fair", "order": 900, "material": "Dressup/Materials/TutBack"}]}]}
def refs(names): return [{"ref": "Items/" + n, "component": "ItemWearable"} for n in names]
root = {"name": "MakeupKit", "active": False, "position": [0, -16, -1], "components": [{
    "type": "MakeupKit",
    "_btnNext": {"ref": "BtnNext"}, "_btnBack": {"ref": "BtnBack"}, "_tray": {"ref": "Tray"},
    "_brush": {"ref": "Tray/BrushSlot/Brush"}, "_brushSlot": {"ref": "Tray/BrushSlot"},
    "_mkCheeks": refs(groups["CHEEK"]), "_mkLips": refs(groups["LIPS"]), "_mkEyes": refs(groups["EYES"]),
    "_brushColor": [p['brushColor'] + "FF" for p in kit['palettes']], "_brushBaseColor": b['baseColor'],
    "_brushTip": {"ref": "Tray/BrushSlot/Brush/Tip", "component": "SpriteRenderer"},
    "_tutHand": {"ref": "TutorialHand", "component": "TutorialHand"}}],
    "children": [tray, btn("BtnNext", [12.5, 14, -0.5], "Art/ui/buttons/next"), btn("BtnBack", [-12.5, 14, -0.5], "Art/ui/buttons/back"), tut, items]}
json.dump(root, open(os.path.join(ROOT, 'assets', 'Dressup', 'MakeupKit.json'), 'w'), indent=1, ensure_ascii=False)
