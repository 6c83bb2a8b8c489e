#!/usr/bin/env bash
# Runs a test program (and its listing of tests) on an X server of its own, for the tests
# that need OpenGL. Xvfb picks a free display itself (-displayfd), so that tests running
# side by side, and other programs using Xvfb on the machine, never race for a number;
# it ends with its last client (-terminate), so a test killed on a timeout leaves none.
set -euo pipefail
dir=$(mktemp -d)
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; rm -rf "$dir"' EXIT
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -terminate 3>"$dir/display" 2>"$dir/log" &
server=$!
for _ in $(seq 200); do
  [ -s "$dir/display" ] && break
  kill -0 "$server" 2>/dev/null || { cat "$dir/log" >&2; echo "Xvfb did not start" >&2; exit 1; }
  sleep 0.05
done
[ -s "$dir/display" ] || { echo "Xvfb gave no display" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$dir/display")"
"$@"
