#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz/ and runs each for the
# given number of seconds (default 12), starting from its seed corpus in
# fuzz/corpus/<target>/. New inputs go to build-fuzz/corpus/<target>/, a
# failing input to build-fuzz/crashes/; the run stops at the first failure.
# Usage: scripts/fuzz.sh [seconds] [target...] [-- libFuzzer options...]
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-12}
shift || true
targets=()
while (($#)) && [ "$1" != "--" ]; do targets+=("$1"); shift; done
[ "${1:-}" = "--" ] && shift
((${#targets[@]})) || targets=(fuzz_load_settings fuzz_profile fuzz_sheet_file)

build="$here/build-fuzz"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=clang++-14 \
  -DVARNELLE_FUZZ=ON >/dev/null
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)"

mkdir -p "$build/crashes"
for t in "${targets[@]}"; do
  echo "== $t for ${seconds}s =="
  mkdir -p "$build/corpus/$t"
  log="$build/$t.log"
  status=0
  "$build/fuzz/$t" -max_total_time="$seconds" -timeout=20 -print_final_stats=1 \
    -artifact_prefix="$build/crashes/$t-" "$@" "$build/corpus/$t" "$here/fuzz/corpus/$t" \
    >"$log" 2>&1 || status=$?
  grep -E '^(Done|stat::number_of_executed_units)' "$log" || true
  if [ "$status" -ne 0 ]; then
    tail -n 60 "$log"
    exit "$status"
  fi
done
