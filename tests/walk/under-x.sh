#!/usr/bin/env bash
# Runs a test program under a virtual X server (a bare one, without a window
# manager), for the walks whose faults only a real window system shows: which
# window takes the keys after another shows beside it or closes. Without
# xvfb-run the test is skipped (exit 77), or fails where every tool is required.
set -euo pipefail
if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "xvfb-run is missing (Debian package xvfb): the walks under X did not run" >&2
    [ "${GRAVOLUX_REQUIRE_TOOLS:-0}" = 1 ] && exit 1
    exit 77
fi
export QT_QPA_PLATFORM=xcb
exec xvfb-run -a -s "-screen 0 1600x1000x24" "$@"
