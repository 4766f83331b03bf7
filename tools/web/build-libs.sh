#!/usr/bin/env bash
# Builds the C libraries the game links, for the browser, from Debian's own source packages
# (the same versions the desktop build links). Debian's emscripten ships no ports, so each
# library is built here once and kept by version: a second run with the same versions only
# checks the stamps. Prints the prefix to build the game against.
#   PD_WEB_CACHE  where sources, builds and the prefix live (default ~/.cache/paperdoll-web)
set -euo pipefail
export NODE_PATH=/usr/share/nodejs # emcc's tools need Debian's node modules
# This emscripten's runtime takes a global fetch for a browser's; configure runs its test
# programs under node, which has one since version 18.
export NODE_OPTIONS=--no-experimental-fetch
CACHE=${PD_WEB_CACHE:-$HOME/.cache/paperdoll-web}
JOBS=${JOBS:-$(nproc)}
PKGS=(zlib libpng1.6 libogg libvorbis freetype harfbuzz sqlite3 nettle libsdl2 libsdl2-mixer libsdl2-ttf)

# A private apt configuration that adds Debian's source lists beside the machine's own
# binary ones, leaving the system's apt files alone.
APTDIR=$CACHE/apt
mkdir -p "$APTDIR/sources" "$APTDIR/lists/partial" "$APTDIR/cache/archives/partial" "$CACHE/src"
if [ ! -f "$APTDIR/apt.conf" ]; then
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && sed 's/^Types: deb$/Types: deb-src/' "$f" >"$APTDIR/sources/$(basename "$f")"
  done
  if [ -f /etc/apt/sources.list ]; then
    sed -n 's/^deb /deb-src /p' /etc/apt/sources.list >"$APTDIR/sources/plain.list"
  fi
  cat >"$APTDIR/apt.conf" <<CONF
Dir::Etc::SourceList "$APTDIR/sources/plain.list";
Dir::Etc::SourceParts "$APTDIR/sources";
Dir::State::Lists "$APTDIR/lists";
Dir::Cache "$APTDIR/cache";
CONF
  touch "$APTDIR/sources/plain.list"
fi
export APT_CONFIG=$APTDIR/apt.conf

versions() {
  # The installed desktop libraries name the source versions to build.
  for p in "${PKGS[@]}"; do
    printf '%s ' "$p"
    apt-cache showsrc "$p" 2>/dev/null | sed -n 's/^Version: //p' | sort -V | tail -n 1
  done
}
[ -n "$(ls "$APTDIR/lists" 2>/dev/null | grep -v partial)" ] || apt-get -o APT::Sandbox::User=root update -qq
VERSIONS=$(versions)
KEY=$(printf '%s\n%s\n' "$VERSIONS" "$(emcc --version | head -n 1)" "$(sha256sum "$0" | cut -c1-16)" | sha256sum | cut -c1-16)
PREFIX=$CACHE/prefix-$KEY
if [ -f "$PREFIX/.done" ]; then
  echo "$PREFIX"
  exit 0
fi
rm -rf "$CACHE"/prefix-* "$CACHE/build"
mkdir -p "$PREFIX/include" "$PREFIX/lib" "$CACHE/build"

fetch() { # unpacks source package $1 (patched as Debian ships it) and prints its folder
  local p=$1 dir
  dir=$(find "$CACHE/build" -maxdepth 1 -type d -name "$p-*" | head -n 1)
  if [ -z "$dir" ]; then
    (cd "$CACHE/src" && apt-get -o APT::Sandbox::User=root source -qq --download-only "$p" >/dev/null)
    local dsc
    dsc=$(ls -t "$CACHE/src/${p}_"*.dsc | head -n 1)
    (cd "$CACHE/build" && dpkg-source --no-check -x "$dsc" >/dev/null 2>&1)
    dir=$(find "$CACHE/build" -maxdepth 1 -type d -name "$p-*" | head -n 1)
  fi
  echo "$dir"
}

export CFLAGS="-O2" CXXFLAGS="-O2" PKG_CONFIG_PATH="$PREFIX/lib/pkgconfig" PKG_CONFIG_LIBDIR="$PREFIX/lib/pkgconfig"
CM=(emcmake cmake -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX"
    -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" -DBUILD_SHARED_LIBS=OFF)
cmake_build() { # source dir, extra cmake args...
  local src=$1
  shift
  rm -rf "$src/_web"
  "${CM[@]}" -S "$src" -B "$src/_web" "$@" >"$src/_web.log" 2>&1 || { tail -n 30 "$src/_web.log"; exit 1; }
  cmake --build "$src/_web" -j"$JOBS" >>"$src/_web.log" 2>&1 || { tail -n 30 "$src/_web.log"; exit 1; }
  cmake --install "$src/_web" >>"$src/_web.log" 2>&1
}
conf_build() { # source dir, extra configure args...
  local src=$1
  shift
  (cd "$src" && emconfigure ./configure --prefix="$PREFIX" --libdir="$PREFIX/lib" \
      --disable-shared --enable-static "$@" CPPFLAGS="-I$PREFIX/include" LDFLAGS="-L$PREFIX/lib" \
      >_web.log 2>&1 && emmake make -j"$JOBS" >>_web.log 2>&1 && emmake make install >>_web.log 2>&1) ||
    { tail -n 30 "$src/_web.log"; exit 1; }
}

echo "building the web libraries into $PREFIX" >&2
src=$(fetch zlib)
(cd "$src" && CHOST= emconfigure ./configure --static --prefix="$PREFIX" >_web.log 2>&1 &&
  emmake make -j"$JOBS" libz.a >>_web.log 2>&1 && emmake make install >>_web.log 2>&1) || { tail -n 30 "$src/_web.log"; exit 1; }
cmake_build "$(fetch libpng1.6)" -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DZLIB_ROOT="$PREFIX"
conf_build "$(fetch libogg)"
conf_build "$(fetch libvorbis)" --disable-oggtest --disable-docs --disable-examples
cmake_build "$(fetch freetype)" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON \
  -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON
cmake_build "$(fetch harfbuzz)" -DHB_HAVE_FREETYPE=ON -DHB_HAVE_GLIB=OFF -DHB_HAVE_ICU=OFF \
  -DHB_BUILD_UTILS=OFF -DHB_BUILD_SUBSET=OFF -DHB_BUILD_TESTS=OFF
src=$(fetch sqlite3)
(cd "$src" && rm -rf _web && mkdir _web && cd _web && ../configure >../_web.log 2>&1 &&
  make sqlite3.c >>../_web.log 2>&1 &&
  emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -c sqlite3.c -o sqlite3.o &&
  emar rcs "$PREFIX/lib/libsqlite3.a" sqlite3.o && cp sqlite3.h sqlite3ext.h "$PREFIX/include/") ||
  { tail -n 30 "$src/_web.log"; exit 1; }
src=$(fetch nettle)
# Debian's patches touch configure.ac: mark the generated files newer so make does not
# ask for autoconf.
touch "$src/aclocal.m4" "$src/configure" "$src/config.h.in" "$src/stamp-h.in"
conf_build "$src" --disable-assembler --disable-openssl --disable-documentation --disable-public-key
cmake_build "$(fetch libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF
cmake_build "$(fetch libsdl2-mixer)" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
  -DSDL2MIXER_VORBIS=VORBISFILE -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF \
  -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_DEPS_SHARED=OFF
cmake_build "$(fetch libsdl2-ttf)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_HARFBUZZ=ON
# What pkg-config and CMake look for beside the built libraries: the header-only libraries
# from the desktop's packages, and .pc files for those whose builds install none. GL ES and
# EGL come with emscripten itself.
cp -r /usr/include/nlohmann "$PREFIX/include/"
mkdir -p "$PREFIX/share/cmake" && cp -r /usr/share/cmake/nlohmann_json "$PREFIX/share/cmake/"
pc() { # name, version, libs, requires
  [ -f "$PREFIX/lib/pkgconfig/$1.pc" ] && return 0
  printf 'prefix=%s\nName: %s\nDescription: %s\nVersion: %s\nRequires: %s\nCflags: -I${prefix}/include -I${prefix}/include/SDL2\nLibs: %s\n' \
    "$PREFIX" "$1" "$1" "$2" "${4:-}" "$3" >"$PREFIX/lib/pkgconfig/$1.pc"
}
pc sqlite3 3 "$PREFIX/lib/libsqlite3.a"
pc nettle 3 "$PREFIX/lib/libnettle.a"
pc SDL2_ttf 2 "$PREFIX/lib/libSDL2_ttf.a" "sdl2 freetype2 harfbuzz"
pc SDL2_mixer 2 "$PREFIX/lib/libSDL2_mixer.a" "sdl2 vorbisfile"
pc egl 1 ""
pc glesv2 3 ""
# Every library here is static: what each needs privately, its users link too.
sed -i 's/^Requires.private:/Requires:/' "$PREFIX"/lib/pkgconfig/*.pc
printf '%s\n' "$VERSIONS" >"$PREFIX/versions.txt"
touch "$PREFIX/.done"
echo "$PREFIX"
