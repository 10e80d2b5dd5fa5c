#!/usr/bin/env bash
# Takes the README's pictures of the keyboard cursor: each edition on the
# beginner board at 1x and 2x, the cursor on a closed triangle, on a flag and
# on an opened one, played with the keys only under a private Xvfb. Needs a
# build (scripts/setup.sh; VARNELLE_BUILD names another build folder).
# Usage: scripts/keyboard_screenshots.sh [output-dir]
. "$(dirname "$0")/shot_launcher.sh"

shoot() {  # program scale name
  local prog=$1 scale=$2 name=$3
  launch "$prog" "$scale" "$name"
  xdotool windowfocus --sync "$wid"
  snap() { sleep 0.3; import -window "$wid" "$out/$name-$1.png"; }
  xdotool key --delay 30 Right Right Right Down Down   # shows it on cell 0, then to (2, 2)
  snap closed
  xdotool key f
  snap flag
  xdotool key --delay 30 Right Right Right Down Down Down space   # (5, 5): the first opening
  snap opened
  stop
}

for scale in 1 2; do
  shoot ostrel32f "$scale" "keyboard-a-${scale}x"
  shoot ostrel32 "$scale" "keyboard-b-${scale}x"
done
echo "keyboard screenshots in $out"
