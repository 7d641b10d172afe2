#!/usr/bin/env bash
# CheckExports.sh <build folder> <soname>...: fails when a binary the build made (program,
# module, test or benchmark executable) exports a function that one of the named libraries
# exports. Such a definition would take that library's own calls, and those of any library linked
# against it, away from it (see engine/platform/LazyLibrary.h).
set -euo pipefail
build=$1
shift

# The library's file, as the loader finds it.
library_file() {
  ldconfig -p | awk -v soname="$1" '$1 == soname && /x86-64/ && !found { print $NF; found = 1 }'
}

# The functions a file exports (the linker's own markers such as _end are no functions).
exported_functions() {
  nm -D --defined-only "$1" 2>/dev/null | awk 'NF == 3 && $2 ~ /^[TWi]$/ { sub(/@.*/, "", $3); print $3 }' | sort -u
}

# One built file: a line naming it and the library functions it exports, when it does.
check_file() {
  [ "$(head -c 4 "$1" | od -An -c | tr -d ' ')" = '177ELF' ] || return 0
  echo "checked $1"
  local ours
  ours=$(exported_functions "$1" | comm -12 - "$theirs")
  if [ -n "$ours" ]; then
    echo "${1#"$build"/} exports $(wc -l <<<"$ours") of their functions: $(head -n 8 <<<"$ours" | tr '\n' ' ')"
  fi
}
export -f exported_functions check_file

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
: >"$work/theirs"
for soname in "$@"; do
  file=$(library_file "$soname")
  if [ -z "$file" ]; then
    echo "$soname: not installed" >&2
    exit 1
  fi
  exported_functions "$file" >>"$work/theirs"
done
sort -u -o "$work/theirs" "$work/theirs"

export build theirs=$work/theirs
find "$build" -path '*/CMakeFiles' -prune -o -type f \( -perm -u+x -o -name '*.so' \) -print0 |
  xargs -0 -r -n 1 -P 4 bash -c 'check_file "$0"' >"$work/report"
checked=$(grep -c '^checked ' "$work/report" || true)
failed=$(grep -vc '^checked ' "$work/report" || true)
grep -v '^checked ' "$work/report" || true
echo "$checked binaries checked, $failed export a library's functions"
[ "$checked" -gt 0 ] && [ "$failed" -eq 0 ]
