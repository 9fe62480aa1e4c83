#!/usr/bin/env bash
# Installs what is missing, builds everything, checks that the files the unity
# build compiles in batches also compile alone, and runs every test: the engine
# tests under AddressSanitizer and UBSan, then the user interface's tests, the
# walks through the program and the engine tests that drive the office (which
# the sanitizer build cannot) in the plain build. Each engine test is compiled
# and run once. Each step's time is printed after it.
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

"$root/scripts/build.sh" --no-engine-tests
took "the build"
# Each file of the libraries and programs must also compile outside its batch.
# A file whose fingerprint (its command and every file it is compiled from) is
# in scripts/check-alone.record compiled alone as it stands and is not parsed
# again; the check brings the record up to date, to be committed with a change.
# The check runs while the sanitizer build compiles: the build leaves
# processors idle while it links and generates, and the two share none of
# their work. The check takes half as many processes, so that memory holds.
alone_log=$(mktemp)
python3 "$root/scripts/check-alone.py" "$root/build" --libraries --jobs $(( (jobs + 1) / 2 )) \
    --record "$root/scripts/check-alone.record" >"$alone_log" 2>&1 &
alone_pid=$!
"$root/scripts/build.sh" --sanitize || {
    wait "$alone_pid" || true
    cat "$alone_log"
    exit 1
}
alone_status=0
wait "$alone_pid" || alone_status=$?
cat "$alone_log"
rm -f "$alone_log"
[ "$alone_status" -eq 0 ] || exit "$alone_status"
took "the sanitizer build and the files checked alone"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# The cases each run skipped, from CTest's log (a program with a skipped case
# shows as skipped, not passed; its output names the cases).
skipped_cases() {
    local log="$1/Testing/Temporary/LastTest.log"
    [ -f "$log" ] || return 0
    local case='^\[  SKIPPED \] [A-Za-z].* ms)$'
    if grep -q "$case" "$log"; then
        echo "== cases skipped in $(basename "$1"), each after its reason:"
        grep -B1 "$case" "$log" | grep -v '^--$' | sed 's/^/   /'
    fi
}

status=0
echo "== the engine tests under the sanitizers"
ctest --test-dir "$root/build-asan" --output-on-failure --timeout 900 -j "$jobs" || status=1
skipped_cases "$root/build-asan"
took "the engine tests under the sanitizers"
echo "== the other tests"
ctest --test-dir "$root/build" --output-on-failure --timeout 900 -j "$jobs" || status=1
skipped_cases "$root/build"
took "the other tests"
exit $status
