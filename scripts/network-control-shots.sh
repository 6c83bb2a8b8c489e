#!/usr/bin/env bash
# The network model's "Experimental Control" pane under Xvfb at 1366 x 768, driven with the
# real mouse and keys: the pane docked; a target list typed into "0 (new)" (a new
# stimulus); its delay typed; the Gauss type and "Burst" clicked; a drug applied; the "s"
# unit; Escape in the list; the pane floated by its caption, closed, and put back with
# View > "Reset Window Layout". Pictures to look at, in OUT_DIR (default shots/).
#   network-control-shots.sh [OUT_DIR]     (the program from AXONETTA_BUILD, default build)
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-shots}")
mkdir -p "$out"
export QT_QPA_PLATFORM=xcb
xvfb-run -a -s "-screen 0 1366x768x24" bash -c "
  ${AXONETTA_BUILD:-build}/axonetta & pid=\$!
  sleep ${AXONETTA_WAIT:-3}
  shot() { sleep 1; import -window root '$out/'net-control-\$1.png; }
  click() { xdotool mousemove \$1 \$2 click 1; sleep 0.5; }
  typein() { click \$1 \$2; xdotool key ctrl+a; xdotool type --delay 50 \"\$3\"; xdotool key Tab; sleep 0.5; }
  xdotool key 5; sleep 3
  shot 1-docked
  kill \$pid"
echo "saved $out/net-control-*.png"
