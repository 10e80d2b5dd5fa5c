#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need (only the missing
# ones; through sudo when not root), then configures and builds in Release.
# With --play, only what building and playing the game needs: no test tools,
# no benchmarks, in build-play/ unless a folder is given, so that build/ keeps
# only the full build and its tests.
# With --package, only what building the Debian package needs (debian/
# control's Build-Depends and Debian's build-essential), and nothing is built.
# A user who is neither root nor has sudo gets the command that installs the
# missing packages, and nothing is built.
# Usage: scripts/setup.sh [--play | --package] [build-dir]
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
mode=full
case "${1:-}" in
  --play | --package) mode=${1#--}; shift ;;
esac
if [ "$mode" = play ]; then
  build=${1:-$here/build-play}
else
  build=${1:-$here/build}
fi

packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-base-private-dev qt6-qpa-plugins libxcb1-dev libxcb-shm0-dev libwayland-dev
  libsdl2-mixer-dev
  fonts-ipafont-gothic
)
testing=ON
if [ "$mode" = package ]; then
  # Each Build-Depends entry's first alternative, without its version;
  # debhelper-compat is debhelper's.
  mapfile -t packages < <(awk '
    /^Build-Depends:/ { on = 1; sub(/^Build-Depends:/, "") }
    on && /^[^ \t]/ && !/^Build-Depends:/ { on = 0 }
    on { print }' "$here/debian/control" | tr ',' '\n' |
    sed -e 's/|.*//' -e 's/[(<[].*//' -e 's/[[:space:]]//g' -e 's/^debhelper-compat$/debhelper/' |
    grep -v '^$')
  packages+=(build-essential dpkg-dev)
elif [ "$mode" = play ]; then
  testing=OFF
else
  packages+=(
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xdotool x11-utils imagemagick libsm-dev
    sway grim wtype qt6-wayland
    desktop-file-utils appstream build-essential dpkg-dev debhelper file lintian groff-base
    clang-14 libclang-rt-14-dev clang-format-14
    emscripten node-acorn chromium chromium-driver python3-selenium
    orca at-spi2-core python3-pyatspi speech-dispatcher dbus-daemon openbox
  )
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg -s "$p" >/dev/null 2>&1 || ! dpkg -s "$p" 2>/dev/null | grep -q '^Status: install ok installed'; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
      echo "These Debian packages are missing: ${missing[*]}" >&2
      echo "There is no sudo here; install them as root, for example with" >&2
      echo "  su -c \"apt-get update && apt-get install --no-install-recommends ${missing[*]}\"" >&2
      echo "and run this command again." >&2
      exit 1
    fi
    sudo=(sudo)
  fi
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
    "${missing[@]}"
fi

[ "$mode" != package ] || exit 0

jobs=$(nproc 2>/dev/null || echo 2)
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DBUILD_TESTING="$testing" -DVARNELLE_BENCHMARKS="$testing" >/dev/null
cmake --build "$build" -j "$jobs"
