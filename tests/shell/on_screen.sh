#!/usr/bin/env bash
# Runs the on-screen tests of the board view on the xcb platform under a
# private Xvfb: once with the server's shared memory, where the view paints
# on screen itself, once with that extension switched off, where it paints
# through Qt, and once in a window of the server's 32-bit visual (the one a
# compositing desktop gives windows with alpha), where Qt paints into a
# buffer that keeps alpha and the server keeps what the window showed (it
# composites a window whose depth differs from the screen's itself, so a
# covered part comes back without a request to draw it). Usage:
# on_screen.sh TEST-PROGRAM
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
. "$here/tests/support/private_x.sh"
need_tools Xvfb xdpyinfo
work=$(mktemp -d)
xvfb_pid=
trap '[ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null; rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$work DBUS_SESSION_BUS_ADDRESS=disabled:

for run in shared plain argb; do
  args=()
  qt=()
  [ "$run" = plain ] && args=(-extension MIT-SHM)
  start_private_x "$work" 1280x1024x24 "${args[@]}" || { echo "Xvfb did not start"; exit 1; }
  if [ "$run" = argb ]; then
    # The first TrueColor visual of depth 32, for Qt's -visual option.
    visuals=$(xdpyinfo)
    visual=$(awk '/visual id:/ {id = $3} /class:/ {class = $2}
      /depth: +32 planes/ && class == "TrueColor" {print id; exit}' <<<"$visuals")
    [ -n "$visual" ] || { echo "Xvfb offers no 32-bit visual"; exit 1; }
    qt=(-visual "$visual")
  fi
  echo "== $run"
  VARNELLE_EXPECT_SHARED_PICTURE=$([ "$run" = shared ] && echo 1 || echo 0) \
    VARNELLE_EXPECT_KEPT_WINDOW=$([ "$run" = argb ] && echo 1 || echo 0) "$1" "${qt[@]}"
  kill "$xvfb_pid"
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=
done
