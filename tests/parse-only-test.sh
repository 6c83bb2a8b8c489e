#!/usr/bin/env bash
# The header check's launcher: a header that misses an include fails also when its Qt headers
# come precompiled, and a sound header passes. Arguments: the parser, then the compile options
# (definitions and include folders) of a Qt widgets unit.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
parser=$1
shift
options=("$@")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# check NAME EXPECTED BODY: the header h.h with BODY must pass (0) or fail (1).
check() {
  local name=$1 expected=$2 body=$3 status=0
  printf '#pragma once\n%b\n' "$body" >"$work/h.h"
  echo '#include "h.h"' >"$work/unit.cpp"
  bash "$here/parse-only.sh" "$parser" "$work/pch" "$work" c++ "${options[@]}" -std=c++20 \
    -fPIC -o "$work/unit.o" -c "$work/unit.cpp" >"$work/log" 2>&1 || status=1
  if ((status != expected)); then
    echo "FAIL $name: status $status, expected $expected"
    cat "$work/log"
    failures=$((failures + 1))
  fi
}

widget='#include <QPoint>\n#include <QRect>\n#include <QSize>\n#include <QString>\n#include <QWidget>'
timers='#include <QBasicTimer>\n#include <QImage>\n#include <QObject>\n#include <QPointer>\n#include <QRegion>'
uses_widget='inline int Width(const QWidget& w) { return w.width(); }'
uses_dialog='inline void Accept(QDialog& d) { d.accept(); }'

check "widget header" 0 "$widget\n$uses_widget"
check "dialog used, not included" 1 "$widget\n$uses_dialog"
check "dialog used beside more Qt headers" 1 "$widget\n$timers\n#include <QLineEdit>\n$uses_dialog"
check "line edit used, not included" 1 "$widget\n$timers\ninline void Clear(QLineEdit& e) { e.clear(); }"
check "dialog included" 0 "$widget\n$timers\n#include <QDialog>\n$uses_dialog"
printf '#pragma once\n%b\n' "$widget" >"$work/base.h"
check "Qt headers through a project header" 0 "#include \"base.h\"\n$uses_widget"
printf '#pragma once\nstruct Other {\n  int n;\n};\n' >"$work/other.h"
check "project type used, not included" 1 "#include \"base.h\"\ninline int N(const Other& o) { return o.n; }"
check "project type included" 0 "#include \"base.h\"\n#include \"other.h\"\ninline int N(const Other& o) { return o.n; }"

if ! compgen -G "$work/pch/*.pch" >/dev/null; then
  echo "FAIL no precompiled header was made"
  failures=$((failures + 1))
fi
exit $((failures > 0))
