#!/usr/bin/env bash
# The processor time the program takes with Goldman shown and left alone, with Noise ticked
# and then unticked: the program of AXONETTA_BUILD (default build) under Xvfb at 1366 x 768,
# its user and system time from /proc over SECONDS (default 10), in percent of one core.
#   goldman-idle.sh [SECONDS] [ROUNDS]
# NOISE_X and NOISE_Y: where the results pane's Noise box lies on that screen.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/xvfb-lib.sh
seconds=${1:-10}
rounds=${2:-1}
xvfb_start 1366x768
program_start 5 -2
xdotool key Return # past the opening picture
sleep 3

ticks() { awk '{ print $14 + $15 }' "/proc/$program_pid/stat"; }
# Percent of a core over the next SECONDS.
measure() {
  local before after
  before=$(ticks)
  sleep "$seconds"
  after=$(ticks)
  awk -v t=$((after - before)) -v hz="$(getconf CLK_TCK)" -v s="$seconds" 'BEGIN { printf "%.2f", 100 * t / hz / s }'
}
# The Noise box of the results pane, at its place in a picture of the screen.
noise_box() {
  xdotool mousemove "${NOISE_X:-856}" "${NOISE_Y:-83}" click 1
  xdotool mousemove 5 5
}

for r in $(seq "$rounds"); do
  echo "round $r: Noise ticked $(measure) %"
  noise_box
  # The noise drawn so far scrolls out in a thousand frames.
  sleep 20
  echo "round $r: Noise unticked $(measure) %"
  noise_box
  sleep 2
done
program_stop
