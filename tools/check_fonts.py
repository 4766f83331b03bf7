#!/usr/bin/env python3
"""Checks that every font named in art/fonts/fonts.txt has every letter of Vietnamese (and
the punctuation the game writes). Run after changing the font list:

  python3 tools/check_fonts.py            (needs python3-fonttools)
"""
import os
import sys

from fontTools.ttLib import TTFont

HERE = os.path.dirname(os.path.abspath(__file__))
LIST = os.path.join(HERE, "..", "art", "fonts", "fonts.txt")

BASE = "aăâbcdđeêghiklmnoôơpqrstuưvxy"
TONED = ("àáảãạằắẳẵặầấẩẫậèéẻẽẹềếểễệìíỉĩịòóỏõọồốổỗộờớởỡợùúủũụừứửữựỳýỷỹỵ")
PUNCT = "0123456789.,;:!?'\"()-–—…%+/&@#*“”‘’"
SAMPLE = "Tiếng Việt, ẩm thực, người mẫu"


def needed():
    letters = set(BASE + TONED)
    letters |= {c.upper() for c in letters}
    return sorted(letters | set(PUNCT) | set(SAMPLE) - {" "})


def main():
    bad = 0
    with open(LIST, encoding="utf-8") as fh:
        for line in fh:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            name, path, pkg = line.split()
            if not os.path.exists(path):
                print(f"{name}: {path} missing (apt-get install {pkg})")
                bad += 1
                continue
            cmap = TTFont(path).getBestCmap()
            missing = [c for c in needed() if ord(c) not in cmap]
            print(f"{name}: {os.path.basename(path)}: " + ("complete" if not missing else "missing " + "".join(missing)))
            bad += bool(missing)
    sys.exit(1 if bad else 0)


if __name__ == "__main__":
    main()
