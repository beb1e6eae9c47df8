#!/usr/bin/env bash
# Installs the build into a temporary prefix and renders through the link in
# <prefix>/bin from an unrelated folder: the program must find its application
# folder, libtintara and the resources with no option.
set -euo pipefail
build_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --install "$build_dir" --prefix "$work/prefix" >/dev/null
# Programs and libraries are installed without their debug information.
while IFS= read -r -d '' file; do
  if readelf -S --wide "$file" 2>/dev/null | grep -q ' \.debug_'; then
    echo "installed with debug information: $file"; exit 1
  fi
done < <(find "$work/prefix" -type f -print0)
mkdir -p "$work/home" "$work/docs"
printf '# Installed\n\n```c\nint main() { return 0; }\n```\n' >"$work/docs/a.md"
cd "$work/docs"
page=$(env HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share" \
  PATH="$work/prefix/bin:$PATH" sorvane_cli a.md)
grep -q "<span class=\"hl kwb\">int</span>" <<<"$page" || { echo "no highlighted code in the page"; exit 1; }
grep -q "prefers-color-scheme" <<<"$page" || { echo "no default style sheet in the page"; exit 1; }
grep -q "Installed</h1>" <<<"$page" || { echo "no heading in the page"; exit 1; }
echo "installed program renders"
