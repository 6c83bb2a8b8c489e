#!/usr/bin/env bash
# A network file of the older layout (written by legacy-network-file.py) opened in the
# program under Xvfb at 1366 x 768 with the real keys: the annotation notice answered with
# Enter, a run started (Alt+S), the file saved (Ctrl+S saves an older file in the current
# layout beside it, as .kvtm), then the program started again on the saved file and run
# (its stored sweep cleared first, as Scroll mode asks).
# Pictures to look at, in OUT_DIR (default shots/).
#   network-legacy-shots.sh [OUT_DIR]     (the program from AXONETTA_BUILD, default build)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/xvfb-lib.sh
out=$(realpath -m "${1:-shots}")
mkdir -p "$out"
work="$xvfb_dir/work"
mkdir "$work"
python3 scripts/legacy-network-file.py "$work/old-network.kvt"
shot() { import -window root "$out/$1.png"; }

xvfb_start
program_start 3 "$work/old-network.kvt"
xdotool key 5; sleep 2
shot net-legacy-1-opened-notice
xdotool key Return; sleep 1
shot net-legacy-2-converted
xdotool key alt+s; sleep 3
shot net-legacy-3-run
xdotool key ctrl+s; sleep 2
shot net-legacy-4-saved
program_stop
test -s "$work/old-network.kvtm"
program_start 3 "$work/old-network.kvtm"
xdotool key 5; sleep 2
shot net-legacy-5-reopened
xdotool key alt+s; sleep 1
shot net-legacy-6-clear-question
xdotool key Return; sleep 3
shot net-legacy-7-reopened-run
program_stop
cp "$work/old-network.kvt" "$out/"
echo "saved $out/net-legacy-*.png"
