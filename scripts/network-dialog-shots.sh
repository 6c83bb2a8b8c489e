#!/usr/bin/env bash
# The network's synapse-type, drug, tonic-input and randomisation windows driven with real
# mouse clicks and keys on an X server of 1366 x 768 (a laptop's screen), and their pictures
# (the synapse types with their graphs shown):
#   network-dialog-shots.sh [OUT_FOLDER]     (default: shots/ in the worktree)
exec "$(dirname "$0")/xvfb-shots.sh" shots_network_dialogs "$@"
