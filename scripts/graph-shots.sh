#!/usr/bin/env bash
# Pictures of the analysis windows of graphs/ (timing analysis, histogram with fitted
# curves, burst analysis) to look at, drawn offscreen as the tests draw them:
#   graph-shots.sh [OUT_FOLDER]     (default: shots/ in the worktree)
# Builds the test tree's picture program first (scripts/build.sh test made the tree).
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-shots}")
cmake --build build-test --target shots_graphs -j "${JOBS:-3}"
QT_QPA_PLATFORM=offscreen build-test/tests/shots_graphs "$out"
