#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build over its seed corpus for a bounded time.
# Usage: scripts/fuzz.sh BUILD_DIR SECONDS. A crash, leak or sanitizer report fails the run and
# leaves the input in the build folder (artifact prefix), to be added to fuzz/corpus/ with a test.
# The log is checked too, so that a report that did not stop the target still fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1
seconds=$2
# How a sanitizer report begins: "==PID==ERROR: AddressSanitizer: ...", "file:line: runtime error: ...".
report='(ERROR|WARNING): [A-Za-z]+Sanitizer|runtime error:'
for target in "$build"/fuzz/*_fuzz; do
    [ -x "$target" ] || continue
    name=$(basename "$target")
    corpus="fuzz/corpus/${name%_fuzz}"
    work="$build/fuzz-work/$name"
    mkdir -p "$work"
    echo "fuzzing $name for ${seconds}s"
    "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="$build/" -print_final_stats=0 "$work" "$corpus" 2>"$build/$name.log" \
        || { tail -n 60 "$build/$name.log"; exit 1; }
    if grep -a -q -E "$report" "$build/$name.log"; then
        grep -a -m 3 -A 20 -E "$report" "$build/$name.log"
        echo "fuzzing $name: sanitizer report in $build/$name.log" >&2
        exit 1
    fi
    # The last status line: inputs run, coverage and speed.
    grep -a 'exec/s' "$build/$name.log" | tail -n 1 || true
done
