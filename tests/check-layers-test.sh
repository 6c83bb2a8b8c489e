#!/usr/bin/env bash
# The layer check on small trees of one include each: which includes it lets through and
# which it refuses.
set -uo pipefail
check=$1
failures=0

# from-file included-header expected(ok|refused)
cases=(
  "models/network/editor/Setup.cpp models/network/dialogs/Host.h ok"
  "models/network/dialogs/Dialog.cpp models/network/editor/Setup.h refused"
  "models/network/core/Data.cpp models/network/dialogs/Host.h refused"
  "models/network/core/Neuron.h views/ViewItem.h refused"
  "models/network/core/Data.cpp modelbase/AddIn.h ok"
  "models/network/editor/Painters.cpp views/ViewItem.h ok"
  "models/network/results/Results.cpp models/network/editor/Setup.h ok"
  "models/network/results/Results.cpp models/network/dialogs/Host.h ok"
  "models/network/editor/Setup.cpp models/network/results/Results.h refused"
  "models/wilcow/Setup.cpp models/network/core/Data.h refused"
  "models/wilcow/Setup.cpp views/ViewItem.h ok"
  "views/ViewItem.cpp scope/Trace.h refused"
  "scope/Trace.cpp views/ViewItem.h ok"
  "tests/views/ItemTest.cpp models/wilcow/Setup.h refused"
)

for c in "${cases[@]}"; do
  read -r from inc expected <<<"$c"
  tree=$(mktemp -d)
  mkdir -p "$tree/$(dirname "$from")" "$tree/$(dirname "$inc")"
  printf '#include "%s"\n' "$inc" >"$tree/$from"
  touch "$tree/$inc"
  if bash "$check" "$tree" 2>/dev/null; then got=ok; else got=refused; fi
  if [ "$got" != "$expected" ]; then
    echo "FAIL: $from including $inc: expected $expected, got $got"
    failures=$((failures + 1))
  fi
  rm -rf "$tree"
done
exit $((failures > 0))
