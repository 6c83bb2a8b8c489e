#!/usr/bin/env bash
# Starts the program under Xvfb, optionally presses keys, and saves a screenshot:
#   screenshot.sh OUT.png [KEY ...]     e.g.  screenshot.sh main.png 1   (chooses model 1)
# Program arguments can be given in AXONETTA_ARGS.
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-axonetta.png}"); shift || true
keys="$*"
export QT_QPA_PLATFORM=xcb
xvfb-run -a -s "-screen 0 1600x1000x24" bash -c "
  build/axonetta ${AXONETTA_ARGS:-} & pid=\$!
  sleep 2
  for k in $keys; do xdotool key \$k; sleep 1; done
  sleep 1
  import -window root '$out'
  kill \$pid"
echo "saved $out"
