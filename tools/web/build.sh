#!/usr/bin/env bash
# Builds the game for the browser: the libraries (once, cached by version), the art (by the
# desktop build, which bakes it), then the same CMake tree through emscripten. Writes a folder
# any static file server can serve:
#   tools/web/build.sh [OUT]       (default build-web/site)
#   python3 -m http.server -d build-web/site 8000
set -euo pipefail
cd "$(dirname "$0")/../.."
ROOT=$PWD
OUT=${1:-$ROOT/build-web/site}
JOBS=${JOBS:-$(nproc)}
tools/web/install-deps.sh
PREFIX=$(tools/web/build-libs.sh)
export NODE_PATH=/usr/share/nodejs NODE_OPTIONS=--no-experimental-fetch
EMSCRIPTEN_TOOLS=${EMSCRIPTEN_TOOLS:-/usr/share/emscripten/tools}
export PKG_CONFIG_LIBDIR=$PREFIX/lib/pkgconfig PKG_CONFIG_PATH=$PREFIX/lib/pkgconfig

# The art, baked by the desktop build's tools into build/resources.
if [ ! -f build/CMakeCache.txt ]; then
  gen=(); command -v ninja >/dev/null && gen=(-GNinja)
  cmake -S . -B build "${gen[@]}"
fi
cmake --build build -j"$JOBS" --target bake_art doll_templates copy_assets

if [ ! -f build-web/CMakeCache.txt ] || ! grep -q "$PREFIX" build-web/CMakeCache.txt; then
  rm -rf build-web/CMakeCache.txt build-web/CMakeFiles
  mkdir -p build-web
  gen=(); command -v ninja >/dev/null && gen=(-GNinja)
  emcmake cmake -S . -B build-web "${gen[@]}" -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" \
    -DPD_RESOURCES_DIR="$ROOT/build/resources" >build-web/configure.log 2>&1 || { tail -n 30 build-web/configure.log; exit 1; }
fi
cmake --build build-web -j"$JOBS" --target paperdoll
mkdir -p "$OUT"
cp tools/web/index.html build-web/paperdoll.js build-web/paperdoll.wasm "$OUT/"
# The first screens' files in one package loaded before the game starts, the rest as single
# files fetched behind them (tools/web/first-screens.txt says which are which).
python3 tools/web/pack.py build/resources "$OUT" build-web/first tools/web/first-screens.txt
"$EMSCRIPTEN_TOOLS/file_packager" "$OUT/paperdoll.data" --preload build-web/first@/resources \
  --js-output="$OUT/paperdoll.data.js" >build-web/package.log 2>&1 || { cat build-web/package.log; exit 1; }
echo "the page is in $OUT"
