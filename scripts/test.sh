#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite under a virtual X display.
# Then builds the engine and Lua host tests with AddressSanitizer and UndefinedBehaviorSanitizer
# and runs them. Extra arguments go to the first ctest run (for example: -L engine, -LE slow).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
jobs=${JOBS:-$(nproc)}
# -noreset: Xvfb otherwise resets when its last client leaves, failing a window opened just then.
xvfb() { xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$@"; }

BUILD_DIR=$root/build "$root/scripts/build.sh"
(cd "$root/build" && xvfb ctest --output-on-failure -j "$jobs" "$@")

if [ "${ZANT_SKIP_SANITIZE:-0}" != 1 ]; then
  cmake -S "$root" -B "$root/build-asan" -G Ninja -DZANT_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug >/dev/null
  cmake --build "$root/build-asan" -j "$jobs" --target tests_engine tests_lua-host
  (cd "$root/build-asan" && ASAN_OPTIONS=detect_leaks=1 xvfb ctest --output-on-failure -j "$jobs" -L 'engine|lua-host')
fi
