#!/usr/bin/env bash
# Shows a tooltip balloon under Xvfb with real mouse moves, and saves a screenshot:
#   tooltip-shot.sh OUT.png X Y [KEY ...]
# The keys are pressed first (e.g. "1" chooses a model at start-up); then the mouse
# comes to rest at (X, Y) of the 1600 x 1000 screen and the balloon is photographed 1 s
# later. AXONETTA_BIN names the program (build/axonetta by default), AXONETTA_ARGS its
# arguments.
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "$1")
x=$2
y=$3
shift 3
keys="$*"
bin=${AXONETTA_BIN:-build/axonetta}
export QT_QPA_PLATFORM=xcb
xvfb-run -a -s "-screen 0 1600x1000x24" bash -c "
  $bin ${AXONETTA_ARGS:-} & pid=\$!
  sleep 3
  for k in $keys; do xdotool key \$k; sleep 1.5; done
  xdotool mousemove $((x - 40)) $((y - 20)); sleep 0.3
  xdotool mousemove $((x - 10)) $((y - 3)); sleep 0.1
  xdotool mousemove $x $y; sleep 1.2
  import -window root '$out'
  kill \$pid"
echo "saved $out"
