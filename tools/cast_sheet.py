#!/usr/bin/env python3
"""The story's friends and pets beside the four player dolls, at the sizes a chapter shows them,
feet on one line, each named: to check that the cast looks drawn for the same world.

  python3 tools/cast_sheet.py [build/cast_sheet.png]

Reads the SVG sources (art/story/cast, art/dolls), so it needs no bake; needs rsvg-convert and
ImageMagick.
"""
import os
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "art", "tools_doll"))
import preview  # noqa: E402

P = 40.0           # sheet pixels per world unit
# the chapter's photograph shows the doll at about this scale of her own size beside the cast
DOLL_IN_SCENE = 0.78
CAST = ["bella", "bella_wave", "lily", "kai", "nora", "grace", "mochi", "puppy", "duck"]
DOLLS = ["doll01", "doll02", "doll03", "doll04"]


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "cast_sheet.png")
    font = os.path.join(ROOT, "build", "resources", "Fonts", "Main.ttf")
    with tempfile.TemporaryDirectory() as tmp:
        tiles = []
        for d in DOLLS:
            f = os.path.join(tmp, d + ".png")
            # the dressing room's doll in her own hair and base outfit, cropped to her
            preview.compose(preview.dress(d, []), f, size=(12, 26), centre=(0, 0.6), bg="none", scale=1.0)
            subprocess.run(["convert", f, "-trim", "+repage", "-resize", "%d%%" % round(DOLL_IN_SCENE * 100), f], check=True)
            tiles.append((d, f))
        for c in CAST:
            f = os.path.join(tmp, c + ".png")
            subprocess.run(["rsvg-convert", "-z", str(P / 64.0), "-o", f,
                            os.path.join(ROOT, "art", "story", "cast", c + ".svg")], check=True)
            tiles.append((c, f))
        labelled = []
        for name, f in tiles:
            g = os.path.join(tmp, "l_" + name + ".png")
            lab = ["convert", f, "-background", "#C7B3C2", "-gravity", "south", "-splice", "0x28", "-fill", "#4A2A3C",
                   "-pointsize", "20"]
            if os.path.exists(font):
                lab += ["-font", font]
            subprocess.run(lab + ["-annotate", "+0+4", name, "-bordercolor", "#C7B3C2", "-border", "12", g], check=True)
            labelled.append(g)
        os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
        subprocess.run(["convert", "-background", "#C7B3C2", "-gravity", "south"] + labelled + ["+append", out],
                       check=True)
    print(out)


if __name__ == "__main__":
    main()
