# Sourced by the screenshot scripts: sets here, out (the first argument or
# docs/screenshots), build (VARNELLE_BUILD or build/) and work, starts a
# private Xvfb that goes away with the script, and defines
#   launch <program> <scale> <name>
# which starts the program from a private folder of its own, whose settings
# file chooses the scale, and leaves its process in pid and its visible
# window in wid;
#   stop
# which ends that program again.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=${1:-$here/docs/screenshots}
build=${VARNELLE_BUILD:-$here/build}
mkdir -p "$out"
work=$(mktemp -d)
xvfb_pid=
trap '[ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null; rm -rf "$work"' EXIT

. "$here/tests/support/private_x.sh"
start_private_x "$work" 800x600x24 || { echo "Xvfb did not start" >&2; exit 1; }
export QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy

pid=
wid=
launch() {  # program scale name
  local prog=$1 scale=$2 name=$3
  local dir="$work/$name"
  mkdir -p "$dir"
  cp "$build/bin/$prog" "$dir/"
  printf '[Ostrel]\r\nNX=%s\r\n' "$scale" >"$dir/Ostrel.INI"
  (cd "$dir" && exec "./$prog") >/dev/null 2>&1 &
  pid=$!
  wid=$(xdotool search --sync --onlyvisible --pid "$pid" | head -1)
  sleep 0.5
}

stop() {
  kill "$pid"
  wait "$pid" 2>/dev/null || true
}
