#!/usr/bin/env bash
# Builds Gravolux and installs it under a prefix (default /usr/local), then runs
# the installation tool, which puts the shared libraries and plug-ins shipped
# beside it into the program's library folder and registers the plug-ins.
#   scripts/install.sh [prefix]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
prefix=${1:-/usr/local}

"$root/scripts/build.sh" --program
cmake --install "$root/build" --prefix "$prefix"
exec "$prefix/bin/dorrinkale" --verbose
