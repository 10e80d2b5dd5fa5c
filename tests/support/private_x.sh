# Sourced by the scripts and tests that run the programs on a private X
# display of their own, so that nothing reaches the player's screen.

# need_tools TOOL...: ends the script as skipped (77) when a tool is missing.
need_tools() {
  local tool
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "SKIP: $tool is not installed"
      exit 77
    fi
  done
}

# start_private_x WORK-DIR [SCREEN [XVFB-ARGUMENT...]]: starts Xvfb on a
# free display (the server picks it), sets xvfb_pid and exports DISPLAY.
# Returns 1 when the server did not come up within five seconds.
start_private_x() {
  local work=$1 screen=${2:-1024x768x24}
  shift $(($# < 2 ? $# : 2))
  rm -f "$work/display"
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp "$@" 3>"$work/display" >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 50); do
    [ -s "$work/display" ] && break
    sleep 0.1
  done
  [ -s "$work/display" ] || return 1
  export DISPLAY=:$(cat "$work/display")
}
