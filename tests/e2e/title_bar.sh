#!/usr/bin/env bash
# A board taller than the screen keeps its title bar on screen: each edition
# starts from its settings at 2x with a 30 x 30 board (taller than the
# 1024 x 768 screen) under a real window manager (Openbox), and the top of
# the frame the window manager drew must lie on the screen.
#   title_bar.sh OSTREL32F OSTREL32
set -uo pipefail
. "$(dirname "$0")/e2e_common.sh"
need_tools openbox xwininfo xprop

openbox >/dev/null 2>&1 &
wm_pid=$!
trap 'kill "$wm_pid" 2>/dev/null; cleanup' EXIT
for _ in $(seq 50); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break
  sleep 0.1
done
sleep 1  # the window manager takes its first windows once it has settled

for prog in "$1" "$2"; do
  edition=$(basename "$prog")
  dir="$work/$edition"
  mkdir -p "$dir"
  cp "$prog" "$dir/"
  printf '[Ostrel]\r\nWidth=30\r\nHeight=30\r\nMines=99\r\nDifficulty=4\r\nNX=2\r\n' >"$dir/Ostrel.INI"
  (cd "$dir" && exec "./$edition") >/dev/null 2>&1 &
  prog_pid=$!
  wid=$(timeout 20 xdotool search --sync --onlyvisible --pid "$prog_pid" | head -1)
  [ -n "$wid" ] || { fail "no window"; continue; }
  # The client area's top less the frame's top extent, once the window
  # manager has framed the window and the program has answered: the program
  # watches for the frame for up to 30 seconds, which a busy machine may
  # need, so the test looks as long.
  top=
  for _ in $(seq 150); do
    extents=$(xprop -id "$wid" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p')
    client=$(xwininfo -id "$wid" | sed -n 's/.*Absolute upper-left Y: *//p')
    if [ -n "$extents" ] && [ -n "$client" ]; then
      title=$(cut -d, -f3 <<<"$extents" | tr -d ' ')
      top=$((client - title))
      [ "$top" -ge 0 ] && break
    fi
    sleep 0.2
  done
  if [ -z "$top" ]; then
    fail "the window manager told no frame"
  elif [ "$top" -lt 0 ]; then
    fail "the frame's top is at y = $top, the title bar above the screen"
  fi
  stop_program
done
finish "both editions keep the title bar of a board taller than the screen on screen"
