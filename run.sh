#!/usr/bin/env bash
# Installs what is missing, builds, and runs the assistant on a copy of the
# demo wizard-initialisation file (or on the settings file given as argument).
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps
. scripts/ccache-env "$(pwd -P)"
# The dev preset builds the program, its libraries and the peers the demo
# starts, no test executables.
cmake --preset dev >/dev/null
cmake --build --preset dev -j "$(nproc 2>/dev/null || echo 2)"

program=build/dev/bin/ChromacoreAssistant
if [ ! -x "$program" ]; then
  echo "run.sh: built the libraries; the desktop program ChromacoreAssistant is not built yet, so nothing runs."
  echo "run.sh: ./test.sh runs the test suite."
  exit 0
fi

if [ $# -gt 0 ]; then
  exec "$program" "$@"
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "run.sh: no display found; running offscreen (QT_QPA_PLATFORM=offscreen): dialogs are not visible and alerts are printed here."
  export QT_QPA_PLATFORM=offscreen
fi

# The program writes its settings file back; it works on a copy so that the
# demo file in the repository stays as it is.
mkdir -p build/dev/demo
settings=build/dev/demo/ChromacoreAssistant.ini
cp demo/ChromacoreAssistant.ini "$settings"
echo "run.sh: starting $program $settings"
status=0
"$program" "$settings" || status=$?
echo "run.sh: ChromacoreAssistant ended with exit code $status (0 done, 255 failed, cancelled or wizard not available)."
echo "run.sh: settings file written back: $settings"
echo "run.sh: log: build/dev/demo/logs/Chromaplan.log"
exit 0
