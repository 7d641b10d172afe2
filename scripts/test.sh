#!/usr/bin/env bash
# Installs what is missing, then:
#  1. builds build/ (the build scripts/run-sample.sh uses) and runs the suite in it (the tests
#     labelled "slow" only when step 2 is left out);
#  2. builds build-asan/ with AddressSanitizer + UndefinedBehaviorSanitizer and runs the whole
#     suite again there, leaks checked;
#  3. builds the tests labelled "threads" in build-tsan/ with ThreadSanitizer and runs them.
# The fuzz targets replay their corpora as tests of each build (label "fuzz"); scripts/fuzz.sh,
# which looks for new inputs, is run by hand.
# Every test runs under a virtual X display. Extra arguments go to every ctest run (for example:
# -L engine, -LE slow). Switches: ZANT_SKIP_PLAIN_TESTS=1 (build/ gets only the program),
# ZANT_SKIP_PLAIN=1 (no build/ at all), ZANT_SKIP_SANITIZE=1, ZANT_SKIP_TSAN=1 leave out a step; JOBS sets the
# parallel jobs (default: the processor count).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
jobs=${JOBS:-$(nproc)}
# shellcheck source=scripts/test-env.sh
source "$root/scripts/test-env.sh"
# build <dir> <target> [cmake arguments]: configures and builds one build folder, warnings as errors.
build() {
  local dir=$1 target=$2
  shift 2
  cmake -S "$root" -B "$root/$dir" -G Ninja -DZANT_WERROR=ON "$@" >/dev/null
  cmake --build "$root/$dir" -j "$jobs" --target "$target"
}
suite() {
  local dir=$1
  shift
  (cd "$root/$dir" && xvfb ctest --output-on-failure -j "$jobs" "$@")
}

if [ "${ZANT_SKIP_PLAIN:-0}" = 1 ]; then
  :
elif [ "${ZANT_SKIP_PLAIN_TESTS:-0}" != 1 ]; then
  build build all
  # The tests labelled "slow" run once, in the sanitizer run, unless that run is left out.
  plain_filter=()
  [ "${ZANT_SKIP_SANITIZE:-0}" != 1 ] && plain_filter=(-LE slow)
  suite build "${plain_filter[@]}" "$@"
else
  # Only the program: the build scripts/run-sample.sh runs still has to build.
  build build zant-client
fi

if [ "${ZANT_SKIP_SANITIZE:-0}" != 1 ]; then
  build build-asan all -DZANT_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
  sanitizer_env suite build-asan "$@"
fi

if [ "${ZANT_SKIP_TSAN:-0}" != 1 ]; then
  build build-tsan tests_threads -DZANT_TSAN=ON -DCMAKE_BUILD_TYPE=Debug
  tsan_env suite build-tsan -L threads "$@"
fi
