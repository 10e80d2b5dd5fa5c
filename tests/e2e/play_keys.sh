#!/usr/bin/env bash
# End-to-end: whole games played with the keys only, in both programs on a
# real X display (our own Xvfb): the arrows move the cursor, Space opens
# (a cascade), F flags, Ctrl+Space opens around a number, until the game is
# won; then a game is lost on purpose. A reader turns each screenshot back
# into cells to choose the next move; captions and screenshots are checked
# on the way. Skips (exit 77) when Xvfb cannot start.
set -u
a_prog=$1
b_prog=$2
reader=$3

. "$(dirname "$0")/e2e_common.sh"

W=8
H=8
MINES=3

shoot() {
  sleep 0.15
  import -window root "$work/shot.png" 2>/dev/null
}

# Reads the board; sets `board` (the rows) and `moves` (the reader's moves).
read_board() {
  shoot
  local out
  out=$("$reader" "$work/shot.png" "$ox" "$oy" "$edition" "$W" "$H")
  board=$(head -n "$H" <<<"$out")
  moves=$(tail -n +"$((H + 1))" <<<"$out")
}

# After a key that changes the board: reads until the board differs from
# what was read before (a slow machine may not have drawn it yet).
read_changed() {
  local previous=$board
  for _ in $(seq 20); do
    read_board
    [ "$board" != "$previous" ] && return 0
  done
  return 1
}

# After F2: reads until every cell shows closed.
read_fresh() {
  for _ in $(seq 20); do
    read_board
    [ -z "$(tr -d '.\n' <<<"$board")" ] && return 0
  done
  return 1
}

# Moves the cursor to column $1, row $2 with the arrow keys.
goto() {
  local keys=()
  while [ "$cc" -lt "$1" ]; do keys+=(Right); cc=$((cc + 1)); done
  while [ "$cc" -gt "$1" ]; do keys+=(Left); cc=$((cc - 1)); done
  while [ "$cr" -lt "$2" ]; do keys+=(Down); cr=$((cr + 1)); done
  while [ "$cr" -gt "$2" ]; do keys+=(Up); cr=$((cr - 1)); done
  [ ${#keys[@]} -eq 0 ] || xdotool key --delay 20 "${keys[@]}"
}

# The cursor's outline is on screen: black right outside the middle of the
# triangle's flat side, orange one pixel further out.
check_cursor() {
  local x=$((10 + 10 * cc + 10)) y=$((44 + 11 * cr - 1)) out=-1
  if [ $(((cc + cr) % 2)) -eq 1 ]; then y=$((44 + 11 * cr + 1 + 10)); out=1; fi
  [ "$(pixel "$x" "$y")" = "000000" ] || fail "no cursor outline at ($cc, $cr): $(pixel "$x" "$y")"
  [ "$(pixel "$x" $((y + out)))" = "FF8000" ] ||
    fail "no light band around the cursor at ($cc, $cr): $(pixel "$x" $((y + out)))"
}

opened_cells() { tr -cd '0-9abc' <<<"$board" | wc -c; }

# Plays one game to its end; wins when it can. Sets `result` (won/lost) and
# counts the moves of each kind.
play_game() {
  local pick kind col row
  xdotool key F2
  wait_name "^(Varnelle|T: 0 R: $MINES)\$" >/dev/null || fail "F2 did not start a new game"
  if ! read_fresh || ! goto 0 0 || ! read_board || ! xdotool key space || ! read_changed; then
    fail "a new game and Space did not open the first cell:"$'\n'"$board"
    result=stuck
    return
  fi
  [ "$(opened_cells)" -gt 1 ] && cascades=$((cascades + 1))
  local before
  for _ in $(seq 200); do
    name=$(xdotool getwindowname "$wid")
    if [[ $name =~ R:0$ ]]; then result=won; return; fi
    if grep -q x <<<"$board"; then result=lost; return; fi
    pick=$(grep -m1 '^chord' <<<"$moves" || grep -m1 '^flag' <<<"$moves" ||
      grep -m1 '^guess' <<<"$moves")
    [ -n "$pick" ] || break
    read -r kind col row <<<"$pick"
    goto "$col" "$row"
    case $kind in
      chord) xdotool key ctrl+space; chords=$((chords + 1)) ;;
      flag) xdotool key f; flags=$((flags + 1)) ;;
      guess) xdotool key space ;;
    esac
    before=$(opened_cells)
    if ! read_changed; then
      fail "$kind at ($col, $row) changed nothing on the board:"$'\n'"$board"
      result=stuck
      return
    fi
    [ "$kind" = guess ] && [ "$(opened_cells)" -gt $((before + 1)) ] && cascades=$((cascades + 1))
  done
  result=stuck
}

play() {
  edition=$1
  local prog=$2
  local dir="$work/$edition"
  mkdir -p "$dir"
  # A private copy, so that the settings file next to it is ours: a custom
  # board (no best-time dialog at a win).
  cp "$prog" "$dir/"
  cp "$(dirname "$prog")"/*.wav "$dir/" 2>/dev/null
  printf '[Ostrel]\r\nDifficulty=4\r\nWidth=%d\r\nHeight=%d\r\nMines=%d\r\n' "$W" "$H" "$MINES" \
    >"$dir/Ostrel.INI"
  (cd "$dir" && exec "./$(basename "$prog")") >"$dir/out.log" 2>&1 &
  prog_pid=$!
  wid=$(xdotool search --sync --onlyvisible --pid "$prog_pid" 2>/dev/null | head -1)
  if [ -z "$wid" ]; then
    fail "no window appeared"
    return
  fi
  wait_name "^T: 0 R: $MINES\$" >/dev/null || fail "no 'T: 0 R: $MINES' after a tick"
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  ox=$((X + 1))
  oy=$((Y + HEIGHT - 1 - 143))
  xdotool windowfocus --sync "$wid"

  # The first arrow only shows the cursor, on cell 0; the board is unchanged.
  cc=0
  cr=0
  xdotool key Right
  read_board
  check_cursor
  [ "$(tr -cd . <<<"$board" | wc -c)" -eq $((W * H)) ] || fail "a key before play changed the board"
  xdotool key Right Down
  cc=1
  cr=1
  read_board
  check_cursor
  xdotool key Up Up Left Left  # stops at the edges
  cc=0
  cr=0
  read_board
  check_cursor

  # Wins: as many games as it takes to win one that flagged and chorded.
  local won=0
  for _ in $(seq 12); do
    flags=0
    chords=0
    cascades=0
    play_game
    [ "$result" = stuck ] && break
    if [ "$result" = won ] && [ "$flags" -gt 0 ] && [ "$chords" -gt 0 ] && [ "$cascades" -gt 0 ]; then
      won=1
      break
    fi
  done
  if [ "$won" -ne 1 ]; then
    fail "no game won with a cascade, flags and chords (last: $result)"
  else
    wait_name '^T: [0-9]+ R:0$' >/dev/null || fail "won caption '$(xdotool getwindowname "$wid")'"
    grep -q '[.?]' <<<"$board" && fail "closed cells without a flag after the win"
    cp "$work/shot.png" "$dir/won.png"
    check_cursor
  fi

  # Loses: opens a cell the numbers show to be a mine (or guesses on).
  local lost=0 pick col row
  for _ in $(seq 12); do
    xdotool key F2
    wait_name "^(Varnelle|T: 0 R: $MINES)\$" >/dev/null
    if ! read_fresh || ! xdotool key space || ! read_changed; then
      fail "a new game and Space did not open a cell:"$'\n'"$board"
      break
    fi
    for _ in $(seq 100); do
      grep -q x <<<"$board" && break
      [[ $(xdotool getwindowname "$wid") =~ R:0$ ]] && break
      pick=$(grep -m1 '^flag' <<<"$moves" || grep -m1 '^guess' <<<"$moves")
      [ -n "$pick" ] || break
      read -r _ col row <<<"$pick"
      goto "$col" "$row"
      xdotool key space
      if ! read_changed; then
        fail "Space at ($col, $row) changed nothing:"$'\n'"$board"
        break 2
      fi
    done
    if grep -q x <<<"$board"; then
      lost=1
      break
    fi
  done
  if [ "$lost" -ne 1 ]; then
    fail "no game lost"
  else
    local caption
    caption=$(xdotool getwindowname "$wid")
    # A loss leaves the caption as it was (the timer stops; no " R:0").
    [[ $caption =~ ^(Varnelle|T:\ [0-9]+\ R:\ -?[0-9]+)$ ]] || fail "lost caption '$caption'"
    [ "$(sed -n "$((cr + 1))p" <<<"$board" | cut -c$((cc + 1)))" = x ] ||
      fail "the exploded mine is not under the cursor"
    grep -q '\*' <<<"$board" || fail "the other mines are not shown after the loss"
    cp "$work/shot.png" "$dir/lost.png"
    local before=$board
    xdotool key Right space f
    cc=$((cc < W - 1 ? cc + 1 : cc))
    read_board
    [ "$board" = "$before" ] || fail "keys changed the lost board"
  fi
  stop_program
}

play A "$a_prog"
play B "$b_prog"

finish "end-to-end keyboard play: both programs passed"
