#!/usr/bin/env bash
# The network model's "Experimental Control" pane under Xvfb at 1366 x 768, driven with the
# real mouse and keys: the pane docked; a target list typed into "0 (new)" (a new
# stimulus); its delay typed; the Gauss type and "Burst" clicked; a drug applied; the "s"
# unit; Escape in the list; the pane floated by its caption, closed, and put back with
# View > "Reset Window Layout". Pictures to look at, in OUT_DIR (default shots/).
#   network-control-shots.sh [OUT_DIR]     (the program from AXONETTA_BUILD, default build)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/xvfb-lib.sh
out=$(realpath -m "${1:-shots}")
mkdir -p "$out"
shot() { sleep 1; import -window root "$out/net-control-$1.png"; }
click() { xdotool mousemove "$1" "$2" click 1; sleep 0.5; }
typein() { click "$1" "$2"; xdotool key ctrl+a; xdotool type --delay 50 "$3"; xdotool key Tab; sleep 0.5; }

xvfb_start
program_start 3
xdotool key 5; sleep 3
shot 1-docked
click 50 158; shot 2-row-1-shown
click 50 142; typein 178 379 '1 2'; shot 3-new-stimulus-on-1-and-2
typein 150 329 0.5; shot 4-delay-half-a-second
click 95 170; shot 5-gauss
click 28 430; shot 6-burst
click 95 248; typein 150 301 't > 20 ? 1 : 0'; shot 7-equation
click 50 142; xdotool key Escape; click 95 144; shot 8-single-new-row
click 200 88; shot 9-ms
click 28 475; shot 10-ttx
click 80 88; sleep 2; click 80 88; shot 11-paused
click 80 88; sleep 2; shot 12-running
xdotool mousemove 80 59 click --repeat 2 1; sleep 1; shot 13-floated
xdotool mousemove 80 59 click --repeat 2 1; sleep 1; shot 14-docked-again
click 260 59; shot 15-closed
xdotool key alt+v; sleep 0.5; xdotool key Return; shot 16-reset
program_stop
echo "saved $out/net-control-*.png"
