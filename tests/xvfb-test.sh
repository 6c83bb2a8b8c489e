#!/usr/bin/env bash
# Runs a test program (and its listing of tests) on an X server of its own, for the tests
# that need OpenGL. The server ends with its last client (-terminate) as well, so a test
# killed on a timeout leaves none.
set -euo pipefail
source "$(dirname "$0")/../scripts/xvfb-lib.sh"
xvfb_start 1280x1024 -terminate
"$@"
