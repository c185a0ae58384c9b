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
#
# Ends as the program ended: with its exit code (0 done, 255 failed or
# cancelled, 128 and the number of a signal that ended it), or by the signal
# run.sh was told to end by and passed on to it; with 2 for a wrong
# argument (an unknown option, a settings file that does not exist, is no
# regular file or is larger than the program reads), 1 when the demo is in
# use or its proof server does not start.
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
# A settings file is named from where run.sh was called; one that cannot be
# the run's is refused before anything is built, copied or read.
if [ -n "$user_settings" ]; then
  . "$(dirname "$0")/scripts/settings-file-check"
  refusal=$(settings_file_refusal "$user_settings")
  if [ -n "$refusal" ]; then
    echo "$refusal"
    exit 2
  fi
  user_settings=$(realpath "$user_settings")
fi
cd "$(dirname "$0")"
top=$(pwd -P)

# What runs change stays in build/dev/demo between runs: the colour library
# (a refined strategy is the next run's start), the proof server's state and
# the print world. --fresh makes all of it again. One run.sh uses it at a
# time, from before the build (which may make the colour library again)
# to the end of its program.
demo=$top/build/dev/demo
. scripts/demo-lock
claim_demo_folder "$demo" || exit 1

./scripts/install-deps
. scripts/ccache-env "$top"
# The dev preset builds the program, its libraries and the peers the demo
# starts, no test executables. CMAKE_BUILD_PARALLEL_LEVEL sets the number of
# build jobs; without it, one per processor.
export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc 2>/dev/null || echo 2)}"
cmake --preset dev >/dev/null
cmake --build --preset dev

if [ ! -x build/dev/bin/ChromacoreAssistant ]; then
  echo "run.sh: built the libraries; the desktop program ChromacoreAssistant is not built yet, so nothing runs."
  echo "run.sh: ./test.sh runs the test suite."
  exit 0
fi

. scripts/run-demo
run_demo "$demo" build/dev/bin "$fresh" "$user_settings" "${program_options[@]}"
