#!/usr/bin/env bash
# What the browser build and its test need beside the desktop's: Debian's emscripten and
# Chromium, and the test's one npm package. Only asks for what is missing.
set -euo pipefail
cd "$(dirname "$0")"
"$PWD/../install-deps.sh"
PKGS=(emscripten chromium nodejs dpkg-dev)
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# A node on PATH from elsewhere serves as well as Debian's.
if command -v node >/dev/null; then missing=("${missing[@]/nodejs/}"); fi
missing=($(printf '%s\n' "${missing[@]}" | grep -v '^$' || true))
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
[ -d node_modules/playwright-core ] || npm install --no-audit --no-fund --silent
