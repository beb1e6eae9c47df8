#!/bin/sh
# Usage: exported_symbols.sh LIBRARY STATIC_LIBRARY LIST
# Each line of LIST is "<kind> <name>" (kind T: a function; B or D: data; "#"
# starts a comment). The shared library's dynamic symbol table must define
# exactly these names with these kinds and nothing else, and the names the code
# marks for export (default visibility in the static twin, built with hidden
# visibility) must be the listed ones, so that none is left out of the list and
# silently hidden by the version script.
set -eu
library=$1
static_library=$2
list=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Data symbols show as B or D depending on their initial value: compare them as D.
grep -v '^[[:space:]]*#' "$list" | awk 'NF == 2 { print ($1 == "T" ? "T" : "D") " " $2 }' | sort -u >"$work/listed"
nm -D --defined-only "$library" |
  awk '{ kind = ($2 == "B" || $2 == "D") ? "D" : $2; print kind " " $3 }' | sort -u >"$work/exported"
readelf -sW "$static_library" |
  awk '$5 == "GLOBAL" && $6 == "DEFAULT" && $7 != "UND" { print ($4 == "FUNC" ? "T" : "D") " " $8 }' |
  sort -u >"$work/marked"

status=0
report() {
  if [ -s "$2" ]; then
    echo "$1:" >&2
    sed 's/^/  /' "$2" >&2
    status=1
  fi
}
comm -23 "$work/listed" "$work/exported" >"$work/missing"
comm -13 "$work/listed" "$work/exported" >"$work/extra"
comm -13 "$work/listed" "$work/marked" >"$work/unlisted"
report "listed but not exported by $library" "$work/missing"
report "exported by $library but not listed" "$work/extra"
report "marked for export in the code but not listed" "$work/unlisted"
[ "$status" -ne 0 ] || echo "$(wc -l <"$work/exported") symbols exported, as listed"
exit $status
