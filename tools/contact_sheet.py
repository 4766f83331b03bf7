#!/usr/bin/env python3
"""Renders every baked picture under <resources>/Art into one PNG grid, each tile named by its
resource path and pixel size, so the whole set can be checked at a glance.

  python3 tools/contact_sheet.py build/resources build/contact_sheet.png [--only ui/buttons]

Needs ImageMagick (montage). Tiles sit on a mid-tone mauve, so white sparkles and dark
outlines both show; transparent areas stay that colour.
"""
import argparse
import os
import shutil
import subprocess
import sys


def main():
    ap = argparse.ArgumentParser(description="contact sheet of baked pictures")
    ap.add_argument("resources", help="the resources folder, e.g. build/resources")
    ap.add_argument("out", help="PNG to write")
    ap.add_argument("--only", default="", help="only pictures under this folder of Art/")
    ap.add_argument("--tile", type=int, default=200, help="tile size in pixels (default 200)")
    ap.add_argument("--columns", type=int, default=8)
    ap.add_argument("--background", default="#C7B3C2")
    args = ap.parse_args()

    montage = shutil.which("montage")
    if not montage:
        sys.exit("contact_sheet: 'montage' not found; install it with: apt-get install imagemagick")
    art = os.path.join(args.resources, "Art")
    root = os.path.join(art, args.only) if args.only else art
    if not os.path.isdir(root):
        sys.exit(f"contact_sheet: {root}: no such folder (bake first: cmake --build build --target bake_art)")

    pictures = []
    for dirpath, _, files in os.walk(root):
        for name in files:
            if name.endswith(".png"):
                pictures.append(os.path.join(dirpath, name))
    pictures.sort()
    if not pictures:
        sys.exit(f"contact_sheet: no PNG under {root}")

    # ImageMagick's default policy refuses pictures over 16K pixels a side, so a large set goes
    # on several sheets: out.png, out-2.png, ...
    font = os.path.join(args.resources, "Fonts", "Main.ttf")
    t = args.tile
    rows = max(1, 12000 // (t + 16 + 34))
    per_sheet = rows * args.columns
    pages = [pictures[i:i + per_sheet] for i in range(0, len(pictures), per_sheet)]
    stem, ext = os.path.splitext(args.out)
    written = []
    for n, page in enumerate(pages):
        out = args.out if n == 0 else "%s-%d%s" % (stem, n + 1, ext or ".png")
        cmd = [montage, "-background", args.background, "-fill", "#4A2A3C", "-pointsize", "13"]
        if os.path.exists(font):
            cmd += ["-font", font]  # ImageMagick's default font may not be installed
        for p in page:
            rel = os.path.relpath(p, art)[:-4]
            size = subprocess.run(["identify", "-format", "%wx%h", p], capture_output=True, text=True).stdout
            w, _, h = size.partition("x")
            # small sprites (particles, confetti) are shown enlarged, so their shape can be judged
            small = w.isdigit() and h.isdigit() and max(int(w), int(h)) * 2 <= t
            # Each picture is shrunk to its tile as it is read: montage otherwise holds every
            # picture at full size and runs into ImageMagick's memory and disk limits.
            cmd += ["-label", f"{rel}\n{size}" + (" (x2)" if small else ""), p + ("[200%]" if small else f"[{t}x{t}>]")]
        partial = out + ".part.png"
        # 8 bits a channel, as the pictures are: montage would otherwise write 16 and double the file.
        cmd += ["-geometry", f"{t}x{t}>+8+8", "-tile", f"{args.columns}x", "-depth", "8", partial]
        r = subprocess.run(cmd)
        if r.returncode != 0:
            if os.path.exists(partial):
                os.remove(partial)  # never leave an empty or half-written sheet behind
            sys.exit(f"contact_sheet: montage failed ({r.returncode}) on {out}")
        os.replace(partial, out)
        written.append(out)
    print(f"contact_sheet: {len(pictures)} pictures -> {', '.join(written)}")


if __name__ == "__main__":
    main()
