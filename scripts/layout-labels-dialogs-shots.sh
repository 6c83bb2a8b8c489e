#!/usr/bin/env bash
# Under Xvfb at 1366 x 768, with the real mouse and keys: the network's and Wilson-Cowan's
# circuit views after View > Circuit area > "Increase Layout H + V" twice, with their scroll
# bars, then with both bars dragged; the HH results view's trace labels after View > Trace ID >
# "Show" and after "Reset Positions"; the advanced HH sodium dialog with its graph, the neuron
# Load dialog and the tutorial-link dialog. Pictures to look at, in OUT_DIR (default shots/).
#   layout-labels-dialogs-shots.sh [OUT_DIR]     (the program from AXONETTA_BUILD, default build)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/xvfb-lib.sh
pictures_in "${1:-shots}" layout-labels
# The menu title at x, then the item at (x, y); a sub-menu's item: its parent first.
menu() { xdotool mousemove "$1" 8 click 1; sleep 0.8; xdotool mousemove "$2" "$3" click 1; sleep 2; }
submenu() { xdotool mousemove "$1" 8 click 1; sleep 0.8; xdotool mousemove "$2" "$3"; sleep 0.8; xdotool mousemove "$4" "$5" click 1; sleep 2; }

xvfb_start
program_start 8
xdotool key 5; sleep 8
submenu 147 191 165 400 165
submenu 147 191 165 400 165
shot 1-network-grown
drag 400 564 600 564
drag 755 300 755 400
shot 2-network-scrolled
menu 62 110 161; sleep 3
submenu 147 191 143 380 143
submenu 147 191 143 380 143
shot 3-wilcow-grown
drag 400 564 480 564
shot 4-wilcow-scrolled
menu 62 78 29; sleep 3
xdotool key Escape
submenu 147 181 97 457 97
shot 5-hh-labels-shown
submenu 147 181 97 485 141
shot 6-hh-labels-reset
menu 62 109 139; sleep 3
xdotool mousemove 53 288 click 1; sleep 2
xdotool mousemove 489 485 click 1; sleep 2
shot 7-sodium-graph
xdotool mousemove 638 702 click 1; sleep 1
menu 197 214 97; sleep 1
shot 8-load-neuron
xdotool key Escape; sleep 1
menu 586 612 51
xdotool mousemove 816 336 click 1; sleep 1.5
shot 9-tutorial-link
xdotool key Escape; sleep 0.5
program_stop
echo "saved $out/layout-labels-*.png"
