# The X server of the picture scripts and of the tests that need one, sourced:
#   xvfb_start [WxH] [XVFB_ARG ...]   an Xvfb of its own (1366x768 unless asked: a laptop's
#       screen) on a display it picks itself (-displayfd), so that scripts and tests running
#       side by side never race for a number, or on AXONETTA_DISPLAY when that is set;
#       DISPLAY is exported and Qt sent to it. The server ends with the script.
#   program_start SECONDS [ARG ...]   the program of the build folder AXONETTA_BUILD
#       (default build) in the background, then AXONETTA_WAIT seconds (default SECONDS) for
#       its window; its process in program_pid. It ends with the script too.
#   program_stop   ends the program and waits for it.
#   pictures_in DIR PREFIX   the pictures go to DIR (made if missing; its path in out);
#       shot NAME then takes the screen as DIR/PREFIX-NAME.png.
#   drag X1 Y1 X2 Y2   the left button pressed at one point, moved to the other, released.
# shellcheck shell=bash

xvfb_dir=$(mktemp -d)
xvfb_server=
program_pid=

xvfb_cleanup() {
  local pid
  for pid in $program_pid $xvfb_server; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$xvfb_dir"
}
trap xvfb_cleanup EXIT

xvfb_start() {
  local size=${1:-1366x768}
  shift || true
  # A display of one's own number (AXONETTA_DISPLAY, e.g. 102) when asked for.
  if [ -n "${AXONETTA_DISPLAY:-}" ]; then
    Xvfb ":$AXONETTA_DISPLAY" -screen 0 "${size}x24" -nolisten tcp "$@" 2>"$xvfb_dir/log" &
    xvfb_server=$!
    echo "$AXONETTA_DISPLAY" >"$xvfb_dir/display"
    sleep 1
    kill -0 "$xvfb_server" 2>/dev/null || { cat "$xvfb_dir/log" >&2; echo "Xvfb did not start" >&2; exit 1; }
    DISPLAY=":$AXONETTA_DISPLAY"
    export DISPLAY QT_QPA_PLATFORM=xcb
    return
  fi
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp "$@" 3>"$xvfb_dir/display" 2>"$xvfb_dir/log" &
  xvfb_server=$!
  for _ in $(seq 200); do
    [ -s "$xvfb_dir/display" ] && break
    kill -0 "$xvfb_server" 2>/dev/null || { cat "$xvfb_dir/log" >&2; echo "Xvfb did not start" >&2; exit 1; }
    sleep 0.05
  done
  [ -s "$xvfb_dir/display" ] || { echo "Xvfb gave no display" >&2; exit 1; }
  DISPLAY=":$(head -n1 "$xvfb_dir/display")"
  export DISPLAY QT_QPA_PLATFORM=xcb
}

# The X libraries keep some memory to the end; a program driven for pictures is no leak test.
program_start() {
  local wait=$1
  shift
  ASAN_OPTIONS=detect_leaks=0 "${AXONETTA_BUILD:-build}/axonetta" "$@" &
  program_pid=$!
  sleep "${AXONETTA_WAIT:-$wait}"
}

program_stop() {
  kill "$program_pid" 2>/dev/null || true
  wait "$program_pid" 2>/dev/null || true
  program_pid=
}

pictures_in() {
  out=$(realpath -m "$1")
  pictures_prefix=$2
  mkdir -p "$out"
}

shot() { import -window root "$out/$pictures_prefix-$1.png"; }

drag() {
  xdotool mousemove "$1" "$2" mousedown 1 mousemove $((($1 + $3) / 2)) $((($2 + $4) / 2)) mousemove "$3" "$4"
  sleep 0.3; xdotool mouseup 1; sleep 0.7
}
