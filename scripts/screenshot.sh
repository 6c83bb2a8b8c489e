#!/usr/bin/env bash
# Starts the program under Xvfb, optionally presses keys, and saves a screenshot:
#   screenshot.sh OUT.png [KEY ...]     e.g.  screenshot.sh main.png 1   (chooses model 1)
# Program arguments can be given in AXONETTA_ARGS, the screen size in AXONETTA_SCREEN
# (default 1600x1000), the build folder of the program in AXONETTA_BUILD (default build) and
# the seconds to wait for its window in AXONETTA_WAIT (default 2).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/xvfb-lib.sh
out=$(realpath -m "${1:-axonetta.png}"); shift || true
xvfb_start "${AXONETTA_SCREEN:-1600x1000}"
# shellcheck disable=SC2086
program_start 2 ${AXONETTA_ARGS:-}
for k in "$@"; do xdotool key "$k"; sleep 1; done
sleep 1
import -window root "$out"
program_stop
echo "saved $out"
