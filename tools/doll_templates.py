#!/usr/bin/python3
"""Writes the engine templates of the dolls and the wardrobe from art/data/*.json.

  /usr/bin/python3 tools/doll_templates.py --art art --out build/resources [--manifest F]
  /usr/bin/python3 tools/doll_templates.py --art art --out build/resources --list

Writes, under --out:
  Dolls/<dollId>.json            a doll: root (layer 3) with one child per slot at its anchor,
                                 named by the slot ("HAIR"), holding the doll's default layers
                                 under "<SLOT>/Default"; then the fixed layers (body, arms, fingers)
  Dolls/index.json               the dolls in order: id, template, names, bio, skin
  Wardrobe/<set>/<item>.json     an item: its picture, attachments as children
  Wardrobe/index.json            slots, sets, items (slot, conflicts, price, ads, ...) for the game

--list prints the files it would write (one per line) and writes nothing; the build uses it
to know its outputs. Files are rewritten only when their text changes. With --manifest, files
written by an earlier run that are no longer produced (a removed item) are deleted.
Errors are one line naming the data file and the field; the exit status is then 1.
Standard library only (json), so Debian's own python runs it.
"""
import argparse
import json
import os
import re
import sys

LAYERS = json.load(open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "layers.json")))["layers"]
DOLL_LAYER = LAYERS["LAYER_MODEL"]  # what a doll wears is drawn with the doll
ITEM_LAYER = LAYERS["LAYER_2D"]     # an item template starts life at rest in the book
SLOT_COUNT = 14
SAFE_NAME = re.compile(r"^[A-Za-z0-9][A-Za-z0-9_.-]*$")
PICTURE = re.compile(r"^Art(/[A-Za-z0-9_][A-Za-z0-9_.-]*)+$")


class DataError(Exception):
    pass


class Reader:
    """Typed access to one data file, every error naming the file and the field path."""

    def __init__(self, file_label):
        self.file = file_label

    def fail(self, where, why):
        raise DataError("%s: %s: %s" % (self.file, where, why))

    def get(self, obj, key, where, kinds, optional=False, default=None):
        if not isinstance(obj, dict):
            self.fail(where, "must be an object")
        if key not in obj or obj[key] is None and optional:
            if optional:
                return default
            self.fail(where + "." + key if where else key, "missing")
        v = obj[key]
        w = where + "." + key if where else key
        ok = any(self._is(v, k) for k in kinds)
        if not ok:
            self.fail(w, "must be %s" % " or ".join(kinds))
        return v

    @staticmethod
    def _is(v, kind):
        if kind == "int":
            return isinstance(v, int) and not isinstance(v, bool)
        if kind == "number":
            return isinstance(v, (int, float)) and not isinstance(v, bool) and v == v and abs(v) < 1e6
        if kind == "bool":
            return isinstance(v, bool)
        if kind == "text":
            return isinstance(v, str)
        if kind == "list":
            return isinstance(v, list)
        if kind == "object":
            return isinstance(v, dict)
        if kind == "null":
            return v is None
        return False

    def vec2(self, obj, key, where):
        v = self.get(obj, key, where, ["list"])
        if len(v) != 2 or not all(self._is(x, "number") for x in v):
            self.fail(where + "." + key, "must be [x, y] numbers")
        return [float(v[0]), float(v[1])]

    def display(self, obj, key, where, optional=False):
        d = self.get(obj, key, where, ["object"], optional=optional)
        if d is None:
            return None
        out = {}
        for lang in ("en", "vi"):
            t = self.get(d, lang, where + "." + key, ["text"])
            if not t.strip():
                self.fail("%s.%s.%s" % (where, key, lang), "must not be empty")
            out[lang] = t
        return out


def load_json(path, label):
    try:
        with open(path, encoding="utf-8") as fh:
            return json.load(fh)
    except OSError as e:
        raise DataError("%s: cannot read (%s)" % (label, e.strerror))
    except ValueError as e:
        raise DataError("%s: not valid JSON (%s)" % (label, e))


class Pictures:
    """Checks that a picture path names an SVG under art/ that the baker turns into a sprite."""

    def __init__(self, art_dir):
        self.art = art_dir

    def check(self, reader, where, path):
        if not isinstance(path, str) or not PICTURE.match(path) or "/." in path:
            reader.fail(where, "\"%s\" is not a picture path like \"Art/wardrobe/school/skirt\"" % path)
        rel = path[len("Art/"):]
        if any(part.startswith("_") for part in rel.split("/")):
            reader.fail(where, "\"%s\": files starting with '_' are not baked" % path)
        svg = os.path.join(self.art, rel + ".svg")
        if not os.path.isfile(svg):
            reader.fail(where, "\"%s\": art/%s.svg not found" % (path, rel))
        # Without its sidecar a world picture bakes at ppu 32 and shows twice its size.
        if not os.path.isfile(os.path.join(self.art, rel + ".sprite.json")):
            reader.fail(where, "\"%s\": art/%s.sprite.json (its ppu and pivot) not found" % (path, rel))
        return path


def r3(v):
    v = round(float(v), 3)
    return 0.0 if v == 0 else v


def sprite(picture, order):
    return {"type": "SpriteRenderer", "sprite": picture, "order": order, "color": "#FFFFFFFF"}


def read_skeleton(art):
    label = "art/data/skeleton.json"
    rd = Reader(label)
    data = load_json(os.path.join(art, "data", "skeleton.json"), label)
    slots = rd.get(data, "slots", "", ["list"])
    if len(slots) != SLOT_COUNT:
        rd.fail("slots", "has %d slots, the doll has %d (HEAD .. PROP_RIGHT)" % (len(slots), SLOT_COUNT))
    out = []
    for i, s in enumerate(slots):
        w = "slots[%d]" % i
        sid = rd.get(s, "id", w, ["int"])
        if sid != i:
            rd.fail(w + ".id", "is %d; slots must be listed in id order 0..%d" % (sid, SLOT_COUNT - 1))
        name = rd.get(s, "name", w, ["text"])
        if not SAFE_NAME.match(name):
            rd.fail(w + ".name", "\"%s\" must be letters, digits, _ . -" % name)
        if any(o["name"] == name for o in out):
            rd.fail(w + ".name", "\"%s\" is used twice" % name)
        out.append({"id": sid, "name": name, "anchor": rd.vec2(s, "anchor", w),
                    "order": rd.get(s, "order", w, ["int"])})
    return out


def check_slot(rd, where, obj, slots, allow_null=False):
    sid = rd.get(obj, "slot", where, ["int", "null"] if allow_null else ["int"])
    name = obj.get("slotName")
    if sid is None:
        if name is not None:
            rd.fail(where + ".slotName", "must be null when slot is null")
        return None
    if not 0 <= sid < len(slots):
        rd.fail(where + ".slot", "%d is not a slot id (0..%d)" % (sid, len(slots) - 1))
    if name is not None and name != slots[sid]["name"]:
        rd.fail(where + ".slotName", "\"%s\" but slot %d is %s" % (name, sid, slots[sid]["name"]))
    return sid


def build_dolls(art, slots, pics):
    label = "art/data/dolls.json"
    rd = Reader(label)
    data = load_json(os.path.join(art, "data", "dolls.json"), label)
    dolls = rd.get(data, "dolls", "", ["list"])
    if not dolls:
        rd.fail("dolls", "is empty")
    files, index, seen = {}, [], set()
    for i, d in enumerate(dolls):
        w = "dolls[%d]" % i
        did = rd.get(d, "id", w, ["text"])
        if not SAFE_NAME.match(did):
            rd.fail(w + ".id", "\"%s\" must be letters, digits, _ . - (it names the template file)" % did)
        if did in seen:
            rd.fail(w + ".id", "\"%s\" is used twice" % did)
        seen.add(did)
        defaults = {s["id"]: [] for s in slots}
        fixed = []
        for j, l in enumerate(rd.get(d, "layers", w, ["list"])):
            lw = "%s.layers[%d]" % (w, j)
            name = rd.get(l, "name", lw, ["text"])
            if not SAFE_NAME.match(name):
                rd.fail(lw + ".name", "\"%s\" must be letters, digits, _ . -" % name)
            pic = pics.check(rd, lw + ".picture", rd.get(l, "picture", lw, ["text"]))
            order = rd.get(l, "order", lw, ["int"])
            off = rd.vec2(l, "offset", lw)
            sid = check_slot(rd, lw, l, slots, allow_null=True)
            node = {"name": name, "layer": DOLL_LAYER, "position": [r3(off[0]), r3(off[1]), 0.0],
                    "components": [sprite(pic, order)]}
            (fixed if sid is None else defaults[sid]).append(node)
        children = []
        for s in slots:
            slot = {"name": s["name"], "layer": DOLL_LAYER,
                    "position": [r3(s["anchor"][0]), r3(s["anchor"][1]), 0.0]}
            if defaults[s["id"]]:
                # One object per slot that the doll hides while something is worn there.
                slot["children"] = [{"name": "Default", "layer": DOLL_LAYER, "children": defaults[s["id"]]}]
            children.append(slot)
        children += fixed
        files["Dolls/%s.json" % did] = {"name": did, "active": True, "layer": DOLL_LAYER,
                                         "position": [0.0, 0.0, 0.0], "children": children}
        entry = {"id": did, "template": "Dolls/" + did,
                 "name": rd.get(d, "name", w, ["text"]),
                 "display": rd.display(d, "display", w),
                 "bio": rd.display(d, "bio", w, optional=True),
                 "skin": rd.get(d, "skin", w, ["text"], optional=True, default="")}
        if entry["bio"] is None:
            del entry["bio"]
        index.append(entry)
    files["Dolls/index.json"] = {"dolls": index}
    return files


def build_wardrobe(art, slots, pics):
    label = "art/data/wardrobe.json"
    rd = Reader(label)
    data = load_json(os.path.join(art, "data", "wardrobe.json"), label)
    sets = rd.get(data, "sets", "", ["list"])
    files, out_sets, out_items = {}, [], []
    names, keys, set_names = set(), set(), set()
    for i, st in enumerate(sets):
        w = "sets[%d]" % i
        key = rd.get(st, "key", w, ["text"])
        if not SAFE_NAME.match(key):
            rd.fail(w + ".key", "\"%s\" must be letters, digits, _ . - (it names a folder)" % key)
        if key in keys:
            rd.fail(w + ".key", "\"%s\" is used twice" % key)
        keys.add(key)
        set_name = rd.get(st, "name", w, ["text"])
        if not set_name.strip():
            rd.fail(w + ".name", "must not be empty")
        set_names.add(set_name)
        item_names = []
        for j, it in enumerate(rd.get(st, "items", w, ["list"])):
            iw = "%s.items[%d]" % (w, j)
            name = rd.get(it, "name", iw, ["text"])
            if not SAFE_NAME.match(name):
                rd.fail(iw + ".name", "\"%s\" must be letters, digits, _ . - (it names the template file)" % name)
            if name in names:
                rd.fail(iw + ".name", "\"%s\" is used twice (item names are unlock keys)" % name)
            names.add(name)
            sid = check_slot(rd, iw, it, slots)
            base = slots[sid]["order"]
            pic = pics.check(rd, iw + ".picture", rd.get(it, "picture", iw, ["text"]))
            icon = pics.check(rd, iw + ".icon", rd.get(it, "icon", iw, ["text"], optional=True, default=pic))
            off = rd.get(it, "orderOffset", iw, ["int"])
            pos = rd.vec2(it, "localPos", iw)
            conflicts = rd.get(it, "conflicts", iw, ["list"], optional=True, default=[])
            for k, c in enumerate(conflicts):
                if not Reader._is(c, "int") or not 0 <= c < len(slots):
                    rd.fail("%s.conflicts[%d]" % (iw, k), "must be a slot id 0..%d" % (len(slots) - 1))
                if c == sid:
                    rd.fail("%s.conflicts[%d]" % (iw, k), "an item cannot conflict with its own slot")
            price = rd.get(it, "price", iw, ["int"], optional=True, default=0)
            if price < 0:
                rd.fail(iw + ".price", "must not be negative")
            ads = rd.get(it, "ads", iw, ["bool"], optional=True, default=False)
            if ads and price > 0:
                rd.fail(iw, "has both a price and an ad lock; an item is unlocked one way")
            atts = []
            nodes = []
            for k, a in enumerate(rd.get(it, "attachments", iw, ["list"], optional=True, default=[])):
                aw = "%s.attachments[%d]" % (iw, k)
                apic = pics.check(rd, aw + ".picture", rd.get(a, "picture", aw, ["text"]))
                aoff = rd.get(a, "orderOffset", aw, ["int"])
                apos = rd.vec2(a, "localPos", aw)
                atts.append({"picture": apic, "orderOffset": aoff, "order": base + aoff,
                             "localPos": [r3(apos[0]), r3(apos[1])]})
                child = apic.rsplit("/", 1)[1]
                if any(n["name"] == child for n in nodes):
                    child = "%s_%d" % (child, k)
                # Nothing re-sorts attachments when the item is worn: they carry their worn order.
                nodes.append({"name": child, "layer": ITEM_LAYER,
                              "position": [r3(apos[0]), r3(apos[1]), 0.0],
                              "components": [sprite(apic, base + aoff)]})
            book = rd.get(it, "book", iw, ["object"], optional=True)
            tpl = "Wardrobe/%s/%s" % (key, name)
            node = {"name": name, "active": True, "layer": ITEM_LAYER, "position": [0.0, 0.0, 0.0],
                    "components": [sprite(pic, base + off)]}
            if nodes:
                node["children"] = nodes
            files[tpl + ".json"] = node
            entry = {"name": name, "set": key, "template": tpl, "slot": sid, "slotName": slots[sid]["name"],
                     "picture": pic, "icon": icon, "orderOffset": off, "order": base + off,
                     "localPos": [r3(pos[0]), r3(pos[1])],
                     "conflicts": list(conflicts),
                     "conflictNames": [slots[c]["name"] for c in conflicts],
                     "price": price, "ads": ads, "attachments": atts}
            disp = rd.display(it, "display", iw, optional=True)
            if disp:
                entry["display"] = disp
            if book is not None:
                entry["book"] = {"pos": [r3(v) for v in rd.vec2(book, "pos", iw + ".book")],
                                 "scale": r3(rd.get(book, "scale", iw + ".book", ["number"]))}
            out_items.append(entry)
            item_names.append(name)
        out_sets.append({"key": key, "name": set_name, "display": rd.display(st, "display", w),
                         "isHalfSet": rd.get(st, "isHalfSet", w, ["bool"], optional=True, default=False),
                         "otherSet": rd.get(st, "otherSet", w, ["text"], optional=True, default=""),
                         "items": item_names})
    for i, st in enumerate(out_sets):
        if st["isHalfSet"] and st["otherSet"] not in set_names:
            rd.fail("sets[%d].otherSet" % i, "\"%s\" is not the name of another set" % st["otherSet"])
    files["Wardrobe/index.json"] = {
        "note": "generated by tools/doll_templates.py from art/data; order = the slot's order + orderOffset; "
                "an item is worn under its slot's object at localPos; attachments' localPos is from the item",
        "page": data.get("page", {}),
        "slots": slots, "sets": out_sets, "items": out_items}
    return files


def text_of(obj):
    return json.dumps(obj, indent=1, ensure_ascii=False) + "\n"


def write_if_changed(path, text):
    try:
        with open(path, encoding="utf-8") as fh:
            same = fh.read() == text
        if same:
            os.utime(path)  # up to date for the build, without rewriting it
            return False
    except OSError:
        pass
    os.makedirs(os.path.dirname(path), exist_ok=True)
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8") as fh:
        fh.write(text)
    os.replace(tmp, path)
    return True


def main():
    ap = argparse.ArgumentParser(description="doll and wardrobe templates from art/data")
    ap.add_argument("--art", required=True, help="the art folder (holds data/*.json and the SVGs)")
    ap.add_argument("--out", required=True, help="the resources folder")
    ap.add_argument("--list", action="store_true", help="print the files it writes and stop")
    ap.add_argument("--manifest", help="file listing what the last run wrote (stale files are removed)")
    args = ap.parse_args()
    try:
        pics = Pictures(args.art)
        slots = read_skeleton(args.art)
        files = build_dolls(args.art, slots, pics)
        files.update(build_wardrobe(args.art, slots, pics))
    except DataError as e:
        sys.stderr.write("doll_templates: %s\n" % e)
        return 1
    rels = sorted(files)
    if args.list:
        for rel in rels:
            print(os.path.join(args.out, rel))
        return 0
    changed = sum(write_if_changed(os.path.join(args.out, rel), text_of(files[rel])) for rel in rels)
    if args.manifest:
        try:
            with open(args.manifest, encoding="utf-8") as fh:
                old = [line.strip() for line in fh if line.strip()]
        except OSError:
            old = []
        for rel in old:
            if rel not in files and (rel.startswith("Dolls/") or rel.startswith("Wardrobe/")) and ".." not in rel:
                try:
                    os.remove(os.path.join(args.out, rel))
                except OSError:
                    pass
        write_if_changed(args.manifest, "".join(r + "\n" for r in rels))
    print("doll_templates: %d files (%d changed)" % (len(rels), changed))
    return 0


if __name__ == "__main__":
    sys.exit(main())
