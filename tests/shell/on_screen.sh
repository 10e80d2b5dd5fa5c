#!/usr/bin/env bash
# Runs the on-screen tests of the board view on the xcb platform under a
# private Xvfb: once with the server's shared memory, where the view paints
# on screen itself, and once with that extension switched off, where it
# paints through Qt. Usage: on_screen.sh TEST-PROGRAM
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
. "$here/tests/support/private_x.sh"
need_tools Xvfb
work=$(mktemp -d)
xvfb_pid=
trap '[ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null; rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$work DBUS_SESSION_BUS_ADDRESS=disabled:

for shared in 1 0; do
  args=()
  ((shared)) || args=(-extension MIT-SHM)
  start_private_x "$work" 1280x1024x24 "${args[@]}" || { echo "Xvfb did not start"; exit 1; }
  echo "== shared memory: $shared"
  VARNELLE_EXPECT_SHARED_PICTURE=$shared "$1"
  kill "$xvfb_pid"
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=
done
