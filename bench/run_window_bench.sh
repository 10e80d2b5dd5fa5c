#!/usr/bin/env bash
# Runs the real window's benchmarks on Qt's offscreen platform, then on the
# xcb platform under a private Xvfb, where each present's trip to the X
# server shows, and the start-up benchmark there, then under an Xvfb without
# shared memory (MIT-SHM), where every pixel travels through the connection,
# then natively on Wayland under a private headless sway (as the user nobody
# when run as root).
# Arguments go to each run (for example --benchmark_filter=).
# Needs a Release build in build/ (scripts/setup.sh; VARNELLE_BUILD names
# another build folder).
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
. "$here/tests/support/private_x.sh"
. "$here/tests/support/private_sway.sh"
build=${VARNELLE_BUILD:-$here/build}
work=$(mktemp -d)
xvfb_pid=
sway_pid=
trap '[ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null; stop_private_sway; rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR=$work DBUS_SESSION_BUS_ADDRESS=disabled: SDL_AUDIODRIVER=dummy

echo "== offscreen"
QT_QPA_PLATFORM=offscreen "$build/bench/window_bench" "$@"

# A screen large enough for the 50 x 50 board at scale 3.
if ! command -v Xvfb >/dev/null 2>&1 || ! start_private_x "$work" 2400x2400x24; then
  echo "== xcb: skipped, Xvfb did not start"
else
  echo "== xcb (Xvfb)"
  QT_QPA_PLATFORM=xcb "$build/bench/window_bench" "$@"
  echo "== start-up (xcb)"
  QT_QPA_PLATFORM=xcb "$build/bench/startup_bench" "$@"
  kill "$xvfb_pid"
  xvfb_pid=
fi

if command -v Xvfb >/dev/null 2>&1 && start_private_x "$work" 2400x2400x24 -extension MIT-SHM; then
  echo "== xcb (Xvfb without MIT-SHM)"
  QT_QPA_PLATFORM=xcb "$build/bench/window_bench" "$@"
  kill "$xvfb_pid"
  xvfb_pid=
else
  echo "== xcb without MIT-SHM: skipped, Xvfb did not start"
fi

if ! command -v sway >/dev/null 2>&1; then
  echo "== wayland: skipped, sway is not installed"
elif ! start_private_sway "$work" 2400x2400; then
  echo "== wayland: skipped, $sway_failure"
else
  echo "== wayland (headless sway)"
  # The compositor's user may not reach the build folder.
  cp "$build/bench/window_bench" "$sway_home/"
  QT_QPA_PLATFORM=wayland as_sway_user "$sway_home/window_bench" "$@"
fi
