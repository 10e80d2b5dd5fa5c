#!/usr/bin/env bash
# Sets up and builds (as scripts/setup.sh does), then makes the Debian
# package with CPack and prints its path. Install it with
#   sudo apt install ./out/varnelle_*.deb
# Usage: scripts/package.sh [output-dir]
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$here/out}
"$here/scripts/setup.sh" "$here/build"
mkdir -p "$out"
(cd "$here/build" && cpack -G DEB -B "$out" >/dev/null)
rm -rf "$out/_CPack_Packages"
ls "$out"/varnelle_*.deb
