#!/usr/bin/env bash
# The network setup view's matrix, visibility and random-strength commands under Xvfb at
# 1366 x 768, driven with the real mouse and keys on the default circuit: a 1-2 x 1-2
# matrix of type b with self-connexions defined in "Connection Matrix", a delay of 300
# refused, the matrix's probability set to 0, "Hide all connections" twice, the matrix
# made again and deleted with Matrix > "Delete all", and "Randomize Connexion Strength"
# with 50 = 50 refused, 49.9 and 50 accepted and an S.D. of 60 refused. Pictures to look
# at, in OUT_DIR (default shots/).
#   network-matrix-shots.sh [OUT_DIR]     (the program from AXONETTA_BUILD, default build)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/xvfb-lib.sh
out=$(realpath -m "${1:-shots}")
mkdir -p "$out"
shot() { sleep 1; import -window root "$out/net-matrix-$1.png"; }
click() { xdotool mousemove "$1" "$2" click 1; sleep 0.4; }
typein() { click "$1" "$2"; xdotool key ctrl+a type "$3"; xdotool key Tab; sleep 0.3; }
connections() { click 437 8; }
matrix() { connections; xdotool mousemove 450 185; sleep 0.6; xdotool mousemove 680 186; sleep 0.4; click 680 "$1"; }
strength() { connections; xdotool mousemove 457 319; sleep 0.6; xdotool mousemove 680 320; sleep 0.4; click 680 320; }

xvfb_start
program_start 4
xdotool key 5; sleep 2
shot 01-default
connections; shot 02-connections-menu; xdotool key Escape
matrix 185
typein 748 129 1-2; typein 748 157 1-2; click 461 184; click 693 270
shot 03-dialog-filled
click 750 509; shot 04-matrix-made
matrix 185; shot 05-dialog-reopened
typein 734 405 300; click 750 509; shot 06-delay-refused
xdotool key Return; sleep 0.5
typein 734 405 0; typein 728 211 0; click 750 509; shot 07-probability-0
click 437 8; click 484 207; shot 08-hidden
click 437 8; click 484 207; shot 09-shown-again
matrix 185; typein 728 211 100; click 750 509; sleep 0.5
matrix 207; shot 10-rerandomized
matrix 251; shot 11-matrices-deleted
strength; shot 12-strength-dialog
typein 648 263 50; typein 648 235 50; click 752 403; shot 13-lower-equals-upper
xdotool key Return; sleep 0.5
typein 648 263 49.9; click 752 403; sleep 0.5
strength; shot 14-strength-reopened
click 724 291; typein 648 291 60; click 752 403; shot 15-sd-60-refused
xdotool key Return; sleep 0.5; xdotool key Escape
shot 16-end
program_stop
echo "saved $out/net-matrix-*.png"
