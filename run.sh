#!/usr/bin/env bash
# Sets up the machine, builds sorvane_cli, then runs it with the given arguments.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
"$here/tools/bootstrap" sorvane_cli
cli="${SORVANE_BUILD_DIR:-$here/build}/Sorvane/bin/sorvane_cli"
if [ ! -x "$cli" ]; then
  echo "run.sh: sorvane_cli is not built yet" >&2
  exit 1
fi
exec "$cli" "$@"
