#!/usr/bin/env bash
# End-to-end: each program on a real X display (our own Xvfb), driven with
# xdotool as a player would: captions, a mark, an opening, the drawn board in
# a screenshot, and the face button. Skips (exit 77) when Xvfb cannot start.
set -u
a_prog=$1
b_prog=$2

. "$(dirname "$0")/e2e_common.sh"

click_at() {  # button x y, in pixels of the board picture
  xdotool mousemove --sync $((ox + $2)) $((oy + $3)) click "$1"
}

play() {
  edition=$1
  local prog=$2
  local dir="$work/$edition"
  mkdir -p "$dir"
  (cd "$dir" && exec "$prog") >"$dir/out.log" 2>&1 &
  prog_pid=$!
  wid=$(xdotool search --sync --onlyvisible --pid "$prog_pid" 2>/dev/null | head -1)
  if [ -z "$wid" ]; then
    fail "no window appeared"
    return
  fi
  local first
  first=$(xdotool getwindowname "$wid")
  [[ $first == "Varnelle" || $first == "T: 0 R: 7" ]] || fail "first caption '$first'"
  wait_name '^T: 0 R: 7$' >/dev/null || fail "no 'T: 0 R: 7' after a tick"

  # The picture is 110 x 143 at the bottom of the window, inside a
  # one-pixel border.
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  ox=$((X + 1))
  oy=$((Y + HEIGHT - 1 - 143))

  click_at 3 20 46   # right press on cell 0 (apex down)
  wait_name 'R: 6$' >/dev/null || fail "right-click did not leave 6 mines"
  click_at 1 70 89   # left press on cell (6, 4)
  wait_name '^T: [1-9][0-9]* R: 6$' >/dev/null || fail "time did not start"

  import -window root "$work/shot.png" 2>/dev/null
  cp "$work/shot.png" "$dir/shot.png"
  # The panel's silver, the raised border (white top left, darker bottom),
  # and the smiling face where it belongs.
  [ "$(pixel 5 20)" = "C0C0C0" ] || fail "panel is not silver at (5, 20): $(pixel 5 20)"
  [ "$(pixel 0 0)" = "FFFFFF" ] || fail "raised border is not white at (0, 0): $(pixel 0 0)"
  [ "$(pixel 1 142)" != "$(pixel 1 0)" ] || fail "bottom border looks like the top border"
  [ "$(pixel 53 21)" = "FFFF00" ] || fail "no yellow face at (53, 21): $(pixel 53 21)"

  click_at 1 55 22   # the face
  wait_name '^(Varnelle|T: 0 R: 7)$' >/dev/null || fail "the face did not start a new game"
  stop_program
}

play A "$a_prog"
play B "$b_prog"

finish "end-to-end: both programs passed"
