#!/usr/bin/env bash
# A small network circuit built with the real mouse under Xvfb at 1366 x 768 (two neurons
# added from the Neuron menu), then every way out of it tried: Exit, a model switch, New,
# Reset and Open (a file chosen). Each must ask "Save changes to Default?"; Escape cancels
# and the circuit must still be there; at last Exit answered No ends the program. Pictures
# to look at, in OUT_DIR (default shots/).
#   save-question-shots.sh [OUT_DIR]   (the program from AXONETTA_BUILD, default build)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/xvfb-lib.sh
pictures_in "${1:-shots}" save-question
# Settings of its own: a stored layout or recent files would move the windows and menus.
settings=$(mktemp -d)
export XDG_CONFIG_HOME="$settings" HOME="$settings"
menu() { xdotool mousemove "$1" 8 click 1; sleep 1.2; xdotool mousemove "$2" "$3" click 1; sleep 2; }
file_exit() { xdotool mousemove 20 8 click 1; sleep 1.2; xdotool key x; sleep 2; }
cancel() { xdotool key Escape; sleep 2; }

xvfb_start
program_start 10
xdotool key 5; sleep 6
# The Experimental Control pane closed: the setup view takes the left.
xdotool mousemove 260 59 click 1; sleep 1
for at in '160 210' '310 210'; do
  menu 312 326 29
  # shellcheck disable=SC2086
  xdotool mousemove $at click 1; sleep 1.5
done
shot 01-built
file_exit; shot 02-exit-asks; cancel; shot 03-exit-cancelled
menu 62 78 29; shot 04-switch-asks; cancel; shot 05-switch-cancelled
menu 20 46 29; shot 06-new-asks; cancel
menu 20 50 233; shot 07-reset-asks; cancel
menu 20 55 51; shot 08-open-dialog
xdotool key ctrl+a; xdotool type --delay 40 "$PWD/tests/runner/hh-default.kvtm"; xdotool key Return; sleep 2
shot 09-open-asks; cancel; shot 10-open-cancelled
file_exit; shot 11-exit-asks-again
xdotool key alt+n; sleep 2
if kill -0 "$program_pid" 2>/dev/null; then echo "the program is still running after No"; else program_pid=; echo "the program ended after No"; fi
rm -rf "$settings"
echo "saved $out/save-question-*.png"
