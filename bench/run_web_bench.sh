#!/usr/bin/env bash
# The browser edition's benchmark (bench/web_bench.py): builds out/web/,
# then measures the page in headless Chromium against the native core and,
# under a private Xvfb, the desktop program's first frame.
# Needs a Release build in build/ (scripts/setup.sh; VARNELLE_BUILD names
# another build folder).
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
. "$here/tests/support/private_x.sh"
build=${VARNELLE_BUILD:-$here/build}
"$here/scripts/web.sh" >/dev/null
work=$(mktemp -d)
xvfb_pid=
trap '[ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null; rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR=$work DBUS_SESSION_BUS_ADDRESS=disabled: SDL_AUDIODRIVER=dummy
if command -v Xvfb >/dev/null 2>&1 && start_private_x "$work" 1024x768x24; then
  export QT_QPA_PLATFORM=xcb
fi
/usr/bin/python3 "$here/bench/web_bench.py" "$here" "$build"
