#!/usr/bin/env bash
# Installs what building the Debian package needs (only that; see
# scripts/setup.sh --package), builds the package with
# `dpkg-buildpackage -us -uc -b` in a copy of the sources under the output
# folder, so that nothing is written beside the repository, and prints the
# package's path. Install it with
#   sudo apt install ./out/varnelle_*.deb
# Usage: scripts/package.sh [output-dir]
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$here/out}
"$here/scripts/setup.sh" --package

mkdir -p "$out"
out=$(cd "$out" && pwd)
src=$out/varnelle-src
rm -rf "$src"
mkdir "$src"
# The sources without the repository's history, build folders and output.
tar -C "$here" --exclude=./.git --exclude='./build*' --exclude=./out \
  --exclude="./${out#"$here"/}" -cf - . | tar -C "$src" -xf -

export DEB_BUILD_OPTIONS=${DEB_BUILD_OPTIONS:-parallel=$(nproc 2>/dev/null || echo 2)}
if ! (cd "$src" && dpkg-buildpackage -us -uc -b) >"$out/build.log" 2>&1; then
  tail -n 40 "$out/build.log"
  echo "dpkg-buildpackage failed; the whole log is $out/build.log" >&2
  exit 1
fi
rm -rf "$src"
ls "$out"/varnelle_*.deb
