#!/usr/bin/env bash
# Starts the installed system: a simulator for every peer device that is not configured, the unit's
# screen, then Manager. The screen is a nested X server of 800x480 in a window titled "Vemo" on the
# desktop of DISPLAY; the display itself with VEMO_NESTED=0 (the unit's own screen or a kiosk X
# server); a private virtual X server when there is no DISPLAY. Runs until Ctrl-C or until the "Vemo"
# window is closed (with --once, until the home screen has been painted and, under the private X
# server, photographed). On the way out the simulated MCU turns the car off (ACC_OFF), so that Manager
# saves which programs to restore, and Manager takes its orderly exit while its display still stands;
# then the simulators and the X server are stopped by their process ids.
#
#   scripts/start.sh [--once]
#
# VEMO_ROOT must name the installed root (run.sh sets it); the PNG goes to VEMO_SCREENSHOT (default
# $VEMO_ROOT/home.png).
set -euo pipefail

once=0
for arg in "$@"; do
  case "$arg" in
    --once) once=1 ;;
    *) echo "usage: $0 [--once]" >&2; exit 2 ;;
  esac
done

: "${VEMO_ROOT:?VEMO_ROOT must name the installed root}"
vemo="$VEMO_ROOT/Vemo"
shot="${VEMO_SCREENSHOT:-$VEMO_ROOT/home.png}"
work=$(mktemp -d "${TMPDIR:-/tmp}/vemo-run.XXXXXX")
manager_pid="" mcusim_pid="" xserver_pid="" frame_pid="" satsim_pid="" btsim_pid=""

stop() {  # stop <pid> <seconds>: TERM, then KILL when it is still there after the wait
  local pid=$1 wait=$2
  [ -n "$pid" ] || return 0
  kill -TERM "$pid" 2>/dev/null || { wait "$pid" 2>/dev/null || true; return 0; }
  for _ in $(seq $((wait * 20))); do
    kill -0 "$pid" 2>/dev/null || { wait "$pid" 2>/dev/null || true; return 0; }
    sleep 0.05
  done
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

# The car turned off, as the MCU reports it: Manager writes down which programs to bring back next
# time (AppStatus.dat) and ends them. It says nothing when it is done, and writes nothing when nothing
# was running, so the wait for the file is bounded.
acc_off() {
  local control="$work/mcu.ctl" status="$VEMO_ROOT/NAND FLASH/Profile/AppStatus.dat" fd
  [ -n "$mcusim_pid" ] && [ -n "$manager_pid" ] && [ -p "$control" ] || return 0
  kill -0 "$mcusim_pid" 2>/dev/null && kill -0 "$manager_pid" 2>/dev/null || return 0
  exec {fd}<>"$control"  # read-write: opening never blocks, even when nobody reads any more
  echo ACC_OFF >&"$fd" || true
  exec {fd}>&-
  for _ in $(seq 60); do
    [ -e "$status" ] && return 0
    kill -0 "$manager_pid" 2>/dev/null || return 0
    sleep 0.05
  done
}

cleanup() {
  trap - EXIT INT TERM HUP
  acc_off
  stop "$manager_pid" 10  # Manager ends its programs on the way out, on a display that still stands
  stop "$mcusim_pid" 5
  stop "$satsim_pid" 5
  stop "$btsim_pid" 5
  stop "$xserver_pid" 5
  stop "$frame_pid" 5
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP

wait_for() {  # wait_for <pid> <file> <pattern> <seconds>: until a line of the file matches (a regex)
  local pid=$1 file=$2 pattern=$3 seconds=$4 line
  for _ in $(seq $((seconds * 100))); do
    if [ -r "$file" ]; then
      while IFS= read -r line; do
        [[ $line =~ $pattern ]] && return 0
      done <"$file"
    fi
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.01
  done
  return 1
}

# Every helper runs in a session of its own: Ctrl-C reaches only this script, which then ends them in
# order (an X server that took the interrupt itself would end before Manager could). They need
# nothing of each other, so all are started before any is waited for.

# The MCU: a simulator when no device is configured.
if [ -z "${VEMO_COM2:-}" ]; then
  setsid "$vemo/vemo-mcusim" --control "$work/mcu.ctl" >"$work/mcusim.log" 2>&1 &
  mcusim_pid=$!
fi

# The satellite receiver (Stelmar's COM5): a simulator when no device is configured.
if [ -z "${VEMO_COM5:-}" ] && [ -x "$vemo/vemo-satsim" ]; then
  setsid "$vemo/vemo-satsim" >"$work/satsim.log" 2>&1 &
  satsim_pid=$!
fi

# The Bluetooth module and the phone's modem: a simulator on both ports when no module is configured.
if [ -z "${VEMO_COM4:-}" ] && [ -x "$vemo/vemo-btsim" ]; then
  # Kind 200 answers the first probe of a unit that has not met its module yet.
  setsid "$vemo/vemo-btsim" --kind 200 --control "$work/bt.ctl" >"$work/btsim.log" 2>&1 &
  btsim_pid=$!
fi

# No GLX: nothing of ours draws with OpenGL (video goes through ximagesink), and loading the GL
# driver is most of an X server's start.
start_xserver() {  # start_xserver <program> <args...>: started with -displayfd (wait_xserver reads it)
  setsid "$@" -displayfd 3 -nolisten tcp -extension GLX 3>"$work/display" >"$work/xserver.log" 2>&1 &
  xserver_pid=$!
}

# The display.
private_x=0
if [ -z "${DISPLAY:-}" ]; then
  start_xserver Xvfb -screen 0 800x480x24
  private_x=1
elif [ "${VEMO_NESTED:-1}" != 0 ]; then
  # The window comes first and the nested server draws into it, so that closing it ends only the
  # window's own program.
  setsid "$vemo/vemo-frame" --title Vemo --size 800x480 >"$work/frame.out" 2>"$work/frame.log" &
  frame_pid=$!
  wait_for "$frame_pid" "$work/frame.out" '^[0-9]' 10 ||
    { echo "The Vemo window could not be opened on $DISPLAY:" >&2; cat "$work/frame.log" >&2; exit 1; }
  start_xserver Xephyr -parent "$(head -n 1 "$work/frame.out")" -screen 800x480x24 -no-host-grab
fi

if [ -n "$mcusim_pid" ]; then
  wait_for "$mcusim_pid" "$work/mcusim.log" '^control ' 10 ||
    { echo "The MCU simulator did not start:" >&2; cat "$work/mcusim.log" >&2; exit 1; }
  read -r VEMO_COM2 <"$work/mcusim.log"
  export VEMO_COM2
  echo "MCU simulator on $VEMO_COM2; send it keys with: echo NEXT > $work/mcu.ctl (MENU, ACC_OFF ...)"
fi
if [ -n "$satsim_pid" ]; then
  wait_for "$satsim_pid" "$work/satsim.log" '^/' 10 ||
    { echo "The satellite receiver simulator did not start:" >&2; cat "$work/satsim.log" >&2; exit 1; }
  read -r VEMO_COM5 <"$work/satsim.log"
  export VEMO_COM5
  echo "Satellite receiver simulator on $VEMO_COM5"
fi
if [ -n "$btsim_pid" ]; then
  wait_for "$btsim_pid" "$work/btsim.log" '^control ' 10 ||
    { echo "The Bluetooth simulator did not start:" >&2; cat "$work/btsim.log" >&2; exit 1; }
  { read -r VEMO_COM4 && read -r VEMO_COM6; } <"$work/btsim.log"
  export VEMO_COM4 VEMO_COM6
  echo "Bluetooth simulator on $VEMO_COM4 (AT on $VEMO_COM6); play calls with: echo 'call 5551234' > $work/bt.ctl"
fi
if [ -n "$xserver_pid" ]; then
  wait_for "$xserver_pid" "$work/display" '^[0-9]' 10 ||
    { echo "The X server did not start:" >&2; cat "$work/xserver.log" >&2; exit 1; }
  read -r display_number <"$work/display"
  DISPLAY=":$display_number"
  export DISPLAY
  if [ "$private_x" = 1 ]; then
    echo "Private X server on $DISPLAY"
  else
    echo "The unit's screen is the window \"Vemo\" (X display $DISPLAY)"
  fi
fi
unset VEMO_DISPLAY

setsid "$vemo/Manager" >"$work/manager.log" 2>&1 &
manager_pid=$!
if ! wait_for "$manager_pid" "$work/manager.log" '^Manager: home painted' 30; then
  echo "Manager did not paint its home screen:" >&2
  cat "$work/manager.log" >&2
  exit 1
fi
echo "Manager is running (pid $manager_pid)."

if [ "$private_x" = 1 ]; then
  sleep 0.3  # the paint reaches the X server after Manager announced it
  "$vemo/vemo-xshot" "$shot"
  echo "Screenshot of the home screen: $shot"
fi

if [ "$once" = 1 ]; then
  exit 0
fi
if [ -n "$frame_pid" ]; then
  echo "Close the window or press Ctrl-C to stop."
else
  echo "Press Ctrl-C to stop."
fi
# Until Manager ends by itself, the window is closed or the X server goes. Whichever it was, the
# clean-up ends Manager first. The window stays (hidden) until the nested server has been stopped.
watched=("$manager_pid")
[ -n "$xserver_pid" ] && watched+=("$xserver_pid")
[ -n "$frame_pid" ] && watched+=("$frame_pid")
while :; do
  for pid in "${watched[@]}"; do
    kill -0 "$pid" 2>/dev/null || exit 0
  done
  if [ -n "$frame_pid" ] && grep -q '^close' "$work/frame.out"; then
    exit 0
  fi
  sleep 0.1
done
