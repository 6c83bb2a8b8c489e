#!/usr/bin/env bash
# The scope's axes and the setup forms with the real mouse and keys, under Xvfb at 1366 x
# 768: the Hodgkin-Huxley form as it opens, a run, the voltage axis selected by a click on
# its caption and its gain raised from the Results toolbar (the other axes stay), the axis
# deselected by a second click, and the save dialog of the results' picture; a puzzle that
# hides the Na conductance, the hidden-traces notice over the main window and the trace
# dialog after a run (the hidden trace not ticked, the reason for the grey boxes in view);
# the passive conduction form as it opens; two Wilson-Cowan units added on unit 1 (they go
# to free grid nodes, the layout grows); -1 typed into the advanced HH "Pulse 1" duration.
# Pictures to look at, in OUT_DIR (default shots/).
#   scope-shots.sh [OUT_DIR]   (the program from AXONETTA_BUILD, default build)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/xvfb-lib.sh
# Settings of its own, so that no stored window layout moves the clicks.
XDG_CONFIG_HOME=$(mktemp -d)
export XDG_CONFIG_HOME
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
# Options > Set puzzle, "No" to the password notice, "Na cond" unticked, OK; a run, then
# "Traces": the notice, then the dialog.
click 396 8; click 427 51; sleep 0.5; click 816 336; sleep 0.5
click 643 347; click 798 539; sleep 0.5
click 811 114; sleep 3
click 1057 114; sleep 1
shot 6-hidden-traces-notice
click 793 375; sleep 1
shot 7-trace-dialog-with-results
xdotool key Escape; sleep 0.5
# The Copy button's menu, "Save image": the dialog says it saves the results.
click 1234 114; sleep 0.5
shot 8-copy-menu
xdotool key Down Down; sleep 0.3; xdotool key Return; sleep 1.5
shot 9-save-image-dialog
xdotool key Escape; sleep 0.5
program_stop
program_start 5
xdotool key 4; sleep 4
shot 10-cable-setup
program_stop
# Wilson-Cowan: Units > Add E+I, then a click on unit 1, twice.
program_start 5
xdotool key 7; sleep 4
for _ in 1 2; do click 190 8; click 228 51; click 372 160; done
shot 11-wc-units-added-on-unit-1
program_stop
# Advanced HH: -1 typed into the "Pulse 1" duration and Tab.
program_start 5
xdotool key 6; sleep 4
xdotool mousemove 515 153 click --repeat 3 1; sleep 0.3
xdotool key ctrl+a; xdotool type -- "-1"; xdotool key Tab; sleep 1.5
shot 12-advhh-pulse-duration-refused
program_stop
echo "saved $out/scope-*.png"
