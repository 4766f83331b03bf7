#!/usr/bin/env python3
"""Kill -9 soak: plays the game from scripted touches, kills it at a random moment, restarts
it, and checks after every kill that the saved progress is whole and tells no lies.

  python3 tools/soak_kill.py --kills 100 [--seed 1] [--game build/paperdoll]
                             [--resources build/resources] [--keep /tmp/soak]

Each round taps and drags at random over the fashion book (buying, picking and wearing
items), the doll and the book's buttons, and is killed after a random 0.3 to 14 seconds of
real time. After each kill it checks:
  - settings.db passes PRAGMA integrity_check and was never moved aside as damaged;
  - coins agree with what was bought: the start balance minus the price of every item
    unlocked for coins (there is no other way to earn or spend coins on this screen);
  - every photograph the count promises is a whole PNG file;
  - nothing went backwards: no unlock lost, the photograph count and level never lower,
    coins never higher.
Exit status 1 when any check failed. Not part of CI: a hundred rounds take minutes.
"""
import argparse
import glob
import json
import os
import random
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

START_COINS = 100000
W, H = 270, 480  # a small screen keeps rounds quick; touches are scaled to it


def items(resources):
    """name -> (price, ads) of every wearable that can be locked."""
    out = {}
    for path in glob.glob(os.path.join(resources, "ItemSets", "*.json")):
        def walk(node):
            for c in node.get("components", []):
                if c.get("type") == "ItemWearable":
                    price, ads = c.get("_costInCoin", 0), c.get("_isRequireAds", False)
                    if price or ads:
                        out[node["name"]] = (price, ads)
            for child in node.get("children", []):
                walk(child)
        with open(path) as f:
            walk(json.load(f))
    return out


def touch_script(rng, path, seconds=60.0):
    """Random play in 1080x1920 design pixels, scaled to the soak's screen."""
    events, t = [], 2.0
    while t < seconds:
        kind = rng.random()
        x, y = rng.uniform(40, 1040), rng.uniform(1120, 1780)  # the book's pages
        if kind < 0.45:  # tap an item: buys a locked one
            events.append((t, "tap", x, y))
        elif kind < 0.8:  # carry an item to the doll
            tx, ty = rng.uniform(380, 700), rng.uniform(250, 900)
            events.append((t, "down", x, y))
            for k in range(1, 9):
                events.append((t + 0.03 * k, "move", x + (tx - x) * k / 8, y + (ty - y) * k / 8))
            events.append((t + 0.3, "up", tx, ty))
        elif kind < 0.85:  # turn the page
            events.append((t, "down", 640, 1815))
            for k in range(1, 4):
                events.append((t + 0.05 * k, "move", 640 - 80 * k, 1815))
            events.append((t + 0.2, "up", 400, 1815))
        elif kind < 0.93:  # the book's next button: the doll's photograph
            events.append((t, "tap", 920, 912))
        else:  # anywhere: the doll, the HUD, pop-ups
            events.append((t, "tap", rng.uniform(0, 1080), rng.uniform(0, 1920)))
        t += rng.uniform(0.35, 0.9)
    with open(path, "w") as f:
        for (at, kind, x, y) in sorted(events, key=lambda e: e[0]):
            f.write(json.dumps({"t": round(at, 3), "type": kind, "x": round(x * W / 1080, 1),
                                "y": round(y * H / 1920, 1)}) + "\n")


def seed_store(db):
    con = sqlite3.connect(db)
    con.execute("CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY, "
                "type TEXT NOT NULL CHECK(type IN ('int','float','text')), value)")
    con.execute("INSERT OR REPLACE INTO settings VALUES('Coin','int',?)", (START_COINS,))
    con.commit()
    con.execute("PRAGMA journal_mode=WAL")
    con.close()


def whole_png(path):
    try:
        with open(path, "rb") as f:
            data = f.read()
    except OSError:
        return False
    return data.startswith(b"\x89PNG\r\n\x1a\n") and data[-12:-8] == b"\x00\x00\x00\x00" and data[-8:-4] == b"IEND"


def check(data, catalog, before):
    """Returns (problems, state) for the files a killed run left behind."""
    problems = []
    db = os.path.join(data, "settings.db")
    aside = glob.glob(db + ".corrupt-*")
    if aside:
        problems.append("settings.db was moved aside as damaged: " + ", ".join(aside))
    con = sqlite3.connect("file:" + db + "?mode=ro", uri=True)
    ok = con.execute("PRAGMA integrity_check").fetchone()[0]
    if ok != "ok":
        problems.append("integrity_check: " + ok)
    rows = {k: v for k, v in con.execute("SELECT key, value FROM settings")}
    con.close()
    coins = rows.get("Coin", 0)
    owned = {k for k, v in rows.items() if k in catalog and v == 1}
    spent = sum(catalog[k][0] for k in owned if not catalog[k][1])
    if coins != START_COINS - spent:
        problems.append("coins %s but %s spent on %d items (%s)" % (coins, spent, len(owned), sorted(owned)))
    photos = rows.get("Unlock_", 0)
    for i in range(photos if isinstance(photos, int) else 0):
        p = os.path.join(data, "CaptureImage", "CameraScreenShot%d.png" % i)
        if not whole_png(p):
            problems.append("photograph %d of %d is missing or not whole" % (i, photos))
    level = rows.get("CurrentLevel", 1)
    state = {"coins": coins, "owned": owned, "photos": photos, "level": level}
    if before:
        if not before["owned"] <= owned:
            problems.append("unlocks lost: %s" % sorted(before["owned"] - owned))
        if coins > before["coins"]:
            problems.append("coins went up from %s to %s" % (before["coins"], coins))
        if photos < before["photos"] or level < before["level"]:
            problems.append("count went back: photos %s -> %s, level %s -> %s"
                            % (before["photos"], photos, before["level"], level))
    return problems, state


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--kills", type=int, default=100)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--game", default="build/paperdoll")
    ap.add_argument("--resources", default="build/resources")
    ap.add_argument("--keep", help="folder for the data and scripts (default: a temporary one, removed)")
    a = ap.parse_args()
    rng = random.Random(a.seed)
    catalog = items(a.resources)
    if not catalog:
        sys.exit("no lockable items under %s/ItemSets" % a.resources)
    root = a.keep or tempfile.mkdtemp(prefix="pd_soak_")
    data = os.path.join(root, "data")
    shutil.rmtree(data, ignore_errors=True)
    os.makedirs(data)
    seed_store(os.path.join(data, "settings.db"))

    state, failures, killed, finished, stale = None, 0, 0, 0, 0
    started = time.time()
    for n in range(1, a.kills + 1):
        script = os.path.join(root, "touches.jsonl")
        touch_script(rng, script)
        stale += len(glob.glob(os.path.join(data, "**", ".*.tmp-*"), recursive=True))
        proc = subprocess.Popen([a.game, "--headless", "--size", "%dx%d" % (W, H), "--data-dir", data,
                                 "--resources", a.resources, "--consent", "accept", "--ads", "fill",
                                 "--ad-autoclose", "0.3", "--input", script, "--run-for", "60",
                                 "--seed", str(n), "--log", os.path.join(root, "round.log")],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            proc.wait(timeout=rng.uniform(0.3, 14.0))
            finished += 1
        except subprocess.TimeoutExpired:
            proc.send_signal(signal.SIGKILL)
            proc.wait()
            killed += 1
        problems, state = check(data, catalog, state)
        if problems:
            failures += 1
            print("round %d: %s" % (n, "; ".join(problems)), flush=True)
    owned_coins = sum(1 for k in state["owned"] if not catalog[k][1])
    print("rounds %d (killed %d, ran out %d) in %.0f s; rounds with a problem: %d"
          % (a.kills, killed, finished, time.time() - started, failures))
    print("at the end: %d coins, %d items owned (%d bought with coins, %d by ads), %s photographs, "
          "%d unfinished temporaries found before restarts"
          % (state["coins"], len(state["owned"]), owned_coins, len(state["owned"]) - owned_coins,
             state["photos"], stale))
    if not a.keep:
        shutil.rmtree(root, ignore_errors=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
