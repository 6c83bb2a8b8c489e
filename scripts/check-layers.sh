#!/usr/bin/env bash
# Refuses an include of a folder above the including one. The layers, from the bottom:
#   platform, tooltip and grid, controls, modelbase, views, scope, membrane, graphs,
#   models/* and resources, app.
# A model includes no other model, except the network's own layers in their order
# (core, dialogs, editor, results: the editor opens the dialogs, which reach it through
# CNetworkEditorHost). The network's data (core) draws nothing: it includes nothing from
# views/, whose painters the editor holds. Tests follow the layer of their folder.
# One pass over every include line, so that it costs well under a second.
set -euo pipefail
root=${1:-$(dirname "$0")/..}
cd "$root"

dirs=()
for d in platform tooltip grid controls modelbase views scope membrane graphs models resources app tests; do
  [ -d "$d" ] && dirs+=("$d")
done

grep -rHoE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]+"[^"]+"' "${dirs[@]}" |
  LC_ALL=C sort |
  awk '
    function level(p) {
      if (p ~ /^platform\//) return 0
      if (p ~ /^(tooltip|grid)\//) return 1
      if (p ~ /^controls\//) return 2
      if (p ~ /^modelbase\//) return 3
      if (p ~ /^views\//) return 4
      if (p ~ /^scope\//) return 5
      if (p ~ /^membrane\//) return 6
      if (p ~ /^graphs\//) return 7
      if (p ~ /^(models|resources)\//) return 8
      if (p ~ /^app\//) return 9
      return -1
    }
    # The network model is layered within; other models sit side by side.
    function rank(p) {
      if (p ~ /^models\/network\/core\//) return 0
      if (p ~ /^models\/network\/dialogs\//) return 1
      if (p ~ /^models\/network\/editor\//) return 2
      if (p ~ /^models\/network\/results\//) return 3
      return -1
    }
    function modeldir(p,   parts) {
      if (p ~ /^models\/network\//) return "models/network"
      split(p, parts, "/")
      return parts[1] "/" parts[2]
    }
    {
      colon = index($0, ":")
      file = substr($0, 1, colon - 1)
      inc = substr($0, colon + 1)
      sub(/^[^"]*"/, "", inc)
      sub(/".*$/, "", inc)
      own = file
      sub(/^tests\//, "", own)
      mine = level(own)
      theirs = level(inc)
      if (mine < 0 || theirs < 0) next
      bad = ""
      if (theirs > mine)
        bad = "a folder above"
      else if (own ~ /^models\// && inc ~ /^models\//) {
        if (modeldir(own) != modeldir(inc))
          bad = "another model"
        else if (rank(own) >= 0 && rank(inc) > rank(own))
          bad = "a network layer above"
      }
      else if (rank(own) == 0 && inc ~ /^views\//)
        bad = "the views (the network data draws nothing: paint it from the editor)"
      if (bad != "") {
        printf "%s includes %s: %s (go through the services interface or a message)\n", file, inc, bad > "/dev/stderr"
        failed = 1
      }
    }
    END { exit failed }
  '
