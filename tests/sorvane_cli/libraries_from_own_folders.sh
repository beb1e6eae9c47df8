#!/usr/bin/env bash
# The application folder's programs look for libraries in their own folders and
# the system's, never in the folder they were started in (a document's folder):
# started among files named like every library they load, they load none of them.
set -euo pipefail
app=$(cd "$1" && pwd)
cli=$app/bin/sorvane_cli
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "$*"; exit 1; }

# No search-path element of a program or of libtintara is empty or relative.
for binary in "$app"/bin/* "$app"/lib/libtintara.so; do
  runpath=$(readelf -d "$binary" | sed -n 's/.*(RUNPATH).*\[\(.*\)\]/\1/p')
  IFS=: read -r -a elements <<<"$runpath:"
  for element in "${elements[@]}"; do
    case $element in /* | '$ORIGIN'*) ;; *) fail "$binary searches '$element' (runpath $runpath)" ;; esac
  done
done

for library in $(ldd "$cli" | awk '$2 == "=>" {print $1}') libgio-2.0.so.0 libsystemd.so.0; do
  echo "not a library" >"$work/$library"
done
printf '# Title\n' >"$work/a.md"
cd "$work"
page=$(env HOME="$work" XDG_CONFIG_HOME="$work/config" "$cli" --syntax-highlight off a.md) ||
  fail "the program did not start among the decoys"
grep -q "Title</h1>" <<<"$page" || fail "no page"
# A message, and so the journal's library, and the desktop asked through GIO.
message=$(env HOME="$work" XDG_CONFIG_HOME="$work/config" "$cli" missing.md 2>&1 >/dev/null || true)
grep -q "Unable to read the file" <<<"$message" || fail "no message for a missing file: $message"
echo "libraries come from the program's own folders and the system's"
