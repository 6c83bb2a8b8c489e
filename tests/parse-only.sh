#!/usr/bin/env bash
# Compiler launcher of the header check: the unit is parsed by the compiler given as the first
# argument (clang, a second compiler's view of every header), no code is generated, and an
# empty object file is left for the build to track. The build's own compile command follows.
set -euo pipefail
parser=$1
shift 2 # the parser and the build's own compiler
args=()
out=""
while (($#)); do
  case "$1" in
    -o) out=$2; shift 2 ;;
    -c) args+=(-fsyntax-only); shift ;;
    *) args+=("$1"); shift ;;
  esac
done
"$parser" "${args[@]}"
: >"$out"
