#!/usr/bin/env bash
# Starts the program under Xvfb and saves a screenshot of the screen:
#   screenshot.sh OUT.png [seconds to wait] [program arguments...]
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-axonetta.png}; wait=${2:-3}; shift $(( $# > 2 ? 2 : $# ))
export QT_QPA_PLATFORM=xcb
xvfb-run -a -s "-screen 0 1600x1000x24" bash -c "
  build/axonetta $* & pid=\$!
  sleep $wait
  xwd -root -silent | convert xwd:- '$out' 2>/dev/null || xwd -root -silent -out '$out.xwd'
  kill \$pid"
echo "saved $out"
