#!/usr/bin/env bash
# Installs the build into a temporary prefix whose path holds a blank, and
# asks GLib, as a desktop does once the package's triggers have updated the
# caches, which applications open Markdown and R Markdown files. GLib lists
# an entry only when the program its Exec names exists.
set -euo pipefail
build_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix="$work/a prefix"
cmake --install "$build_dir" --prefix "$prefix" >/dev/null
share=$prefix/share
entry=$share/applications/org.sorvane.Lumeris.desktop
desktop-file-validate "$entry" || { echo "the desktop entry is not valid"; exit 1; }
update-mime-database "$share/mime" 2>/dev/null
update-desktop-database "$share/applications"
mkdir -p "$work/home"
on_desktop() {
  env -i PATH=/usr/bin:/bin HOME="$work/home" XDG_DATA_HOME="$work/home/.local/share" \
    XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_DIRS="$share" "$@"
}
printf -- '---\ntitle: x\n---\n# R\n' >"$work/report.Rmd"
type=$(on_desktop gio info -a standard::content-type "$work/report.Rmd" | sed -n 's/^ *standard::content-type: //p')
[ "$type" = text/x-r-markdown ] || { echo "an .Rmd file is typed $type"; exit 1; }
for type in text/markdown text/x-r-markdown; do
  applications=$(on_desktop gio mime "$type")
  grep -qx $'\torg.sorvane.Lumeris.desktop' <<<"$applications" ||
    { echo "the previewer is not offered for $type"; exit 1; }
done
echo "the installed desktop entry offers the previewer"
