#!/usr/bin/env bash
# Takes the README's pictures of the keyboard cursor: each edition on the
# beginner board at 1x and 2x, the cursor on a closed triangle, on a flag and
# on an opened one, played with the keys only under a private Xvfb. Needs a
# build (scripts/setup.sh; VARNELLE_BUILD names another build folder).
# Usage: scripts/keyboard_screenshots.sh [output-dir]
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$here/docs/screenshots}
build=${VARNELLE_BUILD:-$here/build}
mkdir -p "$out"
work=$(mktemp -d)
xvfb_pid=
trap '[ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null; rm -rf "$work"' EXIT

. "$here/tests/support/private_x.sh"
start_private_x "$work" 800x600x24 || { echo "Xvfb did not start" >&2; exit 1; }
export QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy

shoot() {  # program scale name
  local prog=$1 scale=$2 name=$3
  local dir="$work/$name"
  mkdir -p "$dir"
  cp "$build/bin/$prog" "$dir/"
  printf '[Ostrel]\r\nNX=%s\r\n' "$scale" >"$dir/Ostrel.INI"
  (cd "$dir" && exec "./$prog") >/dev/null 2>&1 &
  local pid=$!
  local wid
  wid=$(xdotool search --sync --onlyvisible --pid "$pid" | head -1)
  sleep 0.5
  xdotool windowfocus --sync "$wid"
  snap() { sleep 0.3; import -window "$wid" "$out/$name-$1.png"; }
  xdotool key --delay 30 Right Right Right Down Down   # shows it on cell 0, then to (2, 2)
  snap closed
  xdotool key f
  snap flag
  xdotool key --delay 30 Right Right Right Down Down Down space   # (5, 5): the first opening
  snap opened
  kill "$pid"
  wait "$pid" 2>/dev/null || true
}

for scale in 1 2; do
  shoot ostrel32f "$scale" "keyboard-a-${scale}x"
  shoot ostrel32 "$scale" "keyboard-b-${scale}x"
done
echo "keyboard screenshots in $out"
