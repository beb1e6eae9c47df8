#!/usr/bin/env bash
# Highlighting off against stock cmark-gfm, side by side in one interleaved run:
# a README and a document of 4 MB, with the GFM extensions on both sides.
#
#   bench/plain_path.sh [BUILD_DIR] [README] [ROUNDS]
#
# The 4 MB document is the Markdown under /usr/share/doc, whole files in name
# order, until it reaches 4 MiB. sorvane_cli runs twice: with the global
# settings file deciding the appearance, and without one (the desktop is then
# asked only when the light and dark settings can give different pages).
#
# With BASE_BUILD set to another build folder (an earlier commit, say), its
# sorvane_cli runs in the same rounds, global.json deciding, and the pages of
# the two builds must be byte-identical on both documents.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
readme=${2:-/usr/share/doc/nodejs/README.md}
rounds=${3:-30}
[ -f "$readme" ] || readme=$here/README.md
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

big=$work/big.md
while IFS= read -r -d '' file; do
  cat "$file" >>"$big"
  [ "$(stat -c %s "$big")" -ge 4194304 ] && break
done < <(find /usr/share/doc -name '*.md' -type f -print0 | sort -z)
cp "$readme" "$work/readme.md"

mkdir -p "$work/decided/sorvane" "$work/desktop"
echo '{"AppleInterfaceStyle": null}' >"$work/decided/sorvane/global.json"
export HOME=$work
gfm="cmark-gfm -e table -e strikethrough -e autolink -e tagfilter -e tasklist"
cli=$build/Sorvane/bin/sorvane_cli
base=${BASE_BUILD:+$(cd "$BASE_BUILD" && pwd)/Sorvane/bin/sorvane_cli}
for input in readme.md big.md; do
  echo "== $input: $(stat -c %s "$work/$input") bytes"
  n=$rounds; [ "$input" = big.md ] && n=$(( (rounds + 2) / 3 ))
  if [ -n "$base" ]; then
    (cd "$work" && XDG_CONFIG_HOME=$work/decided "$base" --syntax-highlight off "$input" >base.html &&
       XDG_CONFIG_HOME=$work/decided "$cli" --syntax-highlight off "$input" >this.html)
    cmp "$work/base.html" "$work/this.html" || { echo "the pages of $input differ" >&2; exit 1; }
    echo "the pages of both builds are identical"
    (cd "$work" && XDG_CONFIG_HOME=$work/decided "$build/bench/side_by_side" -n "$n" \
       "$gfm $input" "$base --syntax-highlight off $input" "$cli --syntax-highlight off $input")
  fi
  (cd "$work" && XDG_CONFIG_HOME=$work/decided "$build/bench/side_by_side" -n "$n" \
     "$gfm $input" "$cli --syntax-highlight off $input")
  (cd "$work" && XDG_CONFIG_HOME=$work/desktop "$build/bench/side_by_side" -n "$n" \
     "$gfm $input" "$cli --syntax-highlight off $input")
done
