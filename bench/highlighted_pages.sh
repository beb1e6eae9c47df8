#!/usr/bin/env bash
# Highlighted pages side by side, each set in one interleaved run: sorvane_cli
# against pandoc (gfm to a standalone html5 page), stock cmark-gfm (which
# colours nothing) and hugo (a one-page and a 90-page site; it colours code
# in-process).
#
#   bench/highlighted_pages.sh [BUILD_DIR] [ROUNDS] [OTHER_BUILD_DIR]
#
# With OTHER_BUILD_DIR, that build's sorvane_cli runs in the same rounds. A
# peer that is not installed is left out.
#
# The pages come from bench/pages/make_pages.py: a 30 KB README with 32 fences
# in the languages READMEs use, 200 fences in 25 languages, 100 fences of
# html, svg, xml and bash here-documents, 5,555 one-line fences (96 KB). The
# 90 documents are the first Markdown files under /usr/share/doc (READMEs
# first, 1 KB to 1 MB each). The 100- and 5,555-fence pages are hugo
# one-page sites too.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
rounds=${2:-15}
other=${3:+$(cd "$3" && pwd)}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

for page in readme fences200 nested100 small5555; do python3 "$here/bench/pages/make_pages.py" $page >$page.md; done
mkdir docs out
{ find /usr/share/doc -iname 'readme*.md' -size +1k -size -1024k -type f | sort
  find /usr/share/doc -name '*.md' ! -iname 'readme*' -size +1k -size -1024k -type f | sort; } | head -90 |
  { n=0; while IFS= read -r file; do cp "$file" "docs/$(printf %02d $n)-$(basename "$file")"; n=$((n + 1)); done; }

# A hugo site whose pages are the given Markdown files, each as a whole page.
hugo_site() {
  local site=$1; shift
  mkdir -p "$site/layouts/_default" "$site/content"
  printf '%s\n' 'baseURL = "http://localhost/"' \
    'disableKinds = ["taxonomy", "term", "RSS", "sitemap", "robotsTXT", "404"]' \
    '[markup.highlight]' '  codeFences = true' '  guessSyntax = false' >"$site/config.toml"
  local page='<!doctype html><html><head><title>{{ .Title }}</title></head><body>{{ .Content }}</body></html>'
  echo "$page" >"$site/layouts/_default/single.html"
  echo "$page" >"$site/layouts/_default/list.html"
  echo '<!doctype html><title>index</title>' >"$site/layouts/index.html"
  local n=0
  for file in "$@"; do
    { printf -- '---\ntitle: "page %d"\n---\n' $n; cat "$file"; } >"$site/content/page$n.md"
    n=$((n + 1))
  done
}
hugo_site site1 readme.md
hugo_site site90 docs/*.md
hugo_site site_nested nested100.md
hugo_site site_small small5555.md

# The appearance is decided by the global settings file, not asked of the desktop.
mkdir -p config/sorvane
echo '{"AppleInterfaceStyle": null}' >config/sorvane/global.json
export HOME=$work XDG_CONFIG_HOME=$work/config
cli=$build/Sorvane/bin/sorvane_cli
other_cli=${other:+$other/Sorvane/bin/sorvane_cli}
pandoc="pandoc -f gfm -t html5 -s --metadata title=page"
# The commands of one set whose programs are installed, then the set's run.
run() {
  local rounds=$1 command commands=()
  for command in "${@:2}"; do command -v "${command%% *}" >/dev/null && commands+=("$command"); done
  "$build/bench/side_by_side" -n "$rounds" "${commands[@]}"
}
# sorvane_cli with the arguments, and the other build's with the same ones.
clis() { echo "$cli $*"; [ -z "$other_cli" ] || echo "$other_cli $*"; }
mkdir out2

echo "== README: $(stat -c %s readme.md) bytes, $(grep -c '^```[a-z]' readme.md) fences"
mapfile -t readme < <(clis readme.md)
run "$rounds" "$pandoc readme.md" "${readme[@]}" "hugo --quiet -s site1 -d h1" "cmark-gfm readme.md"
echo "== 200 fences in 25 languages"
mapfile -t fences < <(clis fences200.md)
run "$rounds" "$pandoc fences200.md" "${fences[@]}"
echo "== $(ls docs | wc -l) documents in one call, $(cat docs/*.md | grep -c '^ *```[a-z]*$' || true) fence lines"
run $(( (rounds + 2) / 3 )) "hugo --quiet -s site90 -d h90" "$cli $(echo docs/*.md) -o out" \
  ${other_cli:+"$other_cli $(echo docs/*.md) -o out2"}
echo "== 100 html, svg, xml and bash here-document fences"
mapfile -t nested < <(clis nested100.md)
run "$rounds" "${nested[@]}" "hugo --quiet -s site_nested -d hn"
echo "== 5,555 one-line fences, $(stat -c %s small5555.md) bytes"
mapfile -t small < <(clis small5555.md)
run $(( (rounds + 2) / 3 )) "${small[@]}" "hugo --quiet -s site_small -d hs"
