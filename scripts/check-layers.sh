#!/usr/bin/env bash
# Refuses an include of a folder above the including one. The layers, from the bottom:
#   platform, tooltip and grid, controls, app/base, scope, membrane, graphs,
#   models/* and resources, app.
# A model includes no other model, except the network's own layers in their order
# (core, editor, dialogs, results). Tests follow the layer of their folder.
set -euo pipefail
root=${1:-$(dirname "$0")/..}
cd "$root"

level() {
  case "$1" in
    platform/*) echo 0 ;;
    tooltip/* | grid/*) echo 1 ;;
    controls/*) echo 2 ;;
    app/base/*) echo 3 ;;
    scope/*) echo 4 ;;
    membrane/*) echo 5 ;;
    graphs/*) echo 6 ;;
    models/* | resources/*) echo 7 ;;
    app/*) echo 8 ;;
    *) echo - ;;
  esac
}

# The network model's own order; other models sit side by side.
model_rank() {
  case "$1" in
    models/network/core/*) echo 0 ;;
    models/network/editor/*) echo 1 ;;
    models/network/dialogs/*) echo 2 ;;
    models/network/results/*) echo 3 ;;
    *) echo - ;;
  esac
}

model_dir() {
  case "$1" in
    models/network/*) echo models/network ;;
    models/*) echo "$1" | cut -d/ -f1-2 ;;
  esac
}

fail=0
while IFS= read -r file; do
  own=${file#tests/}
  [[ $own == base/* ]] && own=app/$own
  mine=$(level "$own")
  [ "$mine" = - ] && continue
  while IFS= read -r inc; do
    theirs=$(level "$inc")
    [ "$theirs" = - ] && continue
    bad=""
    if [ "$theirs" -gt "$mine" ]; then
      bad="a folder above"
    elif [ "$mine" = 7 ] && [ "$theirs" = 7 ] && [[ $own == models/* ]] && [[ $inc == models/* ]]; then
      if [ "$(model_dir "$own")" != "$(model_dir "$inc")" ]; then
        bad="another model"
      elif [ "$(model_rank "$own")" != - ] && [ "$(model_rank "$inc")" -gt "$(model_rank "$own")" ]; then
        bad="a network layer above"
      fi
    fi
    if [ -n "$bad" ]; then
      echo "$file includes $inc: $bad (go through the services interface or a message)" >&2
      fail=1
    fi
  done < <(grep -hoE '^[[:space:]]*#[[:space:]]*include[[:space:]]+"[^"]+"' "$file" | sed 's/.*"\(.*\)"/\1/')
done < <(find platform tooltip grid controls app scope membrane graphs models resources tests \
           \( -name '*.h' -o -name '*.cpp' \) 2>/dev/null | sort)
exit $fail
