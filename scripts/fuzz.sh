#!/usr/bin/env bash
# Builds the fuzz targets of tests/fuzz with clang's libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer in build-fuzz/, and runs them:
#   fuzz.sh TARGET SECONDS [libFuzzer options]   one target for that long
#   fuzz.sh all SECONDS [libFuzzer options]      every target that long, JOBS at a time
#   fuzz.sh list                                 the targets
# Seeds come from tests/fuzz/corpus/TARGET/; the inputs the fuzzer finds interesting
# collect in build-fuzz/corpus/TARGET/, a failing input in build-fuzz/findings/TARGET/.
# With all, each target's output goes to build-fuzz/logs/TARGET.log and one line a target
# says how many inputs it ran.
# Every input that ever failed becomes an ordinary test in tests/<folder>/.
# Needs clang and its libFuzzer (Debian: apt-get install clang); installed when missing.
# JOBS sets the number of parallel compile jobs and of targets fuzzed at once (default: all
# processors).
set -euo pipefail
cd "$(dirname "$0")/.."
usage="usage: fuzz.sh TARGET|all|list [SECONDS] [libFuzzer options]"
what=${1:?$usage}
seconds=${2:-60}
shift $(($# < 2 ? $# : 2))
all=$(sed -n 's/^axonetta_fuzz(\([a-z0-9_]*\).*/\1/p' tests/fuzz/CMakeLists.txt)
if [ "$what" = list ]; then
  echo "$all"
  exit 0
fi
if [ "$what" = all ]; then
  targets=$all
elif grep -qx "$what" <<<"$all"; then
  targets=$what
else
  echo "no fuzz target '$what'; one of: $(echo $all)" >&2
  exit 2
fi

if ! command -v clang++ >/dev/null; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo=sudo
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends clang
fi

# Sixteen files compiled together, as in the test build: a cold build takes a quarter of the time.
cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
      -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" -DAXONETTA_SANITIZE=ON -DAXONETTA_FUZZ=ON -DAXONETTA_TESTS=OFF \
      -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=16
jobs=${JOBS:-$(nproc)}
cmake --build build-fuzz -j "$jobs" --target $(sed 's/^/fuzz_/' <<<"$targets")

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

# fuzz TARGET [libFuzzer options]: one target for the given time.
fuzz() {
  local t=$1
  shift
  mkdir -p "build-fuzz/corpus/$t" "build-fuzz/findings/$t"
  local seeds=()
  [ -d "tests/fuzz/corpus/$t" ] && seeds=("tests/fuzz/corpus/$t") # a target may have no seeds yet
  "build-fuzz/tests/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 \
    -artifact_prefix="build-fuzz/findings/$t/" -print_final_stats=1 "$@" \
    "build-fuzz/corpus/$t" "${seeds[@]}"
}

# The line that ends a target's run, from its log.
summary() {
  local t=$1 status=$2 runs
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "build-fuzz/logs/$t.log" | tail -1)
  printf '%-24s %12s inputs  %s\n' "fuzz_$t" "${runs:-?}" "$( ((status == 0)) && echo ok || echo FAILED)"
}

failed=()
if [ "$what" != all ]; then
  echo "== fuzz_$what for $seconds s"
  fuzz "$what" "$@" || failed+=("$what")
else
  echo "== every target for $seconds s, $jobs at a time; logs in build-fuzz/logs/"
  mkdir -p build-fuzz/logs
  declare -A running=() # process id -> target
  finish_one() {
    local pid status=0
    wait -n -p pid "${!running[@]}" || status=$?
    summary "${running[$pid]}" "$status"
    ((status == 0)) || failed+=("${running[$pid]}")
    unset "running[$pid]"
  }
  for t in $targets; do
    while ((${#running[@]} >= jobs)); do finish_one; done
    fuzz "$t" "$@" >"build-fuzz/logs/$t.log" 2>&1 &
    running[$!]=$t
  done
  while ((${#running[@]})); do finish_one; done
fi
if ((${#failed[@]})); then
  echo "failing inputs in build-fuzz/findings/ for: ${failed[*]}" >&2
  exit 1
fi
