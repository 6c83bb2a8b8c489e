#!/usr/bin/env bash
# Starts the program under Xvfb, optionally presses keys, and saves a screenshot:
#   screenshot.sh OUT.png [KEY ...]     e.g.  screenshot.sh main.png 1   (chooses model 1)
# Program arguments can be given in AXONETTA_ARGS, the screen size in AXONETTA_SCREEN
# (default 1600x1000), the build folder of the program in AXONETTA_BUILD (default build) and
# the seconds to wait for its window in AXONETTA_WAIT (default 2).
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-axonetta.png}"); shift || true
keys="$*"
export QT_QPA_PLATFORM=xcb
xvfb-run -a -s "-screen 0 ${AXONETTA_SCREEN:-1600x1000}x24" bash -c "
  ${AXONETTA_BUILD:-build}/axonetta ${AXONETTA_ARGS:-} & pid=\$!
  sleep ${AXONETTA_WAIT:-2}
  for k in $keys; do xdotool key \$k; sleep 1; done
  sleep 1
  import -window root '$out'
  kill \$pid"
echo "saved $out"
