#!/usr/bin/env bash
# The network setup view's editing under Xvfb at 1366 x 768, driven with the real mouse and
# keys on the default circuit (neuron 1 at (383, 160), neuron 2 at (533, 160) on the
# screen): the puzzle's ten boxes with neuron properties unchecked, then the neuron's
# context menu (no tonic input), a double-click that opens nothing and the Neuron menu;
# after a run, Neuron > Matrix asking once and laying out 100 x 100 neurons apart. On a new
# circuit: Connections > Add given two clicks (no connexion, the status bar asks for a
# drag), then a drag whose dialog is cancelled (nothing added); a third neuron joined to
# neuron 2 by an electrical connexion bent to come in beside 1 -> 2 (the two symbols side
# by side); neurons 1 and 3 grouped and "View group circuit" from the group's context
# menu; the circuit saved and opened again. Pictures to look at, in OUT_DIR (default shots/).
#   network-editing-shots.sh [OUT_DIR]     (the program from AXONETTA_BUILD, default build)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/xvfb-lib.sh
pictures_in "${1:-shots}" net-edit
click() { xdotool mousemove "$1" "$2" click 1; sleep 0.8; }
pause_shot() { sleep 1; shot "$1"; }
file="$out/net-edit-circuit.kvtm"
rm -f "$file"

xvfb_start
program_start 5
xdotool key 5; sleep 3
click 931 8; click 963 51
click 816 336 # no password: go on without one
pause_shot 01-puzzle-ten-boxes
click 480 275; click 710 497 # "Allow show/edit neurons properties" off, OK
xdotool mousemove 383 160 click 3; pause_shot 02-context-menu-no-tonic-input
xdotool key Escape; sleep 0.5
xdotool mousemove 383 160 click --repeat 2 --delay 80 1; pause_shot 03-double-click-opens-nothing
click 312 8; pause_shot 04-neuron-menu-tonic-input-greyed
xdotool key Escape; sleep 0.3
click 811 114; sleep 5 # a run, so that the results show the old circuit
click 312 8; click 333 73; pause_shot 05-matrix-question
click 730 329
xdotool mousemove 597 197 click 1 key ctrl+a type 100
xdotool mousemove 597 225 click 1 key ctrl+a type 100
click 825 441; sleep 8
shot 06-matrix-100-by-100
program_stop

program_start 5
xdotool key 5; sleep 3
click 437 8; click 435 29 # Connections > Add
click 383 160; click 533 160
pause_shot 07-two-clicks-no-connexion
drag 533 160 383 160; pause_shot 08-drawn-dialog
click 872 432; pause_shot 09-cancelled-nothing-added
xdotool mousemove 433 215 click 3; sleep 0.8; click 495 271 # Add neuron
click 437 8; click 435 29
drag 433 215 533 160
click 424 313; click 787 432 # electrical, OK
drag 462 198 470 150 # a bend: the line comes in beside 1 -> 2
xdotool mousemove 650 400; pause_shot 10-two-symbols-side-by-side
drag 345 95 462 236; xdotool key ctrl+g; sleep 1
xdotool mousemove 408 190 click 3; sleep 0.8; click 489 288
pause_shot 11-group-view-of-the-clicked-group
click 565 60 # the group pane closed
click 19 8; click 62 117; xdotool key ctrl+a type "$file"; xdotool key Return; sleep 2
xdotool mousemove 650 400; pause_shot 12-saved
click 19 8; click 55 51; xdotool key ctrl+a type "$file"; xdotool key Return; sleep 3
xdotool mousemove 650 400; pause_shot 13-opened-again
program_stop
echo "saved $out/net-edit-*.png"
