#!/usr/bin/env bash
# Installs what is missing, builds, and runs the assistant on a copy of the
# demo wizard-initialisation file (or on a copy of the settings file given
# as argument), against the simulated proof server.
#
#   ./run.sh [--fresh] [--main-window] [settings file]
#
# --fresh        the whole demo world afresh: colour library, curves, hot
#                folder, proof server, print world and logs as a new build
#                makes them; the build and what lies outside build/dev/demo
#                (preferences, the shared application data) stay
# --main-window  a main window on the colour library instead of the wizard
set -euo pipefail

fresh=0
program_options=()
user_settings=
for argument in "$@"; do
  case "$argument" in
    --fresh) fresh=1 ;;
    --main-window) program_options+=(--main-window) ;;
    -*) echo "run.sh: unknown option $argument (known: --fresh, --main-window)"; exit 2 ;;
    *)
      if [ -n "$user_settings" ]; then
        echo "run.sh: one settings file only"
        exit 2
      fi
      user_settings=$argument ;;
  esac
done
# A settings file is named from where run.sh was called.
if [ -n "$user_settings" ]; then
  if [ ! -f "$user_settings" ]; then
    echo "run.sh: the settings file $user_settings does not exist"
    exit 2
  fi
  user_settings=$(realpath "$user_settings")
fi
cd "$(dirname "$0")"
top=$(pwd -P)

./scripts/install-deps
. scripts/ccache-env "$top"
# The dev preset builds the program, its libraries and the peers the demo
# starts, no test executables. CMAKE_BUILD_PARALLEL_LEVEL sets the number of
# build jobs; without it, one per processor.
export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc 2>/dev/null || echo 2)}"
cmake --preset dev >/dev/null
cmake --build --preset dev

program=build/dev/bin/ChromacoreAssistant
if [ ! -x "$program" ]; then
  echo "run.sh: built the libraries; the desktop program ChromacoreAssistant is not built yet, so nothing runs."
  echo "run.sh: ./test.sh runs the test suite."
  exit 0
fi

# What runs change stays in build/dev/demo between runs: the colour library
# (a refined strategy is the next run's start), the proof server's state and
# the print world. --fresh makes all of it again.
demo=$top/build/dev/demo
if [ "$fresh" = 1 ]; then
  echo "run.sh: --fresh: the demo world is made afresh (colour library, curves, hot folder, proof server, print world, logs); the build and what lies outside build/dev/demo (your preferences) stay"
  . scripts/demo-afresh
  make_demo_afresh "$demo" build/dev/bin/MakeDemoSettings
fi
. scripts/demo-shared-data
use_demo_shared_data "$demo"
# The simulated proof server the assistant connects to at start-up: on a
# free loopback port, with a login made for this run only. The demo's devices
# are put in only when it starts afresh.
server_root=$demo/proofserver
mkdir -p "$server_root"
seed_options=()
if [ ! -e "$server_root/store.tsv" ]; then
  seed_options=(--seed Peers/ProofServer/data/demo-store.tsv)
fi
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
proofsim_out=$demo/proofserver.out
# One print world for the proof server and the program's simulated
# instrument: what a proofer prints is what the instrument measures. Each
# demo proofer prints through its profile of the demo colour settings and
# has drifted from it (the list the end-to-end tests start the server with
# too). The world is kept beside the server's state.
export ZQ_PRINT_WORLD="$demo/print-world"
mkdir -p "$ZQ_PRINT_WORLD"
PROOFSIM_LOGIN_USER=$PROOFSIM_LOGIN_USER PROOFSIM_LOGIN_DIGEST=$PROOFSIM_LOGIN_DIGEST \
  "$proofsim" --root "$server_root" --port 0 "${seed_options[@]}" --world "$ZQ_PRINT_WORLD" \
  --devices Peers/ProofServer/data/demo-devices.txt --profiles "$demo/cms/profiles" >"$proofsim_out" 2>&1 &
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
# The program knows the server by one name in every run, which a hosts file
# of the connection library maps to this run's port: the device registry
# keeps the proofers' history under the server's name.
export COMPANEL_HOSTS=$demo/proofserver.hosts
proof_server_address=$proof_server
proof_server=$(build/dev/bin/MakeDemoSettings --proof-server-hosts "$COMPANEL_HOSTS" "$proof_server_address")
echo "run.sh: simulated proof server $proof_server at $proof_server_address (state in $server_root)"
# The demo's proofers were set up from the demo colour settings: the device
# ids the server keeps for them are in the folder's device registry, on this
# server's station.
build/dev/bin/MakeDemoSettings --register-proofers "$demo/cms" Peers/ProofServer/data/demo-store.tsv "$proof_server"

# The program writes the charts it prints into the proof folder of the
# server's share, which the server reads: inside the server's root.
export ZQ_PROOF_SHARES=$server_root/shares
mkdir -p "$ZQ_PROOF_SHARES/${proof_server%%:*}"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "run.sh: no display found; running offscreen (QT_QPA_PLATFORM=offscreen): dialogs are not visible and alerts are printed here."
  export QT_QPA_PLATFORM=offscreen
fi

# The program writes its settings file back; it works on a copy that names
# this run's proof server, so the file given stays as it is.
if [ -n "$user_settings" ]; then
  settings=$demo/$(basename "$user_settings" .ini).run.ini
  source_settings=$user_settings
else
  settings=$demo/ChromacoreAssistant.ini
  source_settings=demo/ChromacoreAssistant.ini
fi
if grep -q '^ProofServer=' "$source_settings"; then
  sed "s/^ProofServer=.*/ProofServer=$proof_server/" "$source_settings" >"$settings"
elif grep -q '^\[Paths\]' "$source_settings"; then
  sed "s/^\[Paths\].*/&\nProofServer=$proof_server/" "$source_settings" >"$settings"
else
  { cat "$source_settings"; printf '\n[Paths]\nProofServer=%s\n' "$proof_server"; } >"$settings"
fi
echo "run.sh: starting $program $settings ${program_options[*]}"
. scripts/settings-written-back
before=$(settings_file_stamp "$settings")
status=0
"$program" "$settings" "${program_options[@]}" || status=$?
echo "run.sh: ChromacoreAssistant ended with exit code $status (0 done, 255 failed, cancelled or wizard not available)."
report_settings_written_back "$settings" "$before"
echo "run.sh: log: the LogPath folder of the settings file (the demo's: build/dev/demo/logs/Chromaplan.log); the connection library's: $ZQ_COMMON_APPDATA/Vantrel/Proof/Client/Log"
exit 0
