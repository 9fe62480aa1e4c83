#!/usr/bin/env bash
# Configures and builds Gravolux.
#   scripts/build.sh              the program, the engine and every test, in build/
#   scripts/build.sh --sanitize   the engine and its tests under ASan and UBSan, in build-asan/
#   scripts/build.sh --program    only what the program needs to run (no tests), in build/
#   scripts/build.sh --no-engine-tests
#                                 as the first, but of the engine's tests only those that
#                                 drive the office (scripts/test.sh runs the others in
#                                 the sanitizer build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc 2>/dev/null || echo 2)

target=()
if [ "${1:-}" = "--program" ]; then
    target=(--target gravolux_program)
fi

engine_tests=ON
if [ "${1:-}" = "--no-engine-tests" ]; then
    engine_tests=OFF
fi

if [ "${1:-}" = "--sanitize" ]; then
    dir="$root/build-asan"
    options=(-DGRAVOLUX_SANITIZE=ON -DGRAVOLUX_BUILD_UI=OFF -DCMAKE_BUILD_TYPE=Debug)
else
    dir="$root/build"
    options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DGRAVOLUX_ENGINE_TESTS=$engine_tests)
fi

cmake -S "$root" -B "$dir" -G Ninja "${options[@]}"
cmake --build "$dir" -j "$jobs" "${target[@]}"
