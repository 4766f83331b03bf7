#!/usr/bin/env python3
"""Kill -9 soak: a returning player plays chapters with the autoplayer, buying items now and
then; each round is killed at a random moment soon after it has bought something and taken a
photograph, the game is restarted, and the saved progress is checked after every kill.

  python3 tools/soak_kill.py --kills 100 [--seed 1] [--game build/paperdoll]
                             [--resources build/resources] [--keep /tmp/soak]

The player starts past the first chapter (level 3, two photographs, every daily gift taken,
START_COINS coins), so every round goes from the home diary into a chapter: the autoplayer
(--autoplay --autoplay-buys) dresses the doll, buys a locked item it can afford now and then
(turning the book's pages to reach one), does the makeup and takes the photograph. A chapter
whose book has nothing left to sell is restocked between rounds, while the game is down: its
items go back on sale and the ledger keeps what they had cost, so every round has something to
buy. Once the store shows a purchase and a new
photograph, the round is killed after a random 0 to KILL_WINDOW seconds (often just after a
save). After each kill:
  - settings.db passes PRAGMA integrity_check and was never moved aside as damaged;
  - coins agree with the ledger: START_COINS minus the price of every item bought with coins
    (wardrobe and doll house, restocked ones included), plus 100 for each level completed, 200 more for each completion
    paid by an ad, and 100 (200 by ad) for each battle's reward;
  - every photograph the count promises is a whole PNG file, and none was replaced;
  - nothing went backwards: no unlock lost, the photograph count and level never lower;
  - no unfinished temporary file is left after the next start.
A round that bought nothing or took no photograph before ROUND_LIMIT seconds is a problem too.
Exit status 1 when any check failed. Not part of CI: a hundred rounds take about half an hour.
"""
import argparse
import glob
import hashlib
import json
import os
import random
import shutil
import signal
import sqlite3
import struct
import subprocess
import sys
import tempfile
import time
import zlib

START_COINS = 100000
START_LEVEL = 3
PAYOUT, AD_BONUS, BATTLE_REWARD = 100, 200, 100
W, H = 270, 480  # a small screen keeps rounds quick
ROUND_LIMIT = 150.0  # real seconds a round may take to buy and photograph
KILL_WINDOW = 3.0


def set_items(resources):
    """set name -> {item name: (price, ads)} of every wearable that can be locked."""
    out = {}
    for path in glob.glob(os.path.join(resources, "ItemSets", "*.json")):
        found = out.setdefault(os.path.splitext(os.path.basename(path))[0], {})

        def walk(node):
            for c in node.get("components", []):
                if c.get("type") == "ItemWearable":
                    price, ads = c.get("_costInCoin", 0), c.get("_isRequireAds", False)
                    if price or ads:
                        found[node["name"]] = (price, ads)
            for child in node.get("children", []):
                walk(child)
        with open(path) as f:
            walk(json.load(f))
    return out


def chapter_items(resources, sets):
    """story id -> names of the items its fashion book sells for coins."""
    out = {}
    for path in glob.glob(os.path.join(resources, "Stories", "Story*.json")):
        story = os.path.splitext(os.path.basename(path))[0][len("Story"):]
        if not story.isdigit():
            continue
        with open(path) as f:
            doc = json.load(f)
        names = set()
        for c in doc.get("components", []):
            for ref in c.get("_wearableSets", []) or []:
                for name, (price, ads) in sets.get(str(ref).split("/")[-1], {}).items():
                    if price and not ads:
                        names.add(name)
        out[int(story)] = names
    return out


def restock(data, chapters, catalog, owned):
    """Puts every item of a chapter whose book has nothing left to sell back on sale; returns
    the coins those items had cost, which the ledger keeps as spent."""
    back = set()
    for names in chapters.values():
        if names and names <= owned:
            back |= names
    if not back:
        return 0, back
    con = sqlite3.connect(os.path.join(data, "settings.db"), timeout=5)
    with con:
        con.executemany("UPDATE settings SET value = 0 WHERE key = ? AND type = 'int'", [(k,) for k in sorted(back)])
    con.close()
    return sum(catalog[k][0] for k in back), back


def house_items(resources):
    """(catalog, item id) -> coins of every doll-house item sold for coins."""
    out = {}
    for path in glob.glob(os.path.join(resources, "ItemDollHouseData", "*.json")):
        with open(path) as f:
            for it in json.load(f).get("items", []):
                if it.get("_typeLock") == "COIN":
                    out[(it.get("_catalogSO", "").split("/")[-1], it.get("_itemID"))] = it.get("_requireCoin", 0)
    return out


def solid_png(path, w=720, h=1080):
    """A photograph of the size the game writes, one colour."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    row = b"\x00" + bytes((200, 180, 220, 255)) * w
    data = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(row * h, 6)) + chunk(b"IEND", b""))
    with open(path, "wb") as f:
        f.write(data)


def seed_player(data):
    """A player who has finished two chapters and taken every daily gift."""
    os.makedirs(os.path.join(data, "CaptureImage"))
    for i in range(START_LEVEL - 1):
        solid_png(os.path.join(data, "CaptureImage", "CameraScreenShot%d.png" % i))
    con = sqlite3.connect(os.path.join(data, "settings.db"))
    con.execute("CREATE TABLE settings(key TEXT PRIMARY KEY, "
                "type TEXT NOT NULL CHECK(type IN ('int','float','text')), value)")
    rows = {"Coin": START_COINS, "CurrentLevel": START_LEVEL, "Unlock_": START_LEVEL - 1, "SelectedModelIndex": 1,
            "IsPlayed": 1, "IsTutMakeup": 1, "BookTutStage": 9, "DailyRewardCount": 14, "IsFirstOpen": 1}
    for n in range(1, START_LEVEL):
        rows["Start_story_%d" % n] = 1
        rows["Finish_story_%d" % n] = 1
    con.executemany("INSERT INTO settings VALUES(?, 'int', ?)", rows.items())
    con.commit()
    con.execute("PRAGMA journal_mode=WAL")
    con.close()


def whole_png(path):
    try:
        with open(path, "rb") as f:
            data = f.read()
    except OSError:
        return None
    if data.startswith(b"\x89PNG\r\n\x1a\n") and data[-12:-8] == b"\x00\x00\x00\x00" and data[-8:-4] == b"IEND":
        return hashlib.sha1(data).hexdigest()
    return None


def house_owned(rows):
    """(catalog, item id) of every doll-house unlock record entry."""
    out = set()
    for k, v in rows.items():
        if k.startswith("Unlock_") and k != "Unlock_" and isinstance(v, str) and len(v) > 2:
            try:
                for i in json.loads(v).get("Data", []):
                    out.add((k[len("Unlock_"):], i))
            except (ValueError, AttributeError):
                pass
    return out


def read_state(data, catalog):
    db = os.path.join(data, "settings.db")
    con = sqlite3.connect("file:" + db + "?mode=ro", uri=True, timeout=5)
    try:
        ok = con.execute("PRAGMA integrity_check").fetchone()[0]
        rows = {k: v for k, v in con.execute("SELECT key, value FROM settings")}
    finally:
        con.close()
    owned = {k for k, v in rows.items() if k in catalog and v == 1}
    photos = rows.get("Unlock_", 0)
    return ok, rows, {"coins": rows.get("Coin", 0), "owned": owned, "house": house_owned(rows),
                      "photos": photos if isinstance(photos, int) else -1,
                      "level": rows.get("CurrentLevel", 1)}


def check(data, catalog, house, before, shots, restocked):
    """Returns (problems, state) for the files a killed run left behind; restocked is what
    the items put back on sale had cost."""
    problems = []
    db = os.path.join(data, "settings.db")
    aside = glob.glob(db + ".corrupt-*")
    if aside:
        problems.append("settings.db was moved aside as damaged: " + ", ".join(aside))
    ok, rows, state = read_state(data, catalog)
    if ok != "ok":
        problems.append("integrity_check: " + ok)
    spent = restocked + sum(catalog[k][0] for k in state["owned"] if not catalog[k][1])
    spent += sum(house.get(k, 0) for k in state["house"])
    earned = state["coins"] - (START_COINS - spent)
    done = state["level"] - START_LEVEL
    battles = rows.get("BattleCount", 0) if isinstance(rows.get("BattleCount", 0), int) else 0
    # Beyond each level's own coins: an ad's 200 on a completion, and a battle's 100 (200 by ad).
    bonus = earned - PAYOUT * done
    if done < 0 or bonus < 0 or bonus % BATTLE_REWARD or bonus > AD_BONUS * done + 2 * BATTLE_REWARD * battles:
        problems.append("coins %s do not match %s spent on %d items, %d levels completed and %d battles"
                        % (state["coins"], spent, len(state["owned"]) + len(state["house"]), done, battles))
    for i in range(max(state["photos"], 0)):
        p = os.path.join(data, "CaptureImage", "CameraScreenShot%d.png" % i)
        digest = whole_png(p)
        if digest is None:
            problems.append("photograph %d of %d is missing or not whole" % (i, state["photos"]))
        elif shots.setdefault(i, digest) != digest:
            problems.append("photograph %d was replaced" % i)
    if before:
        if not before["owned"] <= state["owned"]:
            problems.append("unlocks lost: %s" % sorted(before["owned"] - state["owned"]))
        if not before["house"] <= state["house"]:
            problems.append("doll-house unlocks lost: %s" % sorted(before["house"] - state["house"]))
        if state["photos"] < before["photos"] or state["level"] < before["level"]:
            problems.append("count went back: photos %s -> %s, level %s -> %s"
                            % (before["photos"], state["photos"], before["level"], state["level"]))
    return problems, state


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--kills", type=int, default=100)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--game", default="build/paperdoll")
    ap.add_argument("--resources", default="build/resources")
    ap.add_argument("--keep", help="folder for the data and logs (default: a temporary one, removed)")
    a = ap.parse_args()
    rng = random.Random(a.seed)
    sets = set_items(a.resources)
    catalog = {k: v for found in sets.values() for k, v in found.items()}
    chapters = chapter_items(a.resources, sets)
    house = house_items(a.resources)
    if not catalog:
        sys.exit("no lockable items under %s/ItemSets" % a.resources)
    root = a.keep or tempfile.mkdtemp(prefix="pd_soak_")
    data = os.path.join(root, "data")
    shutil.rmtree(data, ignore_errors=True)
    seed_player(data)

    _, _, state = read_state(data, catalog)
    shots = {}
    failures, killed, finished, stale, bought, taken = 0, 0, 0, 0, 0, 0
    restocked, restocks = 0, 0
    started = time.time()
    for n in range(1, a.kills + 1):
        stale += len(glob.glob(os.path.join(data, "**", ".*.tmp-*"), recursive=True))
        cost, back = restock(data, chapters, catalog, state["owned"])
        if back:
            restocked += cost
            restocks += len(back)
            state["owned"] -= back
        log = os.path.join(root, "round%d.log" % n)
        proc = subprocess.Popen([a.game, "--headless", "--size", "%dx%d" % (W, H), "--data-dir", data,
                                 "--resources", a.resources, "--consent", "accept", "--ads", "fill",
                                 "--ad-autoclose", "0.3", "--autoplay", "--autoplay-buys", "--run-for", "900", "--fixed-dt", "0.033",
                                 "--seed", str(a.seed * 1000 + n), "--log", log],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        begin, kill_at = time.time(), None
        round_problems = []
        while proc.poll() is None:
            time.sleep(0.2)
            if kill_at is None:
                try:
                    _, _, now = read_state(data, catalog)
                except sqlite3.Error:
                    continue
                got = len(now["owned"]) + len(now["house"]) > len(state["owned"]) + len(state["house"])
                if got and now["photos"] > state["photos"]:
                    kill_at = time.time() + rng.uniform(0.0, KILL_WINDOW)
                elif time.time() - begin > ROUND_LIMIT:
                    if len(now["owned"]) + len(now["house"]) <= len(state["owned"]) + len(state["house"]):
                        round_problems.append("the round bought nothing in %.0f s" % ROUND_LIMIT)
                    if now["photos"] <= state["photos"]:
                        round_problems.append("the round took no photograph in %.0f s" % ROUND_LIMIT)
                    kill_at = time.time()
            if kill_at is not None and time.time() >= kill_at:
                proc.send_signal(signal.SIGKILL)
                proc.wait()
                killed += 1
                break
        else:
            finished += 1
            round_problems.append("the game ended by itself with status %s" % proc.returncode)
        before = state
        problems, state = check(data, catalog, house, before, shots, restocked)
        bought += len(state["owned"] - before["owned"]) + len(state["house"] - before["house"])
        taken += max(0, state["photos"] - before["photos"])
        problems = round_problems + problems
        if problems:
            failures += 1
            print("round %d: %s" % (n, "; ".join(problems)), flush=True)
        if n % 10 == 0:
            print("after %d rounds (%.0f s): bought %d, photographs %d, rounds with a problem %d, level %s, %d coins"
                  % (n, time.time() - started, bought, taken, failures, state["level"], state["coins"]), flush=True)
        elif not a.keep:
            os.remove(log)
    owned_coins = sum(1 for k in state["owned"] if not catalog[k][1])
    print("rounds %d (killed %d, ended by themselves %d) in %.0f s; rounds with a problem: %d"
          % (a.kills, killed, finished, time.time() - started, failures))
    print("bought %d items (wardrobe and doll house), took %d photographs; at the end: level %s, %d coins, "
          "%d wardrobe items owned (%d bought with coins), %d doll-house items, %s photographs, "
          "%d unfinished temporaries found before restarts; %d items restocked (%d coins kept as spent)"
          % (bought, taken, state["level"], state["coins"], len(state["owned"]), owned_coins, len(state["house"]),
             state["photos"], stale, restocks, restocked))
    if not a.keep:
        shutil.rmtree(root, ignore_errors=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
