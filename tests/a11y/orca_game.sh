#!/usr/bin/env bash
# A short game heard through the Orca screen reader: a private X display, a
# private session bus with its own accessibility bus, speech-dispatcher with
# its dummy output, Orca writing a debug log of everything it sends to
# speech, and edition A with Qt's accessibility bridge on. The keys play a
# game on a board of 8 x 5 with 39 mines (the first opening wins), look at
# the check items of the Game menu, change the board in the board-size
# dialog and play until a game is lost; after each step the words Orca spoke
# are checked. Skipped (77) only when a tool is missing or Orca does not start.
#   orca_game.sh OSTREL32F
# VARNELLE_A11Y_TRANSCRIPT=FILE keeps the words Orca spoke.
set -uo pipefail

prog=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../support/private_x.sh"
need_tools Xvfb xdotool orca dbus-daemon speech-dispatcher
launcher=/usr/libexec/at-spi-bus-launcher
if [ ! -x "$launcher" ]; then
  echo "SKIP: $launcher is not installed"
  exit 77
fi

work=$(mktemp -d)
xvfb_pid= bus_pid= launcher_pid= orca_pid= prog_pid=
cleanup() {
  local p
  for p in "$prog_pid" "$orca_pid"; do [ -n "$p" ] && kill "$p" 2>/dev/null; done
  # speech-dispatcher was started by Orca's first word; it leaves its pid.
  for p in "$XDG_RUNTIME_DIR"/speech-dispatcher/pid/*.pid; do
    [ -s "$p" ] && kill "$(cat "$p")" 2>/dev/null
  done
  if [ -n "$launcher_pid" ]; then
    pkill -P "$launcher_pid" 2>/dev/null
    kill "$launcher_pid" 2>/dev/null
  fi
  for p in "$bus_pid" "$xvfb_pid"; do [ -n "$p" ] && kill "$p" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# Everything the session reads and writes lives in the work folder.
export HOME=$work/home XDG_RUNTIME_DIR=$work/run XDG_CONFIG_HOME=$work/home/.config
export XDG_DATA_HOME=$work/home/.local/share XDG_CACHE_HOME=$work/home/.cache
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME/speech-dispatcher"
chmod 700 "$XDG_RUNTIME_DIR"
cat >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf" <<'CONF'
AddModule "dummy" "sd_dummy" ""
DefaultModule dummy
CONF

if ! start_private_x "$work" 1024x768x24; then
  echo "SKIP: Xvfb did not start"
  exit 77
fi
dbus-daemon --session --fork --address="unix:path=$work/bus" --print-pid=3 3>"$work/bus.pid"
bus_pid=$(cat "$work/bus.pid")
export DBUS_SESSION_BUS_ADDRESS=unix:path=$work/bus
"$launcher" --launch-immediately >"$work/atspi.log" 2>&1 &
launcher_pid=$!
for _ in $(seq 50); do
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
    >/dev/null 2>&1 && break
  sleep 0.1
done
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
  org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:IsEnabled \
  variant:boolean:true >/dev/null 2>&1

# Orca's own log of what it sends to speech, at the level that shows just
# that, written line by line (its debug file would hold lines back in a
# buffer), through the customizations file Orca reads at start.
log=$work/orca.log
mkdir -p "$XDG_DATA_HOME/orca"
cat >"$XDG_DATA_HOME/orca/orca-customizations.py" <<PY
import orca.debug
orca.debug.debugLevel = orca.debug.LEVEL_INFO
orca.debug.debugFile = open("$log", "w", buffering=1)
PY
orca >"$work/orca.out" 2>&1 &
orca_pid=$!
started=0
for _ in $(seq 600); do
  if grep -aq "SPEECH OUTPUT: 'Screen reader on" "$log" 2>/dev/null; then
    started=1
    break
  fi
  kill -0 "$orca_pid" 2>/dev/null || break
  sleep 0.1
done
if [ "$started" -ne 1 ]; then
  echo "SKIP: Orca did not start; its last words:"
  tail -5 "$work/orca.out" "$log" 2>/dev/null
  exit 77
fi

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
# What Orca sent to speech, one utterance a line, from line $1 of its log.
spoken_since() {
  tail -n +"$1" "$log" | grep -a "SPEECH OUTPUT: '" | sed "s/.*SPEECH OUTPUT: '//; s/'[ {].*//"
}
mark=1
set_mark() { mark=$(($(wc -l <"$log") + 1)); }
# heard TEXT [SECONDS]: waits until Orca has said TEXT since the mark (a |
# in TEXT parts two utterances that follow each other), then moves the mark
# past it; fails (1) when Orca has not said it in time.
heard() {
  local text=$1 limit=${2:-20}
  for _ in $(seq $((limit * 10))); do
    if spoken_since "$mark" | tr '\n' '|' | grep -qF -- "$text"; then
      set_mark
      return 0
    fi
    sleep 0.1
  done
  return 1
}
# hear TEXT [SECONDS]: the same, as a check.
hear() {
  heard "$@" && return 0
  fail "Orca did not say \"$1\"; it said: $(spoken_since "$mark" | tr '\n' '|')"
  set_mark
  return 1
}
# Waits until Orca has been quiet for a moment (it has said nothing new): a
# key that comes while Orca is busy reaches the game only after Orca's turn,
# and may overtake the one before it.
settle() {
  local last=-1 now
  for _ in $(seq 40); do
    now=$(grep -ac "SPEECH OUTPUT: '" "$log")
    [ "$now" = "$last" ] && return 0
    last=$now
    sleep 0.5
  done
}
# press KEY...: one key at a time, each once Orca has settled.
press() {
  local k
  for k in "$@"; do
    settle
    xdotool key "$k"
  done
}
# open_menu LETTER: opens a menu with its access key, Alt held around the
# letter, until Orca says its first item (TEXT); Escape closes what a lost
# key left open before the next try.
open_menu() {
  local letter=$1 first=$2
  for _ in 1 2 3; do
    settle
    xdotool keydown alt
    sleep 0.8
    xdotool key "$letter"
    sleep 0.8
    xdotool keyup alt
    heard "$first" 5 && return 0
    press Escape Escape
  done
  fail "the menu did not open; Orca said: $(spoken_since "$mark" | tr '\n' '|')"
  return 1
}

mkdir -p "$work/game"
cp "$prog" "$work/game/"
printf '[Ostrel]\r\nWidth=8\r\nHeight=5\r\nMines=39\r\nDifficulty=4\r\n' >"$work/game/Ostrel.INI"
(cd "$work/game" && QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy \
  exec "./$(basename "$prog")") >"$work/game.log" 2>&1 &
prog_pid=$!
wid=$(timeout 20 xdotool search --sync --onlyvisible --pid "$prog_pid" | head -1)
if [ -z "$wid" ]; then
  echo "FAIL: the game's window did not show"
  exit 1
fi
xdotool windowfocus --sync "$wid"
hear "table with 5 rows 8 columns" 20

# Moves: each focuses its triangle, named by row, column, orientation and look.
press Right
hear "1行 1列 下向き 閉じたマス"
press Right
hear "1行 2列 上向き 閉じたマス"
press Down
hear "2行 2列 下向き 閉じたマス"
# Marks: the new look and the mine count, every time.
press f
hear "旗 残りの爆弾 38"
press f
hear "はてな 残りの爆弾 39"
press f
hear "閉じたマス"
# The one safe triangle: opening it shows its number and wins.
press space
hear "勝ち"

# The Game menu: unchecked check items say so. Then its board-size item opens
# the dialog, whose bars are named by their labels; one mine less, and "Ok"
# (the tab order comes round to it).
open_menu g "スタート(N)"
press Down
hear "初級(B)|not checked"
press Down Down Down
hear "盤面の変更(C)... checked"
press Down Down
hear "爆弾の非表示(V)|not checked"
press Up Up Return
hear "盤面の変更 dialog"
press Tab Tab
hear "爆弾 scroll bar 39"
press Up Tab
hear "横幅 scroll bar 8"
press Tab
hear "縦幅 scroll bar 5"
press Tab
hear "Ok push button"
press space
hear "残りの爆弾 38"

# 38 mines: the first opening is safe, the next almost surely a mine; a new
# game (F2) until one is lost.
lost=0
for _ in 1 2 3 4 5; do
  press space
  heard "notification" 5
  press Down space
  if heard "負け" 5; then
    lost=1
    break
  fi
  press Up F2  # won this time: play again
  heard "notification" 5
done
[ "$lost" -eq 1 ] || fail "no game was lost"

echo "== what Orca said =="
spoken_since 1 | tee "${VARNELLE_A11Y_TRANSCRIPT:-/dev/null}"
if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) of what Orca said failed"
  exit 1
fi
echo "Orca spoke every move, mark, opening, the end of each game, the bars and the check items"
