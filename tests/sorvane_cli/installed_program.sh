#!/usr/bin/env bash
# Installs the build into a temporary prefix and renders through the link in
# <prefix>/bin from an unrelated folder: the program must find its application
# folder, libtintara and the resources with no option. Then C clients build
# against the installed libtintara, through pkg-config and through its CMake
# package, and run with no library path set.
set -euo pipefail
build_dir=$1
source_dir=$2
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

unset LD_LIBRARY_PATH
pc_file=$(find "$work/prefix" -name tintara.pc -print -quit)
[ -n "$pc_file" ] || { echo "tintara.pc is not installed"; exit 1; }
export PKG_CONFIG_PATH=${pc_file%/*}
read -r -a cflags <<<"$(pkg-config --cflags tintara)"
read -r -a libs <<<"$(pkg-config --libs tintara)"
strict_c=(-std=c99 -Wall -Wextra -pedantic -Werror)
for header in tintara.h themes.h guessing.h export.h; do
  [ -f "$work/prefix/include/tintara/$header" ] || { echo "tintara/$header is not installed"; exit 1; }
  printf '#include <tintara/%s>\nint main(void) { return 0; }\n' "$header" |
    cc "${strict_c[@]}" "${cflags[@]}" -fsyntax-only -x c - ||
    { echo "tintara/$header does not compile alone as C"; exit 1; }
done
client=$source_dir/tests/tintara/c_client.c
client_data=$source_dir/tests/tintara/fixtures/data
run_client() {
  env HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" "$1" "$client_data" >/dev/null
}
cc "${strict_c[@]}" "${cflags[@]}" -o "$work/c_client" "$client" "${libs[@]}"
run_client "$work/c_client" || { echo "the C client built through pkg-config fails"; exit 1; }
# The data folder that tintara.pc names is the installed application's: a
# fence name such as "rust" is coloured through it.
data_dir=$(pkg-config --variable=highlightdatadir tintara)
[ -f "$data_dir/filetypes.conf" ] || { echo "highlightdatadir names no folder with filetypes.conf: $data_dir"; exit 1; }
cc "${strict_c[@]}" "${cflags[@]}" -o "$work/app_data_client" "$source_dir/tests/tintara/app_data_client.c" "${libs[@]}"
env HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" "$work/app_data_client" "$data_dir" >/dev/null ||
  { echo "the C client does not colour rust through highlightdatadir"; exit 1; }

mkdir "$work/consumer"
cat >"$work/consumer/CMakeLists.txt" <<EOF
cmake_minimum_required(VERSION 3.25)
project(tintara_consumer LANGUAGES C)
find_package(tintara 1.0 REQUIRED)
add_executable(c_client "$client")
target_link_libraries(c_client PRIVATE sorvane::tintara)
EOF
cmake -S "$work/consumer" -B "$work/consumer/build" -DCMAKE_PREFIX_PATH="$work/prefix" >/dev/null
cmake --build "$work/consumer/build" >/dev/null
run_client "$work/consumer/build/c_client" || { echo "the C client built through the CMake package fails"; exit 1; }
echo "C clients build against the installed libtintara"
