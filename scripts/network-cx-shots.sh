#!/usr/bin/env bash
# The network setup view's connexion commands under Xvfb at 1366 x 768, driven with the
# real mouse and keys on the default circuit (neuron 1 at (110, 160), neuron 2 at
# (260, 160), the connexion's symbol at (235, 160) on the screen): Add drawn from neuron 2
# to neuron 1 and its dialog cancelled (the connexion stays), Chain with equal ends
# refused then cancelled, Properties of the first connexion made electrical (its delay
# greyed) and confirmed, Multi add ended by Escape, Delete all answered No (Escape), Delete of a
# connexion picked by a click. Pictures to look at, in OUT_DIR (default shots/).
#   network-cx-shots.sh [OUT_DIR]     (the program from AXONETTA_BUILD, default build)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/xvfb-lib.sh
out=$(realpath -m "${1:-shots}")
mkdir -p "$out"
shot() { sleep 1; import -window root "$out/$1.png"; }
# The Connections menu's items, by their place under the menu title.
item() { xdotool mousemove 437 8 click 1; sleep 0.7; xdotool mousemove 440 "$1" click 1; sleep 0.7; }
ADD=29 MULTI=51 CHAIN=73 PROPS=95 DELETE=117 ALL=139

xvfb_start
program_start 5
xdotool key 5; sleep 3
item $ADD
xdotool mousemove 260 160 mousedown 1 mousemove 200 170 mousemove 110 160; sleep 0.3
shot net-cx-1-drawing
xdotool mouseup 1
shot net-cx-2-add-dialog
xdotool key Escape
shot net-cx-3-added-and-cancelled
item $CHAIN
shot net-cx-4-chain-dialog
# Last target 1, left with Enter; Enter again is OK.
xdotool key Tab ctrl+a; xdotool type 1; xdotool key Return; sleep 0.3; xdotool key Return
shot net-cx-5-chain-same-ends
# The message closed, the dialog's Cancel (at (873, 432)).
xdotool key Return; sleep 0.5; xdotool mousemove 873 432 click 1; sleep 0.5
item $PROPS
xdotool mousemove 235 160 click 1
shot net-cx-6-properties
# The dialog opens at the same place each time: "Electical" at (424, 313).
xdotool mousemove 424 313 click 1
shot net-cx-7-electical
xdotool key Return
shot net-cx-8-electrical-confirmed
item $MULTI
shot net-cx-9-multi-add
xdotool key Escape
item $ALL
shot net-cx-10-delete-all-question
xdotool key Escape; sleep 0.5
shot net-cx-11-answered-no
item $DELETE
xdotool mousemove 235 160 click 1
shot net-cx-12-deleted
program_stop
echo "saved $out/net-cx-*.png"
