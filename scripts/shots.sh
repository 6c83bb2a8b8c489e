#!/usr/bin/env bash
# Every picture for looking at, drawn as the tests draw their windows: the controls and
# dialogs, the scope and its add-ins, the tooltips, the main window and its toolbars, the
# Hodgkin-Huxley setup, the measurement and analysis windows (offscreen), and the 3-D
# phase plane (on an X server of its own):
#   shots.sh [OUT_FOLDER]     (default: shots/ in the worktree; QT_SCALE_FACTOR=2 for 200 %)
# Builds the picture programs in the test tree first (scripts/build.sh test made the tree).
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-shots}")
mkdir -p "$out"
cmake --build build-test --target shots_widgets shots_gl shots_graphs -j "${JOBS:-3}"
export AXONETTA_SHOTS=$out
build-test/tests/shots_widgets
tests/xvfb-test.sh build-test/tests/shots_gl
QT_QPA_PLATFORM=offscreen build-test/tests/shots_graphs "$out"
echo "pictures in $out"
