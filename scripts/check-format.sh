#!/usr/bin/env bash
# Fails, naming the files, when a C++ file of the repository differs from what clang-format-14
# makes of it with the repository's .clang-format. With --fix, formats those files instead.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
format=${CLANG_FORMAT:-clang-format-14}
command -v "$format" >/dev/null || { echo "check-format: $format is missing (scripts/install-deps.sh installs it)"; exit 1; }
mapfile -t files < <(git ls-files '*.cpp' '*.h')
# One run over every file; each difference is reported as "<file>:<line>:<column>: error: ...".
status=0
report=$("$format" --style=file --dry-run -Werror "${files[@]}" 2>&1) || status=$?
mapfile -t unformatted < <(sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: .*/\1/p' <<<"$report" | sort -u)
if [ "$status" -ne 0 ] && [ ${#unformatted[@]} -eq 0 ]; then
  echo "check-format: $format failed:"
  echo "$report"
  exit 1
fi
if [ "${1:-}" = --fix ]; then
  [ ${#unformatted[@]} -eq 0 ] || "$format" --style=file -i "${unformatted[@]}"
  printf 'check-format: formatted %s\n' "${unformatted[@]}"
  exit 0
fi
if [ ${#unformatted[@]} -ne 0 ]; then
  echo "check-format: these files are not formatted as .clang-format says (scripts/check-format.sh --fix formats them):"
  printf '  %s\n' "${unformatted[@]}"
  exit 1
fi
echo "check-format: ${#files[@]} files formatted"
