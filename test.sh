#!/usr/bin/env bash
# Installs what is missing, builds with the CI preset (sanitizers on), runs
# the whole test suite and, beside it, checks that units and headers compile
# without the precompiled headers; extra arguments go to ctest. Ends with the
# compiler cache's hit rate and the slowest units of the build, also when the
# build or a test fails, and exits with the build's, ctest's or the include
# check's status.
set -euo pipefail
cd "$(dirname "$0")"
root=$(pwd -P)
./scripts/install-deps
. scripts/ccache-env "$root"
# CMAKE_BUILD_PARALLEL_LEVEL sets the build jobs; without it, one per processor.
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc 2>/dev/null || echo 2)}
# The tests spend much of their time waiting (on timers, sockets and the
# programs they start), so three times as many run at once as there are build
# jobs (on two cores the whole suite took 345-365 s so, against 401-434 s with
# twice as many); at most one per GiB of available memory (a test under the
# sanitizers takes up to about 0.7 GiB), but never fewer than the build jobs.
test_jobs=$((jobs * 3))
memory_gib=$(awk '/^MemAvailable:/ { print int($2 / 1048576) }' /proc/meminfo 2>/dev/null || echo 0)
if [ "${memory_gib:-0}" -lt "$test_jobs" ]; then
  test_jobs=$((memory_gib > jobs ? memory_gib : jobs))
fi

# This run's cache statistics go to their own log, so that other builds
# sharing the cache do not count in them.
mkdir -p build
export CCACHE_STATSLOG="$root/build/ccache-ci.stats"
rm -f "$CCACHE_STATSLOG"

summary() {
  local status=$?
  set +e
  echo
  if [ -f "$CCACHE_STATSLOG" ]; then
    echo "test.sh: compiler cache of this build:"
    ccache --show-log-stats | awk '/^Local storage/ { exit } { print }'
  else
    echo "test.sh: compiler cache of this build: no compilation ran"
  fi
  [ -f build/ci/.ninja_log ] && ./scripts/build-times build/ci -n 10
  exit "$status"
}
trap summary EXIT

cmake --preset ci
cmake --build --preset ci -j "$jobs"
# The build precompiles common headers into each unit; this compiles units
# and headers again without them (the files of every commit made in the hours
# before the last, so a whole submission, and a slice of the rest, through the
# compiler cache), so that each includes what it uses. It runs
# beside the tests, with as many jobs as the build (with half, it still ran
# on alone after the tests), and its report follows theirs.
includes_log=build/check-includes.log
python3 scripts/check-includes --build build/ci --jobs "$jobs" >"$includes_log" 2>&1 &
includes_pid=$!
tests=0
ctest --preset ci -j "$test_jobs" "$@" || tests=$?
includes=0
wait "$includes_pid" || includes=$?
cat "$includes_log"
[ "$tests" = 0 ] || exit "$tests"
exit "$includes"
