#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite, ending with the test
# runner's summary. Qt tests run offscreen with a private runtime folder; the
# end-to-end test starts its own Xvfb.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup.sh" "$here/build"

runtime=$(mktemp -d)
chmod 700 "$runtime"
trap 'rm -rf "$runtime"' EXIT
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$runtime" DBUS_SESSION_BUS_ADDRESS=disabled:
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

cd "$here/build"
ctest --output-on-failure -j "$(nproc 2>/dev/null || echo 2)"
