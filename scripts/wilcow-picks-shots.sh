#!/usr/bin/env bash
# The Wilson-Cowan setup view's picks with the real mouse and keys, under Xvfb at 1366 x
# 768: a unit placed by a click after Units > Add E+I, a connexion begun by a click and
# given up with Escape, a connexion added by two clicks (the window's OK button), a pick given
# up with the right button (no context menu opens), a unit duplicated at a click, and a
# unit deleted by a pick (after the layout was made larger by its handle), Annotation >
# Add given up with Escape (the click after it adds nothing) and then placed by a click.
# Pictures to look at, in OUT_DIR (default shots/).
#   wilcow-picks-shots.sh [OUT_DIR]   (the program from AXONETTA_BUILD, default build)
# The setup view's client area starts at (278, 50) on the screen.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/xvfb-lib.sh
pictures_in "${1:-shots}" wc-picks
click() { xdotool mousemove "$1" "$2" click 1; sleep 0.7; }
menu() { click "$1" 8; click "$2" "$3"; }

xvfb_start
program_start 4
xdotool key 7; sleep 3
shot 1-default
# The layout's handle dragged: room for more units.
drag 462 234 740 540
# Units > Add E+I, placed where the next click goes.
menu 190 228 51; click 560 330
shot 2-unit-added
# Connexions > Add: the first click on unit 1's E part, the rubber line, then Escape.
menu 255 256 53; click 372 160; xdotool mousemove 520 300; sleep 0.5
shot 3-rubber-line
xdotool key Escape; sleep 0.7
shot 4-given-up
# Again, to unit 2's I part: the connexion's window, and its OK.
menu 255 256 53; click 372 160; click 603 360; sleep 0.5
shot 5-connexion-window
click 738 361; sleep 0.5
shot 6-connected
# Units > Delete given up with the right button: no context menu, nothing deleted.
menu 190 219 117; xdotool mousemove 588 360 click 3; sleep 0.7
shot 7-right-cancelled
# Unit 1 selected by a click, duplicated where the next click goes.
click 387 160; menu 190 258 207; click 560 440
shot 8-duplicated
# Units > Delete, then a click on the copy.
menu 190 219 117; click 588 460
shot 9-deleted
# Annotation > Add, given up with Escape: the click after it opens no window.
menu 405 410 29; xdotool key Escape; sleep 0.5; click 420 480
shot 10-note-given-up
# Again: the click opens the note's window, its text typed, and its OK places it there.
menu 405 410 29; click 420 480; sleep 0.5
shot 11-note-window
xdotool type --delay 50 'E to E'; click 698 462
shot 12-note-placed
program_stop
echo "saved $out/wc-picks-*.png"
