#!/usr/bin/env bash
# Installs what is missing, builds, and runs the assistant on the demo
# wizard-initialisation file (or on the settings file given as argument).
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps
cmake --preset dev >/dev/null
cmake --build --preset dev -j "$(nproc 2>/dev/null || echo 2)"

program=build/dev/bin/ChromacoreAssistant
if [ ! -x "$program" ]; then
  echo "run.sh: built the libraries and their tests; the desktop program ChromacoreAssistant is not built yet, so nothing runs."
  echo "run.sh: ./test.sh runs the test suite."
  exit 0
fi

if [ $# -gt 0 ]; then
  exec "$program" "$@"
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "run.sh: no display found; running offscreen (QT_QPA_PLATFORM=offscreen)."
  export QT_QPA_PLATFORM=offscreen
fi
exec "$program" demo/ChromacoreAssistant.ini
