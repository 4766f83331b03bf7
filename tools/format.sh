#!/usr/bin/env bash
# Lays out the C++ sources with the repository's .clang-format.
#   tools/format.sh              every tracked .h/.cpp file
#   tools/format.sh FILE...      only these
#   tools/format.sh --check ...  changes nothing; lists the files that would change (exit 1 if any)
set -euo pipefail
cd "$(dirname "$0")/.."
CLANG_FORMAT="${CLANG_FORMAT:-clang-format}"
if ! command -v "$CLANG_FORMAT" >/dev/null; then
  echo "format.sh: $CLANG_FORMAT not found; install it with: apt-get install clang-format" >&2
  exit 2
fi
check=0
if [ "${1:-}" = "--check" ]; then
  check=1
  shift
fi
if [ $# -gt 0 ]; then
  files=("$@")
else
  mapfile -t files < <(git ls-files '*.h' '*.cpp')
fi
if [ $check -eq 0 ]; then
  printf '%s\0' "${files[@]}" | xargs -0 -n 50 "$CLANG_FORMAT" -i --style=file
  exit 0
fi
# Every core checks its share of the files; each that would change is listed once.
status=0
out=$(printf '%s\0' "${files[@]}" |
  xargs -0 -n 40 -P "$(nproc)" "$CLANG_FORMAT" --style=file --dry-run -Werror 2>&1 >/dev/null) || status=$?
changed=$(printf '%s\n' "$out" | sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error: .*clang-format-violations.*/\1/p' | sort -u)
if [ -n "$changed" ]; then
  printf '%s\n' "$changed"
  echo "format.sh: these files differ from .clang-format; run tools/format.sh FILES" >&2
  exit 1
fi
if [ $status -ne 0 ]; then
  printf '%s\n' "$out" >&2
  exit 2
fi
