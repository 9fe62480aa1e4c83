#!/usr/bin/env bash
# Installs what is missing, builds Gravolux (not its tests) and starts it. Arguments go to the program.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" --program
exec "$root/build/bin/gravolux" "$@"
