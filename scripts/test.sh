#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the whole
# suite, then the engine tests again under AddressSanitizer and UBSan. Each
# step's time is printed after it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc 2>/dev/null || echo 2)

step_start=$SECONDS
took() {
    echo "== $1 took $((SECONDS - step_start)) s"
    step_start=$SECONDS
}

"$root/scripts/install-deps.sh"
took "installing what is missing"

"$root/scripts/build.sh"
took "the build"
"$root/scripts/build.sh" --sanitize
took "the sanitizer build"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

status=0
echo "== engine tests under the sanitizers"
ctest --test-dir "$root/build-asan" --output-on-failure --timeout 900 -j "$jobs" || status=1
took "the engine tests under the sanitizers"
echo "== all tests"
ctest --test-dir "$root/build" --output-on-failure --timeout 900 -j "$jobs" || status=1
took "all tests"
exit $status
