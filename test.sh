#!/usr/bin/env bash
# Installs what is missing, builds with the CI preset (sanitizers on) and
# runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps
jobs=$(nproc 2>/dev/null || echo 2)
cmake --preset ci
cmake --build --preset ci -j "$jobs"
ctest --preset ci -j "$jobs" "$@"
