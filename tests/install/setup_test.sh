#!/usr/bin/env bash
# scripts/setup.sh for a player who is not root and has no sudo: it must stop
# before building, name exactly the missing packages of its mode, and give
# the su command that installs them, instead of failing on a missing sudo.
# A stand-in dpkg reports the chosen packages as missing; the PATH holds only
# the few tools the script needs up to that point, so no sudo can be found.
# As root the script runs as nobody. Exit status 77 (skipped) when that
# cannot be done.
set -u
source_dir=$1

. "$(dirname "$0")/checks.sh"
as_player

work=$(mktemp -d)
chmod 755 "$work"
trap 'rm -rf "$work"' EXIT
# A copy of the script, so that the player can read it wherever the sources are.
mkdir -p "$work/tree/scripts" "$work/bin"
cp "$source_dir/scripts/setup.sh" "$work/tree/scripts/"
for tool in bash dirname grep id; do
  ln -s "$(command -v "$tool")" "$work/bin/$tool"
done
cat >"$work/bin/dpkg" <<'EOF'
#!/bin/bash
# dpkg -s PACKAGE: installed unless it is one of $MISSING.
for p in $MISSING; do [ "$2" = "$p" ] && exit 1; done
echo "Status: install ok installed"
EOF
chmod 755 "$work/bin/dpkg"
chmod -R a+rX "$work"

# mode | packages reported missing | must be named | must not be named
cases=(
  "full|libgtest-dev qt6-base-dev|libgtest-dev qt6-base-dev|"
  "--play|libgtest-dev qt6-base-dev lintian|qt6-base-dev|libgtest-dev lintian"
)
for c in "${cases[@]}"; do
  IFS='|' read -r mode missing named unnamed <<<"$c"
  args=()
  [ "$mode" = full ] || args=("$mode")
  out=$(cd "$work" && "${run_as[@]}" env -i PATH="$work/bin" HOME="$work" MISSING="$missing" \
    bash "$work/tree/scripts/setup.sh" "${args[@]}" "$work/build" 2>&1)
  status=$?
  echo "--- setup.sh $mode with $missing missing (status $status):"
  echo "$out"
  [ "$status" -ne 0 ] || fail "$mode: setup.sh went on without the packages"
  [ ! -e "$work/build" ] || fail "$mode: setup.sh configured a build without the packages"
  [[ $out == *"su -c \"apt-get update && apt-get install"* ]] ||
    fail "$mode: no su command in the message"
  [[ $out != *"sudo:"* && $out != *"command not found"* ]] || fail "$mode: a shell error leaked"
  line=$(grep 'su -c' <<<"$out")
  for p in $named; do
    grep -Fqw -- "$p" <<<"$line" || fail "$mode: the command does not install $p"
  done
  for p in $unnamed; do
    ! grep -Fqw -- "$p" <<<"$line" || fail "$mode: the command installs $p, which this mode does not need"
  done
done

# The README's ~/.local recipe, configured as after scripts/play.sh, where
# neither GoogleTest nor Google Benchmark is installed.
recipe=$(awk '/^cmake -S \. -B build-local/ { on = 1 }
  on { line = $0; sub(/\\$/, "", line); printf "%s ", line; if ($0 !~ /\\$/) exit }' \
  "$source_dir/README.md")
if [ -z "$recipe" ]; then
  fail "the README has no ~/.local recipe starting with 'cmake -S . -B build-local'"
else
  echo "--- the README's recipe: $recipe"
  read -ra words <<<"$recipe"
  words=("${words[@]/#build-local/$work/local}")
  (cd "$source_dir" && "${words[@]}" -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
    -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON) >"$work/local.log" 2>&1 ||
    { cat "$work/local.log"; fail "the ~/.local recipe does not configure without the test tools"; }
  grep -q 'ostrel32f' "$work/local/cmake_install.cmake" 2>/dev/null &&
    grep -q '/bin"' "$work/local/cmake_install.cmake" ||
    fail "the ~/.local recipe does not install the programs into bin/"
fi

finish setup
