#!/usr/bin/env bash
# The first accurate guess: a page whose one code block has no language,
# rendered with the language detector as guess engine, against the same page
# with the block labelled. Runs alternate so that both see the same machine.
#
#   bench/first_guess.sh [build folder] [runs]
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$here/build}
runs=${2:-40}
cli="$build/Sorvane/bin/sorvane_cli"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

mkdir -p "$scratch/home/.config"
printf '{"guess-engine": 2}\n' >"$scratch/home/.config/org.sorvane.sorvane.json"
code=$'import sys\n\ndef main():\n    print(sys.argv)\n'
printf '# Page\n\nSome text.\n\n```python\n%s```\n' "$code" >"$scratch/labelled.md"
printf '# Page\n\nSome text.\n\n```\n%s```\n' "$code" >"$scratch/unlabelled.md"
export HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/home/.config"

# Milliseconds of wall time and peak kilobytes of one render.
measure() {
  local start end peak
  start=$(date +%s%N)
  peak=$( { /usr/bin/time -f %M "$cli" "$1" >/dev/null; } 2>&1 )
  end=$(date +%s%N)
  printf '%s %s\n' "$(( (end - start) / 1000 ))" "$peak"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

for page in labelled unlabelled; do "$cli" "$scratch/$page.md" >/dev/null; done
for ((i = 0; i < runs; i++)); do
  measure "$scratch/labelled.md" >>"$scratch/labelled.times"
  measure "$scratch/unlabelled.md" >>"$scratch/unlabelled.times"
done

for page in labelled unlabelled; do
  printf '%-11s median %6.1f ms, peak %6.1f MB\n' "$page" \
    "$(cut -d' ' -f1 "$scratch/$page.times" | median | awk '{ print $1 / 1000 }')" \
    "$(cut -d' ' -f2 "$scratch/$page.times" | median | awk '{ print $1 / 1024 }')"
done
printf 'ratio unlabelled / labelled (median of the pairs): %s\n' \
  "$(paste -d' ' "$scratch/labelled.times" "$scratch/unlabelled.times" | awk '{ print $3 / $1 }' | median)"
