#!/usr/bin/env bash
# The network results view with its trace windows and its tools (phase plot, timing, average,
# critical period, settling) driven with real mouse clicks and keys on an X server of 1366 x 768, and their pictures:
#   network-results-shots.sh [OUT_FOLDER]     (default: shots/ in the worktree)
exec "$(dirname "$0")/xvfb-shots.sh" shots_network_results "$@"
