#!/usr/bin/env bash
# Builds a picture program of the test tree and runs it on an X server of 1366 x 768 (a
# laptop's screen), where it drives its windows with real mouse clicks and keys:
#   xvfb-shots.sh PROGRAM [OUT_FOLDER]     (default: shots/ in the worktree)
# scripts/build.sh test made the tree.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/xvfb-lib.sh
program=$1
out=$(realpath -m "${2:-shots}")
mkdir -p "$out"
cmake --build build-test --target "$program" -j "${JOBS:-3}"
xvfb_start
# The X libraries keep some memory to the end; these programs are no leak tests.
ASAN_OPTIONS=detect_leaks=0 AXONETTA_SHOTS=$out "build-test/tests/$program"
echo "pictures in $out"
