# Sourced by the end-to-end tests: a private X display (the test is skipped,
# exit 77, when it cannot start), a work folder removed at the end with the
# program and the display, failure counting, and waiting for a caption.
# The sourcing script sets $edition, $wid and the board picture's screen
# origin $ox, $oy as it plays.
. "$(dirname "${BASH_SOURCE[0]}")/../support/private_x.sh"
need_tools Xvfb xdotool import convert

work=$(mktemp -d)
xvfb_pid=
prog_pid=
cleanup() {
  [ -n "$prog_pid" ] && kill "$prog_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

if ! start_private_x "$work"; then
  echo "SKIP: Xvfb did not start"
  exit 77
fi
export QT_QPA_PLATFORM=xcb
export SDL_AUDIODRIVER=dummy

failures=0
fail() {
  echo "FAIL ($edition): $*"
  failures=$((failures + 1))
}

# Waits until the window's name matches the pattern; prints the last name.
wait_name() {
  local pattern=$1 name=
  for _ in $(seq 60); do
    name=$(xdotool getwindowname "$wid" 2>/dev/null)
    if [[ $name =~ $pattern ]]; then
      echo "$name"
      return 0
    fi
    sleep 0.1
  done
  echo "$name"
  return 1
}

# Pixel of the board picture at (x, y) as RRGGBB, from the last screenshot
# in $work/shot.png.
pixel() {
  convert "$work/shot.png" -format "%[hex:p{$((ox + $1)),$((oy + $2))}]" info: | cut -c1-6
}

# Ends the program the test started.
stop_program() {
  kill "$prog_pid" 2>/dev/null
  wait "$prog_pid" 2>/dev/null
  prog_pid=
}

# The test's last line: its failures, or the message when none.
finish() {
  if [ "$failures" -ne 0 ]; then
    echo "$failures end-to-end check(s) failed"
    exit 1
  fi
  echo "$1"
}
