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

# The simulated proof server the assistant connects to at start-up: on a
# free loopback port, with a login made for this run only.
proofsim=build/dev/bin/proofsimd
proofsim_pid=
stop_proof_server() {
  if [ -n "$proofsim_pid" ]; then
    kill "$proofsim_pid" 2>/dev/null || true
    wait "$proofsim_pid" 2>/dev/null || true
  fi
}
trap stop_proof_server EXIT
PROOFSIM_LOGIN_USER=demo
PROOFSIM_LOGIN_DIGEST=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
export KRN_LOGIN_USER=$PROOFSIM_LOGIN_USER KRN_LOGIN_DIGEST=$PROOFSIM_LOGIN_DIGEST
mkdir -p build/dev/demo/proofserver
proofsim_out=build/dev/demo/proofserver.out
# One print world for the proof server and the program's simulated
# instrument: what the proofer prints is what the instrument measures. The
# demo proofer prints through its profile of the demo colour settings and
# has drifted from it.
export ZQ_PRINT_WORLD="$PWD/build/dev/demo/print-world"
mkdir -p "$ZQ_PRINT_WORLD"
PROOFSIM_LOGIN_USER=$PROOFSIM_LOGIN_USER PROOFSIM_LOGIN_DIGEST=$PROOFSIM_LOGIN_DIGEST \
  "$proofsim" --root build/dev/demo/proofserver --port 0 --no-persist \
  --seed Peers/ProofServer/data/demo-store.tsv --tone-drift 0.3 \
  --device "Sim Proofer 24=$PWD/build/dev/demo/cms/profiles/Proof Paper.icc,1.0" >"$proofsim_out" 2>&1 &
proofsim_pid=$!
proof_server=
for _ in $(seq 1 100); do
  proof_server=$(sed -n 's/^proofsimd: serving \([^ ]*\) from .*/\1/p' "$proofsim_out")
  [ -n "$proof_server" ] && break
  kill -0 "$proofsim_pid" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$proof_server" ]; then
  echo "run.sh: the simulated proof server did not start:"
  cat "$proofsim_out"
  exit 1
fi
echo "run.sh: simulated proof server at $proof_server"

# --main-window: the demo settings, but a main window on the colour library
# instead of the wizard.
program_options=()
if [ "${1:-}" = "--main-window" ]; then
  program_options=(--main-window)
  shift
fi

if [ $# -gt 0 ]; then
  status=0
  "$program" "$@" || status=$?
  exit $status
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "run.sh: no display found; running offscreen (QT_QPA_PLATFORM=offscreen): dialogs are not visible and alerts are printed here."
  export QT_QPA_PLATFORM=offscreen
fi

# The program writes its settings file back; it works on a copy so that the
# demo file in the repository stays as it is.
mkdir -p build/dev/demo
settings=build/dev/demo/ChromacoreAssistant.ini
sed "s/^ProofServer=.*/ProofServer=$proof_server/" demo/ChromacoreAssistant.ini >"$settings"
echo "run.sh: starting $program $settings"
status=0
"$program" "$settings" "${program_options[@]}" || status=$?
echo "run.sh: ChromacoreAssistant ended with exit code $status (0 done, 255 failed, cancelled or wizard not available)."
echo "run.sh: settings file written back: $settings"
echo "run.sh: log: build/dev/demo/logs/Chromaplan.log"
exit 0
