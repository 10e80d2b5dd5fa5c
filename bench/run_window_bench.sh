#!/usr/bin/env bash
# Runs the real window's benchmarks on Qt's offscreen platform and then on
# the xcb platform under a private Xvfb, where each present's trip to the X
# server shows, and then the start-up benchmark there. Arguments go to each
# run (for example --benchmark_filter=).
# Needs a Release build in build/ (scripts/setup.sh; VARNELLE_BUILD names
# another build folder).
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
. "$here/tests/support/private_x.sh"
build=${VARNELLE_BUILD:-$here/build}
work=$(mktemp -d)
xvfb_pid=
trap '[ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null; rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR=$work DBUS_SESSION_BUS_ADDRESS=disabled: SDL_AUDIODRIVER=dummy

echo "== offscreen"
QT_QPA_PLATFORM=offscreen "$build/bench/window_bench" "$@"

# A screen large enough for the 50 x 50 board at scale 3.
if ! command -v Xvfb >/dev/null 2>&1 || ! start_private_x "$work" 2400x2400x24; then
  echo "== xcb: skipped, Xvfb did not start"
  exit 0
fi
echo "== xcb (Xvfb)"
export QT_QPA_PLATFORM=xcb
"$build/bench/window_bench" "$@"
echo "== start-up (xcb)"
"$build/bench/startup_bench" "$@"
