#!/usr/bin/env bash
# Sets up, builds and starts the game. The first argument "b" starts edition
# B (ostrel32) instead of edition A (ostrel32f); every further argument
# becomes the program's command line (for example "/L", "/r", "/pomu").
# Usage: scripts/play.sh [a|b] [program arguments...]
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup.sh" --play "$here/build-play"

program=ostrel32f
case "${1:-}" in
  b | B) program=ostrel32; shift ;;
  a | A) shift ;;
esac
exec "$here/build-play/bin/$program" "$@"
