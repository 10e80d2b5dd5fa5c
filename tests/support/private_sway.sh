# Sourced by the scripts and tests that run the programs natively on Wayland,
# under a headless sway of their own, so that nothing reaches the player's
# desktop. sway refuses to run as root: under root the compositor, the
# programs and every tool that talks to it run as the unprivileged user
# "nobody", with a runtime folder of their own.

# sway_user_command COMMAND...: sets the array sway_command to the command
# as the compositor's user runs it: in the compositor's session (its runtime
# folder, socket and IPC socket), with the Qt, audio and settings variables
# the caller exported. Every step execs the next, so a background start's
# $! is the command's own process.
sway_user_command() {
  local keep=() v
  for v in QT_QPA_PLATFORM QT_SCALE_FACTOR QT_LOGGING_RULES XDG_CONFIG_HOME SDL_AUDIODRIVER \
    DBUS_SESSION_BUS_ADDRESS WLR_BACKENDS WLR_RENDERER WLR_LIBINPUT_NO_DEVICES \
    WAYLAND_DISPLAY SWAYSOCK; do
    if [ -n "${!v:-}" ]; then keep+=("$v=${!v}"); fi
  done
  # Each process ends with the script that started it, also when the
  # script is killed and its clean-up never runs.
  sway_command=(setpriv --pdeathsig TERM)
  if [ "$(id -u)" -eq 0 ]; then sway_command+=(--reuid=nobody --regid=nogroup --clear-groups); fi
  sway_command+=(env -i PATH=/usr/bin:/bin HOME="$sway_home" XDG_RUNTIME_DIR="$sway_runtime"
    "${keep[@]}" "$@")
}

# as_sway_user COMMAND...: runs the command so, and waits for it.
as_sway_user() {
  sway_user_command "$@"
  "${sway_command[@]}"
}

# start_private_sway WORK-DIR [WIDTHxHEIGHT]: starts sway with one headless
# output of that size (1280x1024 unless told) on a solid #3F3F3F desktop,
# sets sway_pid, sway_home and sway_runtime and exports WAYLAND_DISPLAY and
# SWAYSOCK. WORK-DIR is opened to the compositor's user; files it should
# write go under $sway_home. Returns 1 with the reason in $sway_failure when
# sway did not come up within ten seconds.
start_private_sway() {
  local work=$1 mode=${2:-1280x1024}
  sway_failure=
  chmod 755 "$work"
  sway_home=$work/home
  sway_runtime=$work/runtime
  mkdir -p "$sway_home" "$sway_runtime"
  chmod 700 "$sway_runtime"
  if [ "$(id -u)" -eq 0 ]; then
    if ! id nobody >/dev/null 2>&1; then
      sway_failure="running as root and there is no user nobody to run sway as"
      return 1
    fi
    chown nobody:nogroup "$sway_home" "$sway_runtime"
  fi
  cat >"$work/sway.config" <<EOF
output HEADLESS-1 mode $mode position 0 0 bg #3F3F3F solid_color
default_border none
default_floating_border none
xwayland disable
focus_follows_mouse no
EOF
  unset WAYLAND_DISPLAY SWAYSOCK
  WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
    sway_user_command sway -c "$work/sway.config"
  "${sway_command[@]}" >"$work/sway.log" 2>&1 &
  sway_pid=$!
  local socket= ipc=
  for _ in $(seq 100); do
    socket=$(cd "$sway_runtime" 2>/dev/null && ls wayland-[0-9]* 2>/dev/null | grep -v lock | head -1)
    ipc=$(ls "$sway_runtime"/sway-ipc.* 2>/dev/null | head -1)
    if [ -n "$socket" ] && [ -n "$ipc" ]; then
      export WAYLAND_DISPLAY=$socket SWAYSOCK=$ipc
      as_sway_user swaymsg -t get_version >/dev/null 2>&1 && return 0
    fi
    kill -0 "$sway_pid" 2>/dev/null || break
    sleep 0.1
  done
  sway_failure="sway did not start: $(tail -3 "$work/sway.log" | tr '\n' ' ')"
  return 1
}

# stop_private_sway: ends the compositor start_private_sway started.
stop_private_sway() {
  [ -n "${sway_pid:-}" ] || return 0
  kill "$sway_pid" 2>/dev/null
  wait "$sway_pid" 2>/dev/null
  sway_pid=
}
