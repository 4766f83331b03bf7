#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, bake its art and run its tests.
# Only asks apt for what is missing, so a second run costs nothing.
set -euo pipefail
PKGS=(
  build-essential cmake ninja-build lld pkg-config ccache git clang-format
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri
  libvorbis-dev libsqlite3-dev sqlite3 libpng-dev nlohmann-json3-dev libtweeny-dev libstb-dev
  libfreetype-dev libharfbuzz-dev nettle-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  librsvg2-bin sox libsox-fmt-all espeak-ng fluidsynth fluid-soundfont-gm imagemagick
  fonts-noto-core fonts-dejavu-core fonts-quicksand fonts-comfortaa python3-fonttools
  xvfb xauth
)
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
echo "installing: ${missing[*]}"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
