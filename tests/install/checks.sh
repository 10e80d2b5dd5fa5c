# Sourced by the install tests' scripts: failed checks counted, skipping
# (exit status 77), and the unprivileged user they run the programs as.

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
skip() {
  echo "SKIP: $*"
  exit 77
}

# As root, what the tests run goes as nobody: root may write anywhere, which
# would hide a folder that a player cannot write. Sets run_as (a command
# prefix, empty when not root) and group; skips when that cannot be done.
run_as=()
group=
as_player() {
  [ "$(id -u)" -eq 0 ] || return 0
  command -v setpriv >/dev/null 2>&1 || skip "setpriv is not installed"
  id nobody >/dev/null 2>&1 || skip "there is no user nobody"
  group=$(id -gn nobody)
  run_as=(setpriv --reuid=nobody --regid="$group" --clear-groups)
  "${run_as[@]}" true 2>/dev/null || skip "setpriv cannot change to nobody here"
}

# finish NAME: ends the script, failed when any check failed.
finish() {
  if [ "$failures" -ne 0 ]; then
    echo "$failures $1 check(s) failed"
    exit 1
  fi
  echo "$1: all checks passed"
}
