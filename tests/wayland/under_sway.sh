#!/usr/bin/env bash
# Starts a headless sway of its own (as the user nobody when run as root, in
# a runtime folder of its own), gives its seat a virtual pointer and a
# keyboard, and runs the Wayland tests natively there. Skips (77) only where
# sway cannot start, and says why.
# Usage: under_sway.sh TEST-PROGRAM VIRTUAL-POINTER PROGRAM-A PROGRAM-B
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
. "$here/tests/support/private_x.sh"
. "$here/tests/support/private_sway.sh"
need_tools sway swaymsg grim wtype
work=$(mktemp -d)
sway_pid=
pointer_pid=
keyboard_pid=
cleanup() {
  [ -n "$pointer_pid" ] && kill "$pointer_pid" 2>/dev/null
  [ -n "$keyboard_pid" ] && kill "$keyboard_pid" 2>/dev/null
  stop_private_sway
  rm -rf "$work"
}
trap cleanup EXIT

if ! start_private_sway "$work"; then
  echo "SKIP: $sway_failure"
  exit 77
fi
# The compositor's user may not reach the build folder: the programs run
# from copies.
mkdir -p "$sway_home/bin"
cp "$1" "$2" "$3" "$4" "$sway_home/bin/"
chmod -R a+rX "$sway_home/bin"
export QT_QPA_PLATFORM=wayland SDL_AUDIODRIVER=dummy DBUS_SESSION_BUS_ADDRESS=disabled:

mkfifo "$work/pointer.in"
chmod 666 "$work/pointer.in"
sway_user_command "$sway_home/bin/$(basename "$2")"
"${sway_command[@]}" <"$work/pointer.in" >"$work/pointer.out" 2>&1 &
pointer_pid=$!
exec 3>"$work/pointer.in"  # the pointer lives while this stays open
for _ in $(seq 50); do
  grep -q ready "$work/pointer.out" 2>/dev/null && break
  sleep 0.1
done
grep -q ready "$work/pointer.out" || { cat "$work/pointer.out"; exit 1; }
# A keyboard that stays, so the seat keeps offering one and the windows bind
# it once: each wtype run then only adds its keys. This one waits an hour
# before its one key and is ended long before.
sway_user_command wtype -s 3600000 -k Shift_L
"${sway_command[@]}" >/dev/null 2>&1 &
keyboard_pid=$!

sway_user_command env VARNELLE_PROGRAMS="$sway_home/bin" "$sway_home/bin/$(basename "$1")"
cd "$sway_home"
"${sway_command[@]}" "${@:5}"
