#!/usr/bin/env bash
# The network model's layout-area, colour-map, stimulus and run-display commands under Xvfb at
# 1366 x 768, chosen from their menus with the real mouse and keys: View > Circuit area grown
# and reset; Neuron > Colours: colour from voltage, then the colour map edited (OK); Synapses >
# Colours: colour from strength, then the colour map edited and cancelled; Stimulus > "Add" drawn
# from neuron 2; Options > "Progressive display" switched off and a whole sweep run. Pictures to
# look at, in OUT_DIR (default shots/).
#   network-view-commands-shots.sh [OUT_DIR]     (the program from AXONETTA_BUILD, default build)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/xvfb-lib.sh
pictures_in "${1:-shots}" net-view-cmds
# The menu title at x, then the item at (x, y); a sub-menu's item: its parent first.
menu() { xdotool mousemove "$1" 8 click 1; sleep 0.7; xdotool mousemove "$2" "$3" click 1; sleep 1; }
submenu() { xdotool mousemove "$1" 8 click 1; sleep 0.7; xdotool mousemove "$2" "$3"; sleep 0.8; xdotool mousemove "$4" "$5" click 1; sleep 1.5; }

xvfb_start
program_start 5
xdotool key 5; sleep 5
shot 1-default
submenu 147 191 165 400 165
shot 2-layout-grown
submenu 147 191 165 400 231
shot 3-layout-reset
submenu 312 337 251 620 251
submenu 312 337 251 620 273
xdotool mousemove 763 400 click 1; xdotool key ctrl+a; xdotool type --delay 50 -- "-100"
xdotool mousemove 575 202 click 1; xdotool key ctrl+a; xdotool type --delay 50 -- "1"
shot 4-colour-map-typed
xdotool mousemove 699 456 click 1; sleep 1.5
shot 5-neurons-by-voltage
submenu 517 535 119 720 119
shot 6-synapse-by-strength
submenu 517 535 119 720 141
xdotool mousemove 763 202 click 1; xdotool key ctrl+a; xdotool type --delay 50 -- "10"
xdotool key Escape; sleep 1.5
shot 7-colour-map-cancelled
menu 587 610 29
drag 533 160 600 220
shot 8-stimulus-added
menu 932 990 229
xdotool mousemove 932 8 click 1; sleep 1
shot 9-progressive-off
xdotool key Escape; sleep 0.5
xdotool mousemove 811 114 click 1; sleep 8
shot 10-whole-sweep
program_stop
echo "saved $out/net-view-cmds-*.png"
