#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build over its seed corpus for a bounded time.
# Usage: scripts/fuzz.sh BUILD_DIR SECONDS [JOBS]. JOBS targets run at a time (default 1), each on a
# core of its own for its whole time; their reports follow in the targets' order. A crash, leak or
# sanitizer report fails the run and leaves the input in the build folder (artifact prefix), to be
# added to fuzz/corpus/ with a test. The log is checked too, so that a report that did not stop the
# target still fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1
seconds=$2
jobs=${3:-1}
# How a sanitizer report begins: "==PID==ERROR: AddressSanitizer: ...", "file:line: runtime error: ...".
report='(ERROR|WARNING): [A-Za-z]+Sanitizer|runtime error:'

fuzz() {  # TARGET: its log and then its exit status land in the build folder
    local name work status=0
    name=$(basename "$1")
    work="$build/fuzz-work/$name"
    mkdir -p "$work"
    "$1" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="$build/" -print_final_stats=0 "$work" "fuzz/corpus/${name%_fuzz}" \
        2>"$build/$name.log" || status=$?
    echo "$status" >"$build/$name.status"
}

targets=()
for target in "$build"/fuzz/*_fuzz; do
    [ -x "$target" ] && targets+=("$target")
done
for target in "${targets[@]}"; do
    rm -f "$build/$(basename "$target").status"
    while [ "$(jobs -r -p | wc -l)" -ge "$jobs" ]; do
        wait -n || true
    done
    fuzz "$target" &
done
wait

failed=0
for target in "${targets[@]}"; do
    name=$(basename "$target")
    echo "fuzzing $name for ${seconds}s"
    if [ "$(cat "$build/$name.status")" -ne 0 ]; then
        tail -n 60 "$build/$name.log"
        failed=1
    elif grep -a -q -E "$report" "$build/$name.log"; then
        grep -a -m 3 -A 20 -E "$report" "$build/$name.log"
        echo "fuzzing $name: sanitizer report in $build/$name.log" >&2
        failed=1
    else
        # The last status line: inputs run, coverage and speed.
        grep -a 'exec/s' "$build/$name.log" | tail -n 1 || true
    fi
done
exit "$failed"
