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

# One warm-up round, as a render after the first finds the files in the page cache.
"$build/bench/side_by_side" -n "$runs" -w 1 "$cli $scratch/labelled.md" "$cli $scratch/unlabelled.md"
