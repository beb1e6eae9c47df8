#!/bin/sh
# Usage: exported_symbols.sh LIBRARY LIST
# Each line of LIST is "<kind> <name>": the library's dynamic symbol table must
# define the name (kind T: a function; B or D: data). No C++ symbol of the
# library's own namespace may be exported.
set -eu
library=$1
list=$2
symbols=$(nm -D --defined-only "$library")
status=0
while read -r kind name; do
  [ -n "$name" ] || continue
  case $kind in
    T) pattern=" T $name\$" ;;
    *) pattern=" [BDb] $name\$" ;;
  esac
  if ! printf '%s\n' "$symbols" | grep -q "$pattern"; then
    echo "missing export: $name" >&2
    status=1
  fi
done < "$list"
if printf '%s\n' "$symbols" | grep -q '_ZN7tintara\|_ZN7sorvane'; then
  echo "internal C++ symbols are exported:" >&2
  printf '%s\n' "$symbols" | grep '_ZN7tintara\|_ZN7sorvane' | head >&2
  status=1
fi
exit $status
