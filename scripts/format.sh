#!/usr/bin/env bash
# Formats every C++ file of the repository with clang-format and the root
# .clang-format (Google style, 100 columns). With --check, changes nothing
# and fails, naming the files, when one is not formatted.
# Usage: scripts/format.sh [--check]
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
tool=$(command -v clang-format-14 || command -v clang-format || true)
if [ -z "$tool" ]; then
  echo "clang-format is not installed (scripts/setup.sh installs clang-format-14)" >&2
  exit 2
fi
# The tracked files; outside a git checkout, every one below the root but the
# build folders.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
else
  mapfile -t files < <(find . -path './build*' -prune -o -type f \( -name '*.cpp' -o -name '*.h' \) \
    -print | sed 's|^\./||' | sort)
fi

if [ "${1:-}" = "--check" ]; then
  bad=()
  for f in "${files[@]}"; do
    "$tool" --dry-run -Werror "$f" >/dev/null 2>&1 || bad+=("$f")
  done
  if ((${#bad[@]})); then
    echo "not formatted (run scripts/format.sh):" >&2
    printf '  %s\n' "${bad[@]}" >&2
    exit 1
  fi
  echo "all ${#files[@]} C++ files formatted"
else
  "$tool" -i "${files[@]}"
fi
