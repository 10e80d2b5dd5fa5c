#!/usr/bin/env bash
# The Debian package as a player gets it: builds it with scripts/package.sh
# (dpkg-buildpackage on debian/), checks its control fields, its file list
# against what `cmake --install` of this build folder gives, that the
# hardening flags reached the programs, and lintian's verdict with every tag
# shown (--pedantic -I -E: no error, warning or pedantic tag may remain).
# Then it unpacks the package with dpkg-deb -x into a temporary root and runs
# both programs from there as an unprivileged user, with the unpacked program
# folder read-only and a fresh XDG_CONFIG_HOME. Each program must start, play
# a cue from the installed data folder (SDL's disk driver records what it
# plays), and save its settings under XDG_CONFIG_HOME when its window closes.
# An administrator's read-only Ostrel.INI beside the programs stands in until
# then.
#
# Each program first starts offscreen, which shows it starts at all; the
# play then runs on a private Xvfb: the game saves only when its window
# closes, and closing it takes a window system that gives it input.
# Exit status 77 (skipped) when Xvfb cannot start, or when the programs
# cannot be run as an unprivileged user.
# Usage: package_test.sh SOURCE-DIR BUILD-DIR
set -u
source_dir=$1
build=$2

. "$(dirname "$0")/checks.sh"

for tool in dpkg-buildpackage dpkg-deb lintian readelf Xvfb xdotool xprop; do
  command -v "$tool" >/dev/null 2>&1 || skip "$tool is not installed"
done

as_player
owner() { [ ${#run_as[@]} -eq 0 ] || chown nobody:"$group" "$@"; }

work=$(mktemp -d)
chmod 755 "$work"
xvfb_pid=
prog_pid=
lintian_pid=
cleanup() {
  [ -n "$prog_pid" ] && kill "$prog_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  [ -n "$lintian_pid" ] && kill "$lintian_pid" 2>/dev/null
  chmod -R u+w "$work" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# --- the package ---
"$source_dir/scripts/package.sh" "$work/pkg" >"$work/package.log" 2>&1 ||
  { cat "$work/package.log"; echo "FAIL: scripts/package.sh did not build the package"; exit 1; }
deb=$(ls "$work"/pkg/varnelle_*.deb 2>/dev/null | head -1)
[ -n "$deb" ] || { echo "FAIL: no varnelle_*.deb"; exit 1; }
echo "package: $(basename "$deb")"

lintian --pedantic -I -E --tag-display-limit 0 "$work"/pkg/varnelle_*.changes \
  >"$work/lintian.log" 2>&1 &
lintian_pid=$!

dpkg-deb -f "$deb" Package Version Section Maintainer Homepage Depends Recommends
version=$(sed -n '1s/^varnelle (\([^)]*\)).*/\1/p' "$source_dir/debian/changelog")
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] ||
  fail "the package's version is not debian/changelog's $version"
for field in Maintainer Description Homepage; do
  [ -n "$(dpkg-deb -f "$deb" "$field")" ] || fail "the control file has no $field"
done
depends=$(dpkg-deb -f "$deb" Depends)
for wanted in libqt6widgets6 qt6-qpa-plugins "fonts-ipafont-gothic | fonts-noto-cjk"; do
  [[ $depends == *"$wanted"* ]] || fail "Depends lacks $wanted"
done

# The package holds what the install rules install, and Debian's changelog
# and lintian overrides.
files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | LC_ALL=C sort)
DESTDIR="$work/installed" cmake --install "$build" --prefix /usr >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; fail "cmake --install failed"; }
installed=$( (cd "$work/installed" && find . ! -type d
  echo ./usr/share/doc/varnelle/changelog.Debian.gz
  echo ./usr/share/lintian/overrides/varnelle) | LC_ALL=C sort)
if [ "$files" != "$installed" ]; then
  fail "the package's files differ from what cmake --install gives (< package, > install):"
  diff <(echo "$files") <(echo "$installed")
fi
echo "package files:"
echo "$files"

# The hardening flags reached the programs: every compile line of the game
# has fortified sources and the stack protector, the programs are
# position-independent and bind every symbol at start.
compiles=$(grep -c -- '-c /.*/shell/game_window.cpp' "$work/pkg/build.log")
hardened=$(grep -- '-c /.*/shell/game_window.cpp' "$work/pkg/build.log" |
  grep -- '-D_FORTIFY_SOURCE=2' | grep -c -- '-fstack-protector-strong')
[ "$compiles" -ge 1 ] && [ "$compiles" = "$hardened" ] ||
  fail "shell/game_window.cpp was compiled without the hardening flags"
root=$work/root
dpkg-deb -x "$deb" "$root"
for program in ostrel32f ostrel32; do
  dynamic=$(readelf -dW "$root/usr/games/$program")
  [[ $dynamic == *BIND_NOW* || $dynamic == *"FLAGS_1"*NOW* ]] || fail "$program: not linked with -z now"
  readelf -hW "$root/usr/games/$program" | grep -q 'Type:.*DYN' || fail "$program: not position-independent"
  readelf -lW "$root/usr/games/$program" | grep -q GNU_RELRO || fail "$program: no read-only relocations"
done

# --- unpacked, read-only, run by a player ---
games=$root/usr/games
# Defaults an administrator left beside the programs: sound on.
printf '[Ostrel]\r\nSound=3\r\n' >"$games/Ostrel.INI"
chmod -R a-w "$root/usr"
before=$(cd "$games" && ls -la --time-style=+%s)

config=$work/config
runtime=$work/runtime
mkdir -p "$config" "$runtime" "$work/cwd" "$work/home"
chmod 700 "$runtime"
owner "$config" "$runtime" "$work/cwd" "$work/home"

. "$(dirname "$0")/../support/private_x.sh"
start_private_x "$work" || skip "Xvfb did not start"

# Seconds until the process ends, or 1 when it does not in time.
wait_exit() {
  for _ in $(seq 100); do
    kill -0 "$1" 2>/dev/null || return 0
    sleep 0.1
  done
  return 1
}

has_sound() {  # the recording holds a sample that is not silence
  [ -s "$1" ] && [ "$(tr -d '\000' <"$1" | head -c 1 | wc -c)" -eq 1 ]
}

play() {
  local program=$1
  local edition=$2
  local recording=$work/cwd/$program.raw
  (cd "$work/cwd" && exec "${run_as[@]}" env -i PATH=/usr/bin:/bin HOME="$work/home" \
    DISPLAY="$DISPLAY" QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$runtime" \
    XDG_CONFIG_HOME="$config" DBUS_SESSION_BUS_ADDRESS=disabled: \
    SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$recording" SDL_DISKAUDIODELAY=1 \
    "$games/$program") >"$work/$program.log" 2>&1 &
  prog_pid=$!
  local wid
  wid=$(xdotool search --sync --onlyvisible --pid "$prog_pid" 2>/dev/null | head -1)
  if [ -z "$wid" ]; then
    fail "$program: no window appeared"
    cat "$work/$program.log"
    return
  fi
  echo "$program started on Xvfb"

  # The dock groups the window with its menu entry by the window class.
  local class wanted
  class=$(xprop -id "$wid" WM_CLASS | sed 's/.*= //')
  wanted=$(sed -n 's/^StartupWMClass=//p' "$root/usr/share/applications/$program.desktop")
  [[ $class == *"\"$wanted\""* ]] || fail "$program: window class $class, entry says '$wanted'"

  # A left press on the face plays start.wav: the picture is 110 x 143 at
  # the bottom of the window inside a one-pixel border, the face at (55, 22).
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  xdotool mousemove --sync $((X + 1 + 55)) $((Y + HEIGHT - 1 - 143 + 22)) click 1
  local heard=
  for _ in $(seq 30); do
    if has_sound "$recording"; then heard=1; break; fi
    sleep 0.1
  done
  [ -n "$heard" ] && echo "$program played start.wav from the data folder" ||
    fail "$program: no sound recorded; its wave files were not found"

  # Varnelleの終了 in the Game menu: Alt+G, then X.
  xdotool windowfocus --sync "$wid" key alt+g
  sleep 0.3
  xdotool key x
  if ! wait_exit "$prog_pid"; then
    fail "$program: did not end after its Exit item (a failed save shows a message box)"
    kill "$prog_pid" 2>/dev/null
  fi
  wait "$prog_pid" 2>/dev/null
  prog_pid=
  # SDL's disk driver announces itself; anything else is worth seeing.
  if grep -qv '^CRITICAL: ' "$work/$program.log"; then
    echo "$program wrote:"
    grep -v '^CRITICAL: ' "$work/$program.log"
  fi
}

# A start alone writes nothing: the settings folder comes with the first save.
# SIGKILL, since SIGTERM would end the program the proper way, with a save.
for program in ostrel32f ostrel32; do
  (cd "$work/cwd" && exec "${run_as[@]}" env -i PATH=/usr/bin:/bin HOME="$work/home" \
    QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$runtime" XDG_CONFIG_HOME="$config" \
    DBUS_SESSION_BUS_ADDRESS=disabled: SDL_AUDIODRIVER=dummy \
    "$games/$program") >"$work/$program.offscreen.log" 2>&1 &
  prog_pid=$!
  sleep 1
  if kill -0 "$prog_pid" 2>/dev/null; then
    echo "$program runs offscreen from $games"
  else
    fail "$program ended at start offscreen:"
    cat "$work/$program.offscreen.log"
  fi
  kill -KILL "$prog_pid" 2>/dev/null
  wait "$prog_pid" 2>/dev/null
  prog_pid=
done
[ ! -e "$config/varnelle" ] || fail "a start without a save made $config/varnelle"

settings=$config/varnelle/Ostrel.INI
play ostrel32f A
if [ -f "$settings" ]; then
  echo "ostrel32f saved $settings"
  mode=$(stat -c %a "$config/varnelle")
  [ "$mode" = 700 ] || fail "the settings folder has mode $mode, not 700"
  grep -q '^Sound=3' "$settings" || fail "the administrator's defaults (Sound=3) were not read"
  [ "$(grep -c = "$settings")" -eq 17 ] || fail "edition A saved $(grep -c = "$settings") keys, not 17"
else
  fail "ostrel32f saved nothing under XDG_CONFIG_HOME"
fi

play ostrel32 B
if [ -f "$settings" ]; then
  grep -q '^AllOpen=' "$settings" || fail "edition B did not save into the same file"
  grep -q '^AutoRefresh=' "$settings" || fail "edition B dropped edition A's key"
  [ "$(grep -c = "$settings")" -eq 18 ] || fail "the shared file holds $(grep -c = "$settings") keys, not 18"
fi
after=$(cd "$games" && ls -la --time-style=+%s)
[ "$before" = "$after" ] || fail "the program folder changed"

wait "$lintian_pid"
lintian_pid=
echo "lintian --pedantic -I -E:"
grep -v 'root privileges' "$work/lintian.log"
if grep -q '^[EWP]:' "$work/lintian.log"; then
  fail "lintian reports errors, warnings or pedantic tags"
elif grep -q 'hardening-' "$work/lintian.log"; then
  fail "lintian reports a hardening tag"
else
  echo "lintian: no error, warning, pedantic or hardening tag"
fi

finish package
