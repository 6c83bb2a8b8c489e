#!/usr/bin/env bash
# A three-neuron circuit built on the network's setup view with the real mouse and keys,
# under Xvfb at 1366 x 768: the default circuit selected with a rubber band and deleted
# (the one neuron a network keeps is left), three neurons added from the Neuron menu, one
# dragged, two connected from the Connections menu and the connexion bent, a stimulus
# marker put on a neuron from its context menu, two neurons grouped, a run started from the Results pane with
# the setup view open, the network saved, opened again and its drawing compared with the
# one saved. Pictures to look at, in OUT_DIR (default shots/); the comparison's count of
# differing pixels is printed and must be 0.
#   network-circuit-shots.sh [OUT_DIR]   (the program from AXONETTA_BUILD, default build)
# The setup view's client area starts at (0, 50) on the screen; layout (x, y) is screen
# (x, y + 50).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/xvfb-lib.sh
pictures_in "${1:-shots}" net-circuit
saved="$out/net-circuit.kvtm"
rm -f "$saved"
# The file dialog goes into each folder typed with its slash: the folder, then the name.
in_file_dialog() {
  xdotool key ctrl+a; xdotool type --delay 60 "$out"; xdotool key Return; sleep 1
  xdotool key ctrl+a; xdotool type --delay 60 net-circuit.kvtm; xdotool key Return
}
menu() { xdotool mousemove "$1" 8 click 1; sleep 0.7; xdotool mousemove "$2" "$3" click 1; sleep 0.7; }

xvfb_start
program_start 4
xdotool key 5; sleep 3
# The Experimental Control pane closed by its caption button: the setup view takes the left.
xdotool mousemove 260 59 click 1; sleep 1
shot 1-default
# Everything selected by a rubber band and deleted: the network keeps one neuron.
drag 20 70 430 230; xdotool key Delete; sleep 1
shot 2-emptied
# Three neurons, each placed by a click after Neuron > Add.
for at in '160 210' '310 210' '360 110'; do
  menu 312 326 29
  # shellcheck disable=SC2086
  xdotool mousemove $at click 1; sleep 0.7
done
shot 3-three-added
drag 360 110 260 110
shot 4-dragged
# Connections > Add: pressed on one neuron, released on another; the connexion window's OK.
menu 437 455 29; drag 160 210 310 210; xdotool mousemove 787 432 click 1; sleep 1
shot 5-connected
drag 235 210 235 260
shot 6-bent
# The context menu of a neuron: its third entry adds a stimulus marker.
xdotool mousemove 310 210 click 3; sleep 0.7; xdotool mousemove 400 264 click 1; sleep 1
shot 7-stimulus-added
# The two neurons of the top row grouped (rubber band, Ctrl+G).
drag 20 80 430 140; xdotool key ctrl+g; sleep 1
shot 8-grouped
# A run with the setup view open.
xdotool mousemove 811 114 click 1; sleep 0.3
shot 9-running
sleep 6
shot 10-run-ended
xdotool key ctrl+s; sleep 2; in_file_dialog; sleep 2
shot 11-saved
xdotool key ctrl+o; sleep 2; in_file_dialog; sleep 3
shot 12-reopened
program_stop
# The setup view as saved and as opened again.
crop=760x500+0+50
for f in 11-saved 12-reopened; do convert "$out/net-circuit-$f.png" -crop $crop +repage "$out/net-circuit-$f-view.png"; done
echo "pixels that differ: $(compare -metric AE "$out/net-circuit-11-saved-view.png" \
  "$out/net-circuit-12-reopened-view.png" null: 2>&1 || true)"
echo "saved $out/net-circuit-*.png"
