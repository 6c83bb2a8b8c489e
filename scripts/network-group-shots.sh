#!/usr/bin/env bash
# The network setup view's group, compartment-link and neuromodulator-output commands with
# their dialogs, driven with real mouse clicks and keys on an X server of 1366 x 768, and
# their pictures:
#   network-group-shots.sh [OUT_FOLDER]     (default: shots/ in the worktree)
exec "$(dirname "$0")/xvfb-shots.sh" shots_network_groups "$@"
