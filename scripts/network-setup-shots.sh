#!/usr/bin/env bash
# The network model's setup view under Xvfb at 1366 x 768, driven with the real mouse and
# keys on the default circuit (neuron 1 at (110, 160) and neuron 2 at (260, 160) on the
# screen): neuron 2 dragged, the connexion bent, a drag of neuron 1 cancelled with Escape,
# a stimulus marker turned, neuron 1 clicked. Pictures to look at, in OUT_DIR (default
# shots/).
#   network-setup-shots.sh [OUT_DIR]     (the program from AXONETTA_BUILD, default build)
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-shots}")
mkdir -p "$out"
export QT_QPA_PLATFORM=xcb
xvfb-run -a -s "-screen 0 1366x768x24" bash -c "
  ${AXONETTA_BUILD:-build}/axonetta & pid=\$!
  sleep ${AXONETTA_WAIT:-3}
  drag() { xdotool mousemove \$1 \$2 mousedown 1 mousemove \$(((\$1+\$3)/2)) \$(((\$2+\$4)/2)) mousemove \$3 \$4; sleep 0.3; }
  xdotool key 5; sleep 2
  import -window root '$out/net-setup-1-default.png'
  drag 260 160 360 310; xdotool mouseup 1; sleep 1
  import -window root '$out/net-setup-2-dragged.png'
  drag 235 235 260 120; xdotool mouseup 1; sleep 1
  import -window root '$out/net-setup-3-bent.png'
  drag 110 160 200 400; import -window root '$out/net-setup-4-dragging.png'
  xdotool key Escape mouseup 1; sleep 1
  import -window root '$out/net-setup-5-escaped.png'
  drag 110 127 60 160; xdotool mouseup 1; sleep 0.5
  xdotool mousemove 110 160 click 1; sleep 1
  import -window root '$out/net-setup-6-marker-turned-neuron-selected.png'
  kill \$pid"
echo "saved $out/net-setup-*.png"
