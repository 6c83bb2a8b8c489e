#!/usr/bin/env bash
# Installs what is missing, builds and starts Axonetta. Arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh run
exec build/axonetta "$@"
