#!/usr/bin/env bash
# Where the library's folder lies and when it is emptied: sorvane_cli on the
# 5,555 one-line fences and on the README page of bench/pages/make_pages.py,
# its folder in /tmp (no runtime folder) and in a private folder on a memory
# file system given as $XDG_RUNTIME_DIR, in one interleaved run.
#
#   bench/process_folder.sh [BUILD_DIR] [ROUNDS] [OTHER_BUILD_DIR]
#
# With OTHER_BUILD_DIR, that build's sorvane_cli runs in the same rounds, with
# its folder in /tmp and, through $TMPDIR, in the memory file system.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
rounds=${2:-15}
other=${3:-}
work=$(mktemp -d)
memory=$(mktemp -d /dev/shm/process-folder-bench-XXXXXX)
trap 'rm -rf "$work" "$memory"' EXIT
chmod 700 "$memory"
cd "$work"
for page in readme small5555; do python3 "$here/bench/pages/make_pages.py" $page >$page.md; done

mkdir -p config/sorvane
echo '{"AppleInterfaceStyle": null}' >config/sorvane/global.json
export HOME=$work XDG_CONFIG_HOME=$work/config
unset XDG_RUNTIME_DIR TMPDIR
cli=$build/Sorvane/bin/sorvane_cli
for page in small5555 readme; do
  echo "== $page.md"
  commands=()
  if [ -n "$other" ]; then
    other_cli=$(cd "$other" && pwd)/Sorvane/bin/sorvane_cli
    commands+=("$other_cli $page.md" "env TMPDIR=$memory $other_cli $page.md")
  fi
  commands+=("$cli $page.md" "env XDG_RUNTIME_DIR=$memory $cli $page.md")
  "$build/bench/side_by_side" -n "$rounds" "${commands[@]}"
done
