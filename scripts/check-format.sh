#!/usr/bin/env bash
# Fails when a C++ file differs from the layout .clang-format gives it; lists those files.
# To lay them out: git ls-files '*.cpp' '*.h' | xargs clang-format -i
set -euo pipefail
cd "$(dirname "$0")/.."
bad=$(git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run 2>&1 | grep -oE '^[^:]+\.(cpp|h)(:)' | sort -u | tr -d ':' || true)
if [ -n "$bad" ]; then
  echo "These files are not laid out as .clang-format says:" >&2
  echo "$bad" >&2
  echo "Run: git ls-files '*.cpp' '*.h' | xargs clang-format -i" >&2
  exit 1
fi
