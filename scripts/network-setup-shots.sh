#!/usr/bin/env bash
# The network model's setup view under Xvfb at 1366 x 768, driven with the real mouse and
# keys on the default circuit (neuron 1 at (110, 160) and neuron 2 at (260, 160) on the
# screen): neuron 2 dragged, the connexion bent, a drag of neuron 1 cancelled with Escape,
# a stimulus marker turned, neuron 1 clicked. Pictures to look at, in OUT_DIR (default
# shots/).
#   network-setup-shots.sh [OUT_DIR]     (the program from AXONETTA_BUILD, default build)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/xvfb-lib.sh
pictures_in "${1:-shots}" net-setup
hold_drag() { xdotool mousemove "$1" "$2" mousedown 1 mousemove $((($1 + $3) / 2)) $((($2 + $4) / 2)) mousemove "$3" "$4"; sleep 0.3; }

xvfb_start
program_start 3
xdotool key 5; sleep 2
shot 1-default
hold_drag 260 160 360 310; xdotool mouseup 1; sleep 1
shot 2-dragged
hold_drag 235 235 260 120; xdotool mouseup 1; sleep 1
shot 3-bent
hold_drag 110 160 200 400; shot 4-dragging
xdotool key Escape mouseup 1; sleep 1
shot 5-escaped
hold_drag 110 127 60 160; xdotool mouseup 1; sleep 0.5
xdotool mousemove 110 160 click 1; sleep 1
shot 6-marker-turned-neuron-selected
program_stop
echo "saved $out/net-setup-*.png"
