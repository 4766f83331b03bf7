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
    """The lines of one language's holder, each with its label: (text, size, box w, box h)."""
    for c in node.get("children", []):
        if c["name"] == lang:
            out = []
            for ch in c["children"]:
                rect, label = ch["components"][0], ch["components"][1]
                w, h = rect["sizeDelta"]
                out.append((label["text"], label["fontSize"], w, h))
            return out
        found = lines(c, lang)
        if found:
            return found
    return []


def boxed(text, size, w, h, font, out, scale=1.5):
    """One line drawn in its own box the way the game lays it out: wrapped at the box width and
    cut to the box height, so a line that would lose its last word shows cut here too."""
    subprocess.run(["convert", "-background", "#FFFBF4", "-fill", "#6E3F55", "-font", font, "-pointsize",
                    str(round(size * scale)), "-size", "%dx" % round(w * scale), "caption:" + text, "-gravity", "northwest",
                    "-extent", "%dx%d" % (round(w * scale), round(h * scale)), "-bordercolor", "#F2C9D6", "-border", "1", out],
                   check=True)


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
                parts = []
                for j, (text, size, w, h) in enumerate(lines(story, lang)):
                    parts.append(os.path.join(tmp, "l%02d_%d_%d.png" % (k, i, j)))
                    boxed(text, size, w, h, font, parts[-1])
                goal = os.path.join(tmp, "g%02d_%d.png" % (k, i))
                subprocess.run(["convert", "-background", "#FFFBF4", "-fill", "#6E3F55", "-font", font, "-pointsize",
                                "26", "label:" + data["_textGoalData"][i], goal], check=True)
                subprocess.run(["convert", "-size", "672x378", "xc:#FFFBF4", "(", goal] + parts +
                               ["-background", "#FFFBF4", "-append", ")",
                                "-gravity", "west", "-geometry", "+24+0", "-composite",
                                os.path.join(res, art + ".png"), "-gravity", "southeast", "-geometry", "+12+12",
                                "-composite", t], check=True)
                tiles.append(t)
        subprocess.run(["montage"] + tiles + ["-tile", "3x", "-geometry", "672x378+6+6", "-background", "#C7B3C2", out],
                       check=True)
    print(out)


if __name__ == "__main__":
    main()
