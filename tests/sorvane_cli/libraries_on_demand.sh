#!/usr/bin/env bash
# The GIO stack is loaded only when the global settings file leaves the
# appearance to the desktop and the light and dark settings can give different
# pages (code themes that differ, or whole-file code mode); the journal's
# library only when a message is written, the HTML parser and the YAML reader
# only for a page with raw HTML or a front matter, and libmagic only for a page
# with a local image: the dynamic loader's own report (LD_DEBUG=files) names
# every library a run loads.
set -euo pipefail
cli=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/decided/sorvane" "$work/undecided" "$work/themed"
echo '{"AppleInterfaceStyle": "Dark"}' >"$work/decided/sorvane/global.json"
echo '{"syntax_light_theme": "github", "syntax_dark_theme": "molokai"}' >"$work/themed/org.sorvane.sorvane.json"
printf '# Title\n\nText.\n' >"$work/a.md"
printf -- '---\ntitle: x\n---\n\n<p><img src="none.png"></p>\n' >"$work/b.md"
printf '![picture](c.md)\n' >"$work/c.md"
printf '```c\nint main(void) { return 0; }\n```\n' >"$work/d.md"

loaded() {  # config folder, file to render, options: the libraries the run loaded
  env -u SORVANE_LOG HOME="$work" XDG_CONFIG_HOME="$work/$1" LD_DEBUG=files \
    "$cli" "${@:3}" "$2" 2>&1 >/dev/null | sed -n 's/.*file=\([^ ]*\) .*/\1/p' | sort -u || true
}
fail() { echo "$*"; exit 1; }

plain=(--syntax-highlight off)
quiet=$(loaded decided "$work/a.md" "${plain[@]}")
grep -q '^libgio' <<<"$quiet" && fail "GIO loaded although the global settings file decides"
grep -q '^libsystemd' <<<"$quiet" && fail "the journal's library loaded by a run that logs nothing"
grep -q '^libgumbo' <<<"$quiet" && fail "the HTML parser loaded for a page without raw HTML"
grep -q '^libyaml' <<<"$quiet" && fail "the YAML reader loaded for a page without a front matter"
grep -q '^libmagic' <<<"$quiet" && fail "libmagic loaded for a page without images"
grep -q '^libmagic' <<<"$(loaded decided "$work/c.md" "${plain[@]}")" || fail "a local image was embedded without its MIME type"
rich=$(loaded decided "$work/b.md" "${plain[@]}" --raw-html on --yaml all)
grep -q '^libgumbo' <<<"$rich" || fail "raw HTML was not looked at for images"
grep -q '^libyaml' <<<"$rich" || fail "the front matter was not read"

grep -q '^libgio' <<<"$(loaded themed "$work/a.md" "${plain[@]}")" &&
  fail "GIO loaded for a page without code colours, whose appearance cannot matter"
grep -q '^libgio' <<<"$(loaded undecided "$work/d.md")" &&
  fail "GIO loaded for code whose light and dark settings agree"
grep -q '^libgio' <<<"$(loaded themed "$work/d.md")" || fail "the desktop was not asked which code theme to use"
grep -q '^libgio' <<<"$(loaded undecided "$work/a.md" --code on)" || fail "the desktop was not asked between acid and zenburn"
grep -q '^libsystemd' <<<"$(loaded decided "$work/missing.md" "${plain[@]}")" || fail "a message was written without the journal"
echo "libraries loaded on demand"
