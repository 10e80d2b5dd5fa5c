#!/usr/bin/env bash
# What the package's font dependency is for: both programs on a private Xvfb,
# once with the system's fonts (the set-up installs IPA Gothic, as the
# package depends on a Japanese font) and once through a fontconfig file that
# offers only DejaVu, which has no Japanese letters. Without the Japanese
# font the menu bar is drawn differently (its letters are boxes); the board
# picture, drawn from the game's own art, is the same pixel for pixel.
# Exit status 77 (skipped) when Xvfb cannot start or DejaVu is missing.
# Usage: font_test.sh BUILD-DIR
set -u
build=$1
here=$(dirname "$0")
. "$here/checks.sh"
for tool in Xvfb xdotool import compare fc-list; do
  command -v "$tool" >/dev/null 2>&1 || skip "$tool is not installed"
done
dejavu=/usr/share/fonts/truetype/dejavu
[ -d "$dejavu" ] || skip "no DejaVu fonts in $dejavu"

work=$(mktemp -d)
xvfb_pid=
prog_pid=
cleanup() {
  [ -n "$prog_pid" ] && kill -KILL "$prog_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
cat >"$work/latin-only.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig><dir>$dejavu</dir><cachedir>$work/fc-cache</cachedir></fontconfig>
CONF
[ -n "$(fc-list :lang=ja file)" ] || fail "the system has no font with Japanese letters"
[ -z "$(FONTCONFIG_FILE=$work/latin-only.conf fc-list :lang=ja file)" ] ||
  fail "the DejaVu-only configuration still offers Japanese letters"

. "$here/../support/private_x.sh"
start_private_x "$work" || skip "Xvfb did not start"

# shot PROGRAM NAME [FONTCONFIG_FILE]: the program's window as NAME.png. The
# program runs from a copy of its own, so that it finds no settings file.
shot() {
  mkdir -p "$work/$2"
  cp "$build/bin/$1" "$work/$2/"
  (cd "$work/$2" && exec env ${3:+FONTCONFIG_FILE=$3} QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy \
    DBUS_SESSION_BUS_ADDRESS=disabled: "./$1") >"$work/$2.log" 2>&1 &
  prog_pid=$!
  local wid
  wid=$(xdotool search --sync --onlyvisible --pid "$prog_pid" 2>/dev/null | head -1)
  sleep 0.5
  [ -n "$wid" ] && import -window "$wid" "$work/$2.png"
  kill -KILL "$prog_pid" 2>/dev/null  # no save
  wait "$prog_pid" 2>/dev/null
  prog_pid=
  [ -s "$work/$2.png" ] || { fail "$1: no picture of its window"; cat "$work/$2.log"; }
}

for program in ostrel32f ostrel32; do
  shot "$program" "$program-system"
  shot "$program" "$program-latin" "$work/latin-only.conf"
  [ -s "$work/$program-system.png" ] && [ -s "$work/$program-latin.png" ] || continue
  # The beginner board's picture, 110 x 143, at the bottom inside a one-pixel
  # border; the menu bar is the window's top 18 rows.
  for part in "board|110x143+0+1|-gravity south|0" "menus|112x18+0+0|-gravity north|1"; do
    IFS='|' read -r name crop gravity differ <<<"$part"
    for fonts in system latin; do
      convert "$work/$program-$fonts.png" $gravity -crop "$crop" +repage "$work/$name-$fonts.png"
    done
    pixels=$(compare -metric AE "$work/$name-system.png" "$work/$name-latin.png" null: 2>&1)
    echo "$program: the $name differ in $pixels pixels without a Japanese font"
    if [ "$differ" = 0 ]; then
      [ "$pixels" = 0 ] || fail "$program: the board depends on the fonts"
    else
      [ "$pixels" != 0 ] || fail "$program: the menus look the same without a Japanese font"
    fi
  done
done
finish fonts
