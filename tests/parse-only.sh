#!/usr/bin/env bash
# Compiler launcher of the header and source checks: the unit is parsed by the compiler given as
# the first argument (clang, a second compiler's view of every file), no code is generated, and
# an empty object file is left for the build to track. The build's own compile command follows.
#
# Arguments: the parser, a folder for precompiled headers, the source root, then the build's
# compiler and its arguments.
#
# Most of a header's parse is the Qt headers it includes. Those are read from a precompiled
# header: the dearest of the Qt sets in header-pch.txt that the header includes in full,
# following its own includes. The precompiled header holds nothing the header does not include
# itself, so no missing include is hidden. A failed parse is repeated without it, and that
# parse's messages and status are the result.
set -euo pipefail
parser=$1
pch_dir=$2
root=$3
shift 4 # the three above and the build's own compiler
sets_file=$(dirname "${BASH_SOURCE[0]}")/header-pch.txt

flags=() # the options of the parse, without its input, output and dependency file
dep_flags=()
out=""
src=""
while (($#)); do
  case "$1" in
    -o) out=$2; shift 2 ;;
    -c) src=$2; shift 2 ;;
    -MD | -MMD) dep_flags+=("$1"); shift ;;
    -MT | -MF | -MQ) dep_flags+=("$1" "$2"); shift 2 ;;
    *) flags+=("$1"); shift ;;
  esac
done

# The Qt headers a project header includes, following the project's own includes (relative to
# the including file's folder, else to the root; a unity batch names its sources in full).
qt_includes_of() {
  awk -v root="$root" -v start="$1" '
    function exists(path,  line) {
      if ((getline line < path) < 0) return 0
      close(path)
      return 1
    }
    BEGIN {
      queue[n = 1] = start
      while (n > 0) {
        file = queue[n--]
        if (file in seen) continue
        seen[file] = 1
        dir = file
        sub(/\/[^\/]*$/, "", dir)
        while ((getline line < file) > 0) {
          if (line !~ /^[ \t]*#[ \t]*include[ \t]*[<"]/) continue
          sub(/^[ \t]*#[ \t]*include[ \t]*/, "", line)
          kind = substr(line, 1, 1)
          name = substr(line, 2)
          sub(/[>"].*$/, "", name)
          if (kind == "\"") {
            if (name ~ /^\// && exists(name)) queue[++n] = name
            else if (exists(dir "/" name)) queue[++n] = dir "/" name
            else if (exists(root "/" name)) queue[++n] = root "/" name
          } else if (name ~ /^Q/) {
            qt[name] = 1
          }
        }
        close(file)
      }
      for (name in qt) print name
    }'
}

# The last set of the list (the dearest) that the unit includes in full, or nothing.
best_set() {
  local -A included=()
  local name line best="" ok
  while read -r name; do included[$name]=1; done < <(qt_includes_of "$1")
  while read -r line; do
    [[ -z $line || $line == \#* ]] && continue
    ok=1
    for name in $line; do
      [[ -n ${included[$name]-} ]] || { ok=0; break; }
    done
    ((ok)) && best=$line
  done <"$sets_file"
  echo "$best"
}

# Path of the precompiled header of a set, made once (the first unit to need it makes it, under a
# lock); empty when it cannot be made.
precompiled() {
  local set=$1 key pch
  key=$(printf '%s\n' "${flags[@]}" "$set" | md5sum | cut -c1-16)
  pch=$pch_dir/$key.pch
  mkdir -p "$pch_dir"
  (
    flock 9
    if [[ ! -f $pch ]]; then
      printf '#include <%s>\n' $set >"$pch_dir/$key.h"
      "$parser" "${flags[@]}" -fpch-instantiate-templates -x c++-header "$pch_dir/$key.h" -o "$pch.tmp" >/dev/null 2>&1 &&
        mv "$pch.tmp" "$pch"
    fi
  ) 9>"$pch.lock"
  [[ -f $pch ]] && echo "$pch"
}

parse() { "$parser" "${flags[@]}" "${dep_flags[@]}" -fsyntax-only "$@" "$src"; }

pch=""
set=$(best_set "$src")
[[ -n $set ]] && pch=$(precompiled "$set")
if [[ -n $pch ]] && parse -include-pch "$pch" 2>/dev/null; then
  : >"$out"
  exit 0
fi
parse
# The header is sound but failed with the precompiled header: that one is stale (the Qt headers
# changed since it was made). It is made again on next use.
[[ -n $pch ]] && rm -f "$pch"
: >"$out"
