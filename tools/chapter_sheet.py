#!/usr/bin/env python3
"""Every chapter as a player sees it, taken from the game itself: the scene while it plays, the
diary page being written and the completion pop-up, for chapters 1-10, at 432x960 and 1080x1920,
in English and Vietnamese.

  python3 tools/chapter_sheet.py                  # build/paperdoll, writes build/chapter_sheet/
  python3 tools/chapter_sheet.py --sizes 432x960 --langs vi --out /tmp/sheet

One seeded `--autoplay` run per language plays the ten chapters without drawing, to learn when
each screen is up (the autoplayer logs its taps on the game clock); then one drawn run per size
and language, on the same seed and clock, writes a screenshot at each of those moments. The
drawn run's taps are checked against the first run's, so a shot never shows the wrong screen
quietly. Writes <out>/<size>_<lang>/chNN_{scene,diary,done}.png and one sheet per size and
language, <out>/sheet_<size>_<lang>.png (a row a chapter). Needs ImageMagick (montage).
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TAP = re.compile(r"autoplay at ([0-9.]+) s: (.*)$")
CHAPTERS = 10


def play(game, args, data, log, extra, threads):
    env = dict(os.environ, LP_NUM_THREADS=str(threads))
    num, _, den = args.fixed_dt.partition("/")
    dt = float(num) / float(den or 1)
    cmd = [game, "--headless", "--autoplay", "--seed", str(args.seed), "--fixed-dt", "%.9f" % dt, "--data-dir", data,
           "--log", log] + extra
    if args.resources:
        cmd += ["--resources", args.resources]
    r = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, env=env)
    if r.returncode != 0:
        sys.exit("chapter_sheet: %s failed (%d): %s" % (" ".join(cmd), r.returncode, r.stderr.strip()[-400:]))
    taps = []
    with open(log, encoding="utf-8") as fh:
        for line in fh:
            m = TAP.search(line.rstrip("\n"))
            if m:
                taps.append((float(m.group(1)), m.group(2)))
    return taps


def moments(taps):
    """(scene, diary, done) game times per chapter, from the autoplayer's taps.

    The chapter ends when its coins are taken: the pop-up is fully up just before that tap. The
    scene's bubbles are tapped on every 1.2 s; a tap shows the whole line for 0.25 s before the
    bubble shrinks away, so a shot just after the middle tap shows a full bubble. The diary is written after the last bubble, while the pop-up is
    not yet up; it opens 2.5 s before its decline button may be pressed."""
    out, bubbles = [], []
    for t, what in taps:
        if what == "tap the bubble on":
            bubbles.append(t)
        elif what == "take the chapter's coins":
            if bubbles:
                scene = bubbles[len(bubbles) // 2] + 0.1
                out.append((scene, t - 3.4, t - 0.1))
            bubbles = []
            if len(out) == CHAPTERS:
                break
    return out


def main():
    ap = argparse.ArgumentParser(description="every chapter's scene, diary and pop-up, from the game")
    ap.add_argument("--game", default=os.path.join(ROOT, "build", "paperdoll"))
    ap.add_argument("--resources", default="", help="the resources folder (default: the one next to the game)")
    ap.add_argument("--out", default=os.path.join(ROOT, "build", "chapter_sheet"))
    ap.add_argument("--sizes", default="432x960,1080x1920")
    ap.add_argument("--langs", default="en,vi")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--fixed-dt", default="1/30",
                    help="the runs' fixed clock step (default 1/30: half the frames of the game's 1/60, so a drawn "
                         "1080x1920 run of ten chapters takes about 40 minutes instead of 85)")
    ap.add_argument("-j", "--jobs", type=int, default=3, help="drawn runs at once (each draws on 2 threads)")
    args = ap.parse_args()
    if not shutil.which("montage"):
        sys.exit("chapter_sheet: 'montage' not found; install it with: apt-get install imagemagick")
    if not os.access(args.game, os.X_OK):
        sys.exit("chapter_sheet: %s: not built (cmake --build build)" % args.game)
    sizes, langs = args.sizes.split(","), args.langs.split(",")
    os.makedirs(args.out, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        plans = {}
        for lang in langs:
            data = os.path.join(tmp, "plan_" + lang)
            taps = play(args.game, args, data, data + ".log",
                        ["--no-render", "--size", sizes[0], "--lang", lang, "--run-for", "1500"], 1)
            plans[lang] = (taps, moments(taps))
            if len(plans[lang][1]) < CHAPTERS:
                sys.exit("chapter_sheet: the %s run finished only %d chapters in 1500 s" % (lang, len(plans[lang][1])))

        def shoot(job):
            size, lang = job
            taps, times = plans[lang]
            folder = os.path.join(args.out, "%s_%s" % (size, lang))
            os.makedirs(folder, exist_ok=True)
            extra = ["--size", size, "--lang", lang]
            files = []
            for k, shots in enumerate(times, 1):
                for kind, t in zip(("scene", "diary", "done"), shots):
                    f = os.path.join(folder, "ch%02d_%s.png" % (k, kind))
                    extra += ["--screenshot", "%.3f:%s" % (t, f)]
                    files.append(f)
            data = os.path.join(tmp, "shot_%s_%s" % (size, lang))
            drawn = play(args.game, args, data, data + ".log", extra, 2)
            # the drawn run must make the same taps at the same times up to the last shot
            last = times[-1][2]
            a = [x for x in taps if x[0] <= last]
            b = [x for x in drawn if x[0] <= last]
            if a != b:
                first = next((i for i, (x, y) in enumerate(zip(a, b)) if x != y), min(len(a), len(b)))
                return "%s %s: the drawn run parted from the plan at tap %d; its shots may show other screens" % (
                    size, lang, first)
            sheet = os.path.join(args.out, "sheet_%s_%s.png" % (size, lang))
            w = 360
            cmd = ["montage", "-background", "#C7B3C2", "-fill", "#4A2A3C", "-pointsize", "16"]
            font = os.path.join(ROOT, "build", "resources", "Fonts", "Main.ttf")
            if os.path.exists(font):
                cmd += ["-font", font]
            for f in files:
                cmd += ["-label", os.path.basename(f)[:-4], f + "[%dx>]" % w]
            cmd += ["-tile", "3x", "-geometry", "%dx+6+6" % w, sheet]
            subprocess.run(cmd, check=True)
            return sheet

        jobs = [(s, lang) for lang in langs for s in sizes]
        with ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
            results = list(pool.map(shoot, jobs))
    bad = [r for r in results if not r.endswith(".png")]
    for r in results:
        print(r)
    if bad:
        sys.exit(1)


if __name__ == "__main__":
    main()
