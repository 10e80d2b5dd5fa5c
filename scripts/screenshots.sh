#!/usr/bin/env bash
# Takes the README's screenshots: each edition on the beginner board at 1x
# and 2x, a few moves in, under a private Xvfb; then, with board_shots, both
# editions at 1x, 2x and 3x on a board that shows every number from 1 to 12,
# a lost and a won game, and the two dialogs. Needs a build (scripts/setup.sh;
# VARNELLE_BUILD names another build folder).
# Usage: scripts/screenshots.sh [output-dir]
. "$(dirname "$0")/shot_launcher.sh"

shoot() {  # program scale name
  local prog=$1 scale=$2 name=$3
  launch "$prog" "$scale" "$name"
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  local ox=$((X + scale))  # inside a border of one scaled pixel
  local oy=$((Y + HEIGHT - scale - 143 * scale))
  click() { xdotool mousemove --sync $((ox + $2 * scale)) $((oy + $3 * scale)) click "$1"; sleep 0.1; }
  click 1 50 79      # open a cell in the middle (the first opening is safe)
  click 3 20 46      # mark the top-left cell
  click 3 90 128    # and one near the bottom right, twice: a question mark
  xdotool click 3
  sleep 1.2          # one tick, so the caption and counters show the time
  import -window "$wid" "$out/$name.png"
  stop
}

shoot ostrel32f 1 edition-a-1x
shoot ostrel32f 2 edition-a-2x
shoot ostrel32 1 edition-b-1x
shoot ostrel32 2 edition-b-2x
QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$work "$build/tests/shots/board_shots" "$out" 2>/dev/null
echo "screenshots in $out"
