#!/usr/bin/env bash
# Plays the first screens (boot, consent, doll selection, chapter 1's dressing) in the desktop
# build under strace and lists the resource files they open that tools/web/first-screens.txt
# leaves out: in the browser each of those is fetched alone while the game waits.
#   tools/web/first-screens.sh [DESKTOP_BINARY] [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/../.."
BIN=${1:-build/paperdoll}
RUN_FOR=${2:-16}
command -v strace >/dev/null || { echo "first-screens.sh: needs strace (apt-get install strace)" >&2; exit 2; }
RES=$(cd build/resources && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
strace -f -qq -e trace=openat -e signal=none -o "$tmp/trace" \
  "$BIN" --headless --size 390x844 --autoplay --seed 1 --run-for "$RUN_FOR" --data-dir "$tmp/data" --resources "$RES" \
  >"$tmp/log" 2>&1 || { tail -n 5 "$tmp/log" >&2; exit 1; }
python3 - "$tmp/trace" "$RES" tools/web/first-screens.txt <<'PY'
import fnmatch, os, re, sys
sys.path.insert(0, "tools/web")
from pack import read_patterns
trace, res, patterns = sys.argv[1], sys.argv[2], read_patterns(sys.argv[3])
opened = set()
for line in open(trace, encoding="utf-8", errors="replace"):
    m = re.search(r'openat\([^"]*"' + re.escape(res) + r'/([^"]+)"', line)
    if m and "ENOENT" not in line and os.path.isfile(os.path.join(res, m.group(1))):
        opened.add(m.group(1))
missing = sorted(p for p in opened if not any(fnmatch.fnmatchcase(p, pat) for pat in patterns))
size = sum(os.path.getsize(os.path.join(res, p)) for p in opened)
print(f"the first screens opened {len(opened)} files ({size / 1e6:.1f} MB); not in the first package: {len(missing)}")
for p in missing:
    print("  " + p)
PY
