#!/usr/bin/env python3
"""Splits the resources folder for the page: the first screens' files go into one package the
page loads before the game starts; the rest are copied as single files under SITE/resources,
which the page fetches behind the first screens. SITE/files.json lists them with their sizes.

  pack.py RESOURCES SITE STAGE PATTERNS
"""
import fnmatch
import json
import os
import re
import shutil
import sys


def read_patterns(path):
    with open(path, encoding="utf-8") as f:
        return [line.strip() for line in f if line.strip() and not line.lstrip().startswith("#")]


def fetch_order(rel):
    # Later chapters later: a player meets them in order.
    m = re.search(r"story(\d+)", rel)
    return (int(m.group(1)) if m else 50, rel)


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__.strip())
    resources, site, stage, patterns_file = sys.argv[1:]
    patterns = read_patterns(patterns_file)
    if not os.path.isdir(resources):
        sys.exit(f"pack.py: no resources folder {resources} (build the desktop's bake_art first)")

    first, rest = [], []
    for root, dirs, files in os.walk(resources):
        dirs.sort()
        for name in sorted(files):
            full = os.path.join(root, name)
            rel = os.path.relpath(full, resources).replace(os.sep, "/")
            # Only plain names: the page builds paths and addresses from them.
            if not re.fullmatch(r"[A-Za-z0-9_./-]+", rel):
                sys.exit(f"pack.py: {rel}: a resource name the page cannot serve")
            (first if any(fnmatch.fnmatchcase(rel, p) for p in patterns) else rest).append(rel)

    shutil.rmtree(stage, ignore_errors=True)
    for rel in first:
        out = os.path.join(stage, rel)
        os.makedirs(os.path.dirname(out), exist_ok=True)
        shutil.copyfile(os.path.join(resources, rel), out)

    served = os.path.join(site, "resources")
    shutil.rmtree(served, ignore_errors=True)
    rest.sort(key=fetch_order)
    listed = []
    for rel in rest:
        out = os.path.join(served, rel)
        os.makedirs(os.path.dirname(out), exist_ok=True)
        shutil.copyfile(os.path.join(resources, rel), out)
        listed.append([rel, os.path.getsize(out)])

    first_bytes = sum(os.path.getsize(os.path.join(stage, rel)) for rel in first)
    wasm = os.path.join(site, "paperdoll.wasm")
    wasm_bytes = os.path.getsize(wasm) if os.path.exists(wasm) else 0
    with open(os.path.join(site, "files.json"), "w", encoding="utf-8") as f:
        json.dump({"wasmBytes": wasm_bytes, "firstBytes": first_bytes, "rest": listed}, f, separators=(",", ":"))
    rest_bytes = sum(n for _, n in listed)
    print(f"first screens: {len(first)} files, {first_bytes / 1e6:.1f} MB; "
          f"behind them: {len(rest)} files, {rest_bytes / 1e6:.1f} MB")


if __name__ == "__main__":
    main()
