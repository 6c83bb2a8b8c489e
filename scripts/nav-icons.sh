#!/usr/bin/env bash
# Draws the pictures of the results pane's navigation-and-gain toolbar into resources/icons
# (each at 32 × 32 for double density and scaled to 16 × 16). Run it again after changing a
# picture; the PNG files are kept in the repository. Needs ImageMagick's convert.
set -euo pipefail
cd "$(dirname "$0")/../resources/icons"
ink='#1f3a8a'
hi='#f2b01e'

# name, then ImageMagick draw primitives on a 32 × 32 canvas
draw() {
    local name=$1
    shift
    convert -size 32x32 xc:none -fill "$ink" -stroke "$ink" -strokewidth 1 "$@" "$name@2x.png"
    convert "$name@2x.png" -filter Triangle -resize 16x16 "$name.png"
}

draw nav-start -draw 'rectangle 5,6 8,26' -draw 'polygon 10,16 25,6 25,26'
draw nav-page-earlier -draw 'polygon 3,16 15,6 15,26' -draw 'polygon 15,16 27,6 27,26'
draw nav-part-earlier -draw 'polygon 9,16 22,8 22,24'
draw nav-part-later -draw 'polygon 23,16 10,8 10,24'
draw nav-page-later -draw 'polygon 29,16 17,6 17,26' -draw 'polygon 17,16 5,6 5,26'
draw nav-end -draw 'rectangle 24,6 27,26' -draw 'polygon 22,16 7,6 7,26'
draw nav-show-all -draw 'rectangle 2,6 4,26' -draw 'rectangle 27,6 29,26' \
    -draw 'rectangle 8,15 23,17' -draw 'polygon 6,16 12,10 12,22' -draw 'polygon 25,16 19,10 19,22'
draw nav-magnify -fill none -strokewidth 3 -draw 'circle 13,13 13,5' -strokewidth 5 -draw 'line 19,19 28,28'
draw nav-compress -draw 'rectangle 15,4 16,28' -draw 'polygon 13,16 3,8 3,24' -draw 'polygon 18,16 28,8 28,24'
draw nav-expand -draw 'rectangle 15,4 16,28' -draw 'polygon 2,16 12,8 12,24' -draw 'polygon 29,16 19,8 19,24'
draw nav-viewport -fill none -strokewidth 3 -draw 'circle 16,16 16,4' -strokewidth 2 \
    -draw 'line 16,16 16,8' -draw 'line 16,16 22,19'
draw gain-up -draw 'rectangle 4,15 27,16' -draw 'polygon 16,2 8,11 24,11' -draw 'polygon 16,29 8,20 24,20'
draw gain-down -draw 'rectangle 4,15 27,16' -draw 'polygon 16,12 8,3 24,3' -draw 'polygon 16,19 8,28 24,28'
draw shift-up -draw 'polygon 16,3 5,15 27,15' -draw 'rectangle 12,15 19,28'
draw shift-down -draw 'polygon 16,28 5,16 27,16' -draw 'rectangle 12,3 19,16'
draw autoscale -draw 'rectangle 3,3 5,28' -draw 'rectangle 3,3 9,5' -draw 'rectangle 3,26 9,28' \
    -fill none -strokewidth 2 -draw 'path "M 11 22 C 15 4, 19 4, 22 16 S 27 26, 29 10"'
draw zoom-box -fill none -strokewidth 2 -draw 'stroke-dasharray 3 2 rectangle 9,3 22,28' \
    -fill "$ink" -strokewidth 1 -draw 'polygon 15,6 12,11 19,11' -draw 'polygon 15,25 12,20 19,20'
draw axes-select -fill "$hi" -stroke "$hi" -draw 'rectangle 4,2 27,29' -fill "$ink" -stroke "$ink" \
    -draw 'rectangle 19,4 21,27' -draw 'rectangle 12,6 19,7' -draw 'rectangle 14,11 19,12' \
    -draw 'rectangle 12,16 19,17' -draw 'rectangle 14,21 19,22' -draw 'rectangle 12,26 19,27'
draw axes-deselect -fill none -draw 'rectangle 4,2 27,29' -fill "$ink" \
    -draw 'rectangle 19,4 21,27' -draw 'rectangle 12,6 19,7' -draw 'rectangle 14,11 19,12' \
    -draw 'rectangle 12,16 19,17' -draw 'rectangle 14,21 19,22' -draw 'rectangle 12,26 19,27'
