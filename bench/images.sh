#!/usr/bin/env bash
# Embedding local images, against stock cmark-gfm on the same Markdown (which
# leaves the addresses alone), side by side in one interleaved run: a page of
# 40 different images and a page naming one image 40 times.
#
#   bench/images.sh [BUILD_DIR] [ROUNDS] [OTHER_BUILD_DIR]
#
# With OTHER_BUILD_DIR, that build's sorvane_cli runs in the same rounds.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
rounds=${2:-30}
other=${3:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

images=$(find /usr/share/doc /usr/share/icons -name '*.png' -size +8k -size -200k -type f 2>/dev/null | sort | head -40)
[ -n "$images" ] || { echo "no PNG files found" >&2; exit 1; }
i=0
first=
for image in $images; do
  cp "$image" "$work/$i.png"
  echo "![image $i]($i.png)" >>"$work/different.md"
  first=${first:-$i.png}
  i=$((i + 1))
done
for _ in $(seq 40); do echo "![same]($first)" >>"$work/same.md"; done

mkdir -p "$work/config/sorvane"
echo '{"AppleInterfaceStyle": null}' >"$work/config/sorvane/global.json"
export HOME=$work XDG_CONFIG_HOME=$work/config
gfm="cmark-gfm -e table -e strikethrough -e autolink -e tagfilter -e tasklist"
for input in different.md same.md; do
  echo "== $input: $(du -sh "$work" | cut -f1) of images in the folder"
  commands=("$gfm $input" "$build/Sorvane/bin/sorvane_cli --syntax-highlight off $input")
  [ -n "$other" ] && commands+=("$other/Sorvane/bin/sorvane_cli --syntax-highlight off $input")
  (cd "$work" && "$build/bench/side_by_side" -n "$rounds" "${commands[@]}")
done
