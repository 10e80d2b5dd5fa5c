#!/usr/bin/env bash
# A logout under a session manager of the test's own (session_manager.cpp),
# for both programs installed in a folder of their own, whose settings go to
# XDG_CONFIG_HOME:
# - a save that cannot write (the config folder lies under a regular file,
#   so also for root): the manager hears of the failure at once, the program
#   shows no message box, says so on standard error, and ends at the
#   session's end;
# - a save that can: the manager hears of the success, the file is there;
# - a logout the desktop cancels: the game goes on, and its later end
#   (SIGTERM) saves again, with the window's new place.
# Usage: logout.sh SESSION-MANAGER PROGRAM-A PROGRAM-B
set -uo pipefail
manager=$1
shift
. "$(dirname "$0")/e2e_common.sh"
export HOME=$work/home
mkdir -p "$HOME"

# Installs the program as an installed program is laid out: it keeps its
# settings in XDG_CONFIG_HOME, never beside itself.
install_program() {
  mkdir -p "$work/$edition/usr/bin" "$work/$edition/usr/share/varnelle"
  cp "$1" "$work/$edition/usr/bin/"
  echo "$work/$edition/usr/bin/$(basename "$1")"
}

field() { # field NAME LINE: the value of NAME=... in the line
  sed -n "s/.*\b$1=\([0-9-]*\).*/\1/p" <<<"$2"
}

for program in "$@"; do
  edition=$([ "$program" = "$1" ] && echo A || echo B)
  installed=$(install_program "$program")

  # The save cannot write.
  : >"$work/blocker"
  out=$(XDG_CONFIG_HOME=$work/blocker/config "$manager" die "$installed" 2>"$work/stderr")
  done_line=$(grep '^save-done' <<<"$out")
  [[ $done_line == *success=0* ]] || fail "a failed save answered '$done_line'"
  after=$(field after-ms "$done_line")
  [ -n "$after" ] && [ "$after" -lt 5000 ] || fail "the failed save's answer took '$after' ms"
  grep -q 'Error While writing profile string.' "$work/stderr" ||
    fail "no word of the failure on standard error: $(cat "$work/stderr")"
  [[ $(grep '^exited' <<<"$out") == "exited status=0"* ]] ||
    fail "the session's end did not end the program: $(tail -1 <<<"$out")"

  # The save can write.
  config=$work/config-$edition
  out=$(XDG_CONFIG_HOME=$config "$manager" die "$installed" 2>"$work/stderr")
  [[ $(grep '^save-done' <<<"$out") == *success=1* ]] ||
    fail "a good save answered '$(grep '^save-done' <<<"$out")'"
  file=$(find "$config" -name Ostrel.INI 2>/dev/null | head -1)
  [ -n "$file" ] && grep -q '^Difficulty=' "$file" || fail "the session's save wrote no file"
  [[ $(grep '^exited' <<<"$out") == "exited status=0"* ]] || fail "the program did not end"

  # The logout is cancelled after the save; the window moves; SIGTERM.
  config=$work/cancel-$edition
  rm -f "$work/go"
  XDG_CONFIG_HOME=$config GO=$work/go "$manager" cancel "$installed" >"$work/out" \
    2>"$work/stderr" &
  manager_pid=$!
  pid=
  for _ in $(seq 100); do
    pid=$(sed -n 's/^alive pid=//p' "$work/out")
    [ -n "$pid" ] && break
    sleep 0.1
  done
  if [ -z "$pid" ]; then
    fail "the game did not go on after the cancelled logout: $(cat "$work/out")"
  else
    file=$(find "$config" -name Ostrel.INI 2>/dev/null | head -1)
    [ -n "$file" ] || fail "the session's save before the cancel wrote no file"
    wid=$(xdotool search --sync --onlyvisible --pid "$pid" 2>/dev/null | head -1)
    xdotool windowmove --sync "$wid" 123 87
    sleep 0.3
    touch "$work/go"
  fi
  wait "$manager_pid"
  [[ $(grep '^exited' "$work/out") == "exited status=0"* ]] ||
    fail "SIGTERM after the cancelled logout: $(tail -1 "$work/out")"
  [ -n "$file" ] && grep -q '^Xpos=123' "$file" ||
    fail "the end after the cancelled logout did not save again: $(grep pos "$file" 2>/dev/null)"
done
finish "logout: the save's answer, no box at the session's end, a save after a cancelled logout"
