#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer + UndefinedBehaviorSanitizer) in
# build-fuzz and runs each one for a bounded time, starting from its seed inputs in
# fuzz/corpus/<target>/. Inputs it finds go to build-fuzz/corpus/<target>/ (the seeds stay as
# they are); a crashing input is written to build-fuzz/artifacts/ and fails the run.
#
#   ZANT_FUZZ_SECONDS  total seconds of fuzzing, shared evenly by the targets (default 240)
#   ZANT_FUZZ_TARGETS  the targets to run, separated by spaces (default: all)
#   JOBS               build jobs (default: the number of cores)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
jobs=${JOBS:-$(nproc)}
build=$root/build-fuzz
all_targets="res_list zip json script text pb command_line runtime_config scene armature skeleton builder tmx plist properties image font sound"
read -r -a targets <<<"${ZANT_FUZZ_TARGETS:-$all_targets}"
total=${ZANT_FUZZ_SECONDS:-240}
seconds=$(( total / ${#targets[@]} ))
(( seconds >= 1 )) || seconds=1

cmake -S "$root" -B "$build" -G Ninja -DZANT_FUZZ=ON -DZANT_TESTS=OFF -DZANT_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" -j "$jobs" --target fuzz_targets

mkdir -p "$build/artifacts"
failed=()
for target in "${targets[@]}"; do
  work=$build/corpus/$target
  mkdir -p "$work"
  echo "fuzz: $target for ${seconds}s"
  if ! UBSAN_OPTIONS=print_stacktrace=1 "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -max_len=65536 \
      -timeout=20 -rss_limit_mb=2560 -print_final_stats=1 -artifact_prefix="$build/artifacts/$target-" \
      "$work" "$root/fuzz/corpus/$target" >"$build/fuzz-$target.log" 2>&1; then
    tail -n 60 "$build/fuzz-$target.log"
    failed+=("$target")
  fi
  grep -E '^stat::number_of_executed_units' "$build/fuzz-$target.log" | sed "s/^/fuzz: $target /" || true
done
(( ${#failed[@]} == 0 )) || echo "fuzz: failed: ${failed[*]}"
echo "fuzz: $(( ${#targets[@]} - ${#failed[@]} )) passed, ${#failed[@]} failed"
(( ${#failed[@]} == 0 ))
