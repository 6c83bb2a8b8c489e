#!/usr/bin/env bash
# Configures and builds one of the two build trees:
#   build.sh run    optimised program in build/
#   build.sh test   sanitised program, tests in build-test/, sixteen files compiled
#                   together, with line tables only for debug information (enough for the
#                   sanitisers' reports, and much less to write and link), the test code
#                   itself without optimisation (tests/CMakeLists.txt); the run build
#                   compiles each file alone, so a missing include still shows
# JOBS sets the number of parallel compile jobs (default: all processors).
set -euo pipefail
cd "$(dirname "$0")/.."
kind=${1:-run}
jobs=${JOBS:-$(nproc)}
if [ "$kind" = test ]; then
  cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug \
        -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1 -D_GLIBCXX_ASSERTIONS" \
        -DAXONETTA_SANITIZE=ON -DAXONETTA_TESTS=ON -DAXONETTA_WERROR=ON \
        -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=16
  cmake --build build-test -j "$jobs"
else
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DAXONETTA_TESTS=OFF
  cmake --build build -j "$jobs"
fi
