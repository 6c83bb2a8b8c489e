#!/usr/bin/env bash
# The network setup view's group pane (opened, a group clicked, docked, floated again by
# "Reset Window Layout", closed by its caption button) and its "Configure View", "Puzzle"
# and "Show/Hide Synapse Types" windows driven with real mouse clicks and keys on an X
# server of 1366 x 768, and their pictures:
#   network-groupview-shots.sh [OUT_FOLDER]     (default: shots/ in the worktree)
exec "$(dirname "$0")/xvfb-shots.sh" shots_network_editor "$@"
