#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite under a virtual X display.
# Then builds the engine tests with AddressSanitizer and UndefinedBehaviorSanitizer and runs them.
# Extra arguments go to ctest (for example: -L engine, -LE slow).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"

BUILD_DIR=$root/build "$root/scripts/build.sh"
cd "$root/build"
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j "${JOBS:-$(nproc)}" "$@"

if [ "${ZANT_SKIP_SANITIZE:-0}" != 1 ]; then
  BUILD_DIR=$root/build-asan "$root/scripts/build.sh" -DZANT_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
  cd "$root/build-asan"
  ASAN_OPTIONS=detect_leaks=1 xvfb-run -a -s "-screen 0 1280x1024x24" \
    ctest --output-on-failure -j "${JOBS:-$(nproc)}" -L engine
fi
