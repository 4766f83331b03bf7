#!/usr/bin/env python3
"""One sheet of every chapter as the diary shows it: the chapter picture, the goal sticker and
the written page in English and in Vietnamese, one row a chapter.

  python3 tools/story_sheet.py build/resources /tmp/story_sheet.png

Needs ImageMagick. Reads the chapter templates from assets/Stories and the baked art.
"""
import json
import os
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def lines(node, lang):
    for c in node.get("children", []):
        if c["name"] == lang:
            return [ch["components"][1]["text"] for ch in c["children"]]
        found = lines(c, lang)
        if found:
            return found
    return []


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    res, out = sys.argv[1], sys.argv[2]
    font = os.path.join(res, "Fonts", "Main.ttf")
    tiles = []
    with tempfile.TemporaryDirectory() as tmp:
        for k in range(1, 100):
            path = os.path.join(ROOT, "assets", "Stories", "Story%d.json" % k)
            if not os.path.exists(path):
                break
            story = json.load(open(path, encoding="utf-8"))
            data = story["components"][0]
            art = data["_iconGoal"]
            pic = None
            for c in story["children"]:
                if c["name"] == "PageLeft":
                    for ch in c["children"]:
                        if ch["name"] == "Picture":
                            pic = ch["components"][0]["sprite"]
            tiles.append(os.path.join(res, pic + ".png"))
            for i, lang in enumerate(("Text_en", "Text_vi")):
                t = os.path.join(tmp, "s%02d_%d.png" % (k, i))
                text = "\n".join([data["_textGoalData"][i], ""] + lines(story, lang))
                subprocess.run(["convert", "-size", "672x378", "xc:#FFFBF4", "-font", font, "-pointsize", "28",
                                "-fill", "#6E3F55", "-gravity", "west", "-annotate", "+30+0", text,
                                os.path.join(res, art + ".png"), "-gravity", "southeast", "-geometry", "+12+12",
                                "-composite", t], check=True)
                tiles.append(t)
        subprocess.run(["montage"] + tiles + ["-tile", "3x", "-geometry", "672x378+6+6", "-background", "#C7B3C2", out],
                       check=True)
    print(out)


if __name__ == "__main__":
    main()
