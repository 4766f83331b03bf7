#!/usr/bin/env python3
"""One row per wardrobe set: the whole set worn by each of the four dolls, drawn by the engine
(outfit_render) the way the dress-up screen shows it, then the set's book page. It is the sheet
to check garments against every doll: clipping through arms, layer order, floating pieces.

  python3 tools/outfit_sheet.py                      # every drawn set -> build/outfit_sheet.png
  python3 tools/outfit_sheet.py --sets rainy ball    # only these set keys
  python3 tools/outfit_sheet.py --build build --out /tmp/sheet.png

Colourway sets are left out by default (they repeat a drawn set's cut); name them with --sets
to see them. Needs the build's outfit_render and resources, ImageMagick and rsvg-convert.
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CELL = (300, 540)      # one doll, cut from the dress-up frame's upper half


def colourway_keys():
    sys.path.insert(0, os.path.join(ROOT, "art", "tools_doll"))
    sys.dont_write_bytecode = True
    try:
        import set_colourways
    except ImportError:
        return set()
    return {c[0] for c in set_colourways.COLOURWAYS}


def run(cmd):
    r = subprocess.run(cmd, capture_output=True, text=True)
    if r.returncode != 0:
        sys.exit("outfit_sheet: %s failed:\n%s%s" % (os.path.basename(cmd[0]), r.stdout, r.stderr))


def main():
    ap = argparse.ArgumentParser(description="every set on every doll")
    ap.add_argument("--build", default=os.path.join(ROOT, "build"), help="the build folder (default build)")
    ap.add_argument("--out", default="", help="PNG to write (default <build>/outfit_sheet.png)")
    ap.add_argument("--sets", nargs="*", default=None, help="set keys (default: every drawn set)")
    args = ap.parse_args()

    render = os.path.join(args.build, "tools", "outfit_render", "outfit_render")
    res = os.path.join(args.build, "resources")
    if not os.path.exists(render):
        sys.exit("outfit_sheet: %s: not built (cmake --build %s --target outfit_render)" % (render, args.build))
    for tool in ("montage", "convert", "rsvg-convert"):
        if not shutil.which(tool):
            sys.exit("outfit_sheet: '%s' not found; install it with: apt-get install imagemagick librsvg2-bin" % tool)
    with open(os.path.join(ROOT, "art", "data", "wardrobe.json")) as fh:
        sets = json.load(fh)["sets"]
    with open(os.path.join(ROOT, "art", "data", "dolls.json")) as fh:
        dolls = [(d["id"], d["name"]) for d in json.load(fh)["dolls"]]
    if args.sets:
        known = {s["key"] for s in sets}
        for k in args.sets:
            if k not in known:
                sys.exit("outfit_sheet: art/data/wardrobe.json: no set with the key %r" % k)
        sets = [s for s in sets if s["key"] in args.sets]
    else:
        skip = colourway_keys()
        sets = [s for s in sets if s["key"] not in skip]
    out = args.out or os.path.join(args.build, "outfit_sheet.png")

    w, h = CELL
    with tempfile.TemporaryDirectory() as tmp:
        tiles = []
        for st in sets:
            items = [it["name"] for it in st["items"]]
            for d, name in dolls:
                shot = os.path.join(tmp, "%s_%s.png" % (st["key"], d))
                run([render, "--resources", res, "--shot", shot, d] + items)
                # the doll stands in the upper half of the 1080 x 1920 frame
                run(["convert", shot, "-crop", "540x960+270+0", "+repage", "-resize", "%dx%d" % (w, h), shot])
                tiles.append((shot, "%s on %s" % (st["display"]["en"], name)))
            page = os.path.join(tmp, "%s_page.png" % st["key"])
            run([sys.executable, os.path.join(ROOT, "art", "tools_doll", "preview.py"), "--page", st["key"], page])
            run(["convert", page, "-resize", "%dx%d" % (w, h), "-background", "#fff3ec", "-gravity", "center",
                 "-extent", "%dx%d" % (w, h), page])
            tiles.append((page, "%s: book page" % st["display"]["en"]))
        font = os.path.join(res, "Fonts", "MainBold.ttf")
        cmd = ["montage", "-background", "#C7B3C2", "-fill", "#3b2233", "-pointsize", "14"]
        cmd += ["-font", font] if os.path.exists(font) else []
        cmd += [
               "-tile", "%dx" % (len(dolls) + 1), "-geometry", "%dx%d+6+6" % (w, h)]
        for path, label in tiles:
            cmd += ["-label", label, path]
        run(cmd + [out])
    print("outfit_sheet: %d sets x %d dolls -> %s" % (len(sets), len(dolls), out))


if __name__ == "__main__":
    main()
