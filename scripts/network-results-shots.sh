#!/usr/bin/env bash
# The network results view and its trace windows driven with real mouse clicks and keys on an X server
# of 1366 x 768 (a laptop's screen), with their pictures and each display mode's text export:
#   network-results-shots.sh [OUT_FOLDER]     (default: shots/ in the worktree)
# Builds the program in the test tree first (scripts/build.sh test made the tree).
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-shots}")
mkdir -p "$out"
cmake --build build-test --target shots_network_results -j "${JOBS:-3}"
dir=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1366x768x24 -nolisten tcp 3>"$dir/display" 2>"$dir/log" &
server=$!
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; rm -rf "$dir"' EXIT
for _ in $(seq 200); do
  [ -s "$dir/display" ] && break
  sleep 0.05
done
export DISPLAY=":$(head -n1 "$dir/display")"
# The X libraries keep some memory to the end; this program is no leak test.
ASAN_OPTIONS=detect_leaks=0 AXONETTA_SHOTS=$out build-test/tests/shots_network_results
echo "pictures in $out"
