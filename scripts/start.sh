#!/usr/bin/env bash
# Starts the installed system: a simulator for every peer device that is not configured, a private X
# server when there is no display, then Manager. Runs until Ctrl-C (or, with --once, until the home
# screen has been painted and, under the private X server, photographed). On the way out Manager ends
# its programs, and the simulators and the X server are stopped by their process ids.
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
manager_pid="" mcusim_pid="" xvfb_pid=""

stop() {  # stop <pid> <seconds>: TERM, then KILL when it is still there after the wait
  local pid=$1 wait=$2
  [ -n "$pid" ] || return 0
  kill -TERM "$pid" 2>/dev/null || return 0
  for _ in $(seq $((wait * 10))); do
    kill -0 "$pid" 2>/dev/null || { wait "$pid" 2>/dev/null || true; return 0; }
    sleep 0.1
  done
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

cleanup() {
  trap - EXIT INT TERM
  stop "$manager_pid" 10  # Manager ends its programs on the way out
  stop "$mcusim_pid" 5
  stop "$xvfb_pid" 5
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

wait_for() {  # wait_for <pid> <file> <pattern> <seconds>: until a line of the file matches
  local pid=$1 file=$2 pattern=$3 seconds=$4
  for _ in $(seq $((seconds * 20))); do
    grep -q -- "$pattern" "$file" 2>/dev/null && return 0
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.05
  done
  return 1
}

# The MCU: a simulator when no device is configured.
if [ -z "${VEMO_COM2:-}" ]; then
  "$vemo/vemo-mcusim" --control "$work/mcu.ctl" >"$work/mcusim.log" 2>&1 &
  mcusim_pid=$!
  wait_for "$mcusim_pid" "$work/mcusim.log" '^control ' 10 ||
    { echo "The MCU simulator did not start:" >&2; cat "$work/mcusim.log" >&2; exit 1; }
  VEMO_COM2=$(head -n 1 "$work/mcusim.log")
  export VEMO_COM2
  echo "MCU simulator on $VEMO_COM2; send it keys with: echo NEXT > $work/mcu.ctl (MENU, ACC_OFF ...)"
fi

# The display: a private X server when there is none.
private_x=0
if [ -z "${DISPLAY:-}" ]; then
  Xvfb -displayfd 3 -screen 0 800x480x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  wait_for "$xvfb_pid" "$work/display" '^[0-9]' 10 ||
    { echo "The X server did not start:" >&2; cat "$work/xvfb.log" >&2; exit 1; }
  DISPLAY=":$(head -n 1 "$work/display")"
  export DISPLAY
  private_x=1
  echo "Private X server on $DISPLAY"
fi
unset VEMO_DISPLAY

"$vemo/Manager" >"$work/manager.log" 2>&1 &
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
echo "Press Ctrl-C to stop."
while kill -0 "$manager_pid" 2>/dev/null; do
  sleep 0.5
done
