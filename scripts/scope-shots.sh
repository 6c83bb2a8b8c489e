#!/usr/bin/env bash
# The scope's axes and the setup forms with the real mouse and keys, under Xvfb at 1366 x
# 768: the Hodgkin-Huxley form as it opens, a run, the voltage axis selected by a click on
# its caption and its gain raised from the Results toolbar (the other axes stay), the axis
# deselected by a second click, and the save dialog of the results' picture; the passive
# conduction form as it opens.
# Pictures to look at, in OUT_DIR (default shots/).
#   scope-shots.sh [OUT_DIR]   (the program from AXONETTA_BUILD, default build)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/xvfb-lib.sh
pictures_in "${1:-shots}" scope
click() { xdotool mousemove "$1" "$2" click 1; sleep 0.8; }

xvfb_start
program_start 5
xdotool key 1; sleep 4
shot 1-hh-setup
# Start in the Results pane: one sweep.
click 811 114; sleep 3
shot 2-hh-run
# A click on the caption "Vm (mV)" selects that axis: its bracket thickens.
click 803 222
shot 3-axis-selected
# "Increase gain of selected axes", twice: only the selected axis narrows.
click 1073 84; click 1073 84
shot 4-gain-of-the-selected-axis
# A second click on the caption deselects it.
click 803 222
shot 5-axis-deselected
# The Copy button's menu, "Save image": the dialog says it saves the results.
click 1234 114; sleep 0.5
shot 6-copy-menu
xdotool key Down Down; sleep 0.3; xdotool key Return; sleep 1.5
shot 7-save-image-dialog
xdotool key Escape; sleep 0.5
program_stop
program_start 5
xdotool key 4; sleep 4
shot 8-cable-setup
program_stop
echo "saved $out/scope-*.png"
