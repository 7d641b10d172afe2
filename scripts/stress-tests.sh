#!/usr/bin/env bash
# Runs the suite again and again the way a busy CI machine runs it, to find the tests that fail
# only now and then: RUNS whole-suite runs in each of build/ and build-asan/, then FOCUS_RUNS runs
# of the tests labelled threads, timers, servers or windows in each, all with full parallelism.
# Stops at the first failure and prints its log. Builds both folders first, as scripts/test.sh does.
#
#   RUNS=5 FOCUS_RUNS=20  how many runs of each kind (per build)
#   BUILDS="build build-asan"  the build folders to run
#   LOAD=1                one busy loop per processor in the background while the tests run
#   CPUS=0,1              every run pinned to these processors (taskset), as on a small machine
#   PINNED_EVERY=3        with CPUS unset: every third run pinned to processors 0 and 1 (0: never)
#   JOBS                  parallel tests and build jobs (default: the processor count)
#   BUILD=0               runs what the build folders hold, without building
# Extra arguments go to every ctest run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=scripts/test-env.sh
source "$root/scripts/test-env.sh"
jobs=${JOBS:-$(nproc)}
runs=${RUNS:-5}
focus_runs=${FOCUS_RUNS:-20}
read -r -a builds <<<"${BUILDS:-build build-asan}"
pinned_every=${PINNED_EVERY:-3}
logs=$root/build-stress
mkdir -p "$logs"

declare -A configure=([build]="" [build-asan]="-DZANT_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug")
# A folder scripts/test.sh made keeps its configuration (a changed flag would rebuild it all).
for dir in "${builds[@]}"; do
  [ "${BUILD:-1}" = 0 ] && break
  if [ ! -e "$root/$dir/CMakeCache.txt" ]; then
    # shellcheck disable=SC2086
    cmake -S "$root" -B "$root/$dir" -G Ninja -DZANT_WERROR=ON ${configure[$dir]-} >/dev/null
  fi
  cmake --build "$root/$dir" -j "$jobs" >/dev/null
done

load_pids=()
stop_load() { for pid in "${load_pids[@]}"; do kill "$pid" 2>/dev/null || true; done; }
trap stop_load EXIT
if [ "${LOAD:-0}" = 1 ]; then
  for _ in $(seq "$(nproc)"); do
    (while :; do :; done) &
    load_pids+=($!)
  done
fi

count=0
# once <build> <name> [ctest arguments]: one run; on failure prints its log and ends the script.
once() {
  local dir=$1 name=$2
  shift 2
  count=$((count + 1))
  local pin=()
  if [ -n "${CPUS:-}" ]; then
    pin=(taskset -c "$CPUS")
  elif [ "$pinned_every" -gt 0 ] && [ $((count % pinned_every)) = 0 ]; then
    pin=(taskset -c 0,1)
  fi
  local log=$logs/$name.log env=()
  [ "$dir" = build-asan ] && env=(sanitizer_env)
  local start=$SECONDS
  if (cd "$root/$dir" && "${env[@]}" xvfb "${pin[@]}" ctest --output-on-failure -j "$jobs" "$@") >"$log" 2>&1; then
    echo "stress: $name passed in $((SECONDS - start))s${pin:+ (pinned to ${pin[2]})} $(grep -o 'tests passed.*out of [0-9]*' "$log" | head -1 || true)"
  else
    cat "$log"
    echo "stress: $name FAILED${pin:+ (pinned to ${pin[2]})}; log: $log"
    exit 1
  fi
}

for dir in "${builds[@]}"; do
  for i in $(seq "$runs"); do once "$dir" "$dir-suite-$i" "$@"; done
done
for dir in "${builds[@]}"; do
  for i in $(seq "$focus_runs"); do once "$dir" "$dir-focus-$i" -L 'threads|timers|servers|windows' "$@"; done
done
echo "stress: all $count runs passed"
