#!/usr/bin/env bash
# Shows a tooltip balloon under Xvfb with real mouse moves, and saves a screenshot:
#   tooltip-shot.sh OUT.png X Y [KEY ...]
# The keys are pressed first (e.g. "1" chooses a model at start-up); then the mouse
# comes to rest at (X, Y) of the 1600 x 1000 screen and the balloon is photographed 1 s
# later. AXONETTA_BUILD names the program's build folder (default build), AXONETTA_ARGS
# its arguments.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/xvfb-lib.sh
out=$(realpath -m "$1")
x=$2
y=$3
shift 3
xvfb_start 1600x1000
# shellcheck disable=SC2086
program_start 3 ${AXONETTA_ARGS:-}
for k in "$@"; do xdotool key "$k"; sleep 1.5; done
xdotool mousemove $((x - 40)) $((y - 20)); sleep 0.3
xdotool mousemove $((x - 10)) $((y - 3)); sleep 0.1
xdotool mousemove "$x" "$y"; sleep 1.2
import -window root "$out"
program_stop
echo "saved $out"
