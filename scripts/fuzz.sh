#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build over its seed corpus for a bounded time.
# Usage: scripts/fuzz.sh BUILD_DIR SECONDS. A crash, leak or sanitizer report fails the run and
# leaves the input in the build folder (artifact prefix), to be added to fuzz/corpus/ with a test.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1
seconds=$2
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
    # The last status line: inputs run, coverage and speed.
    grep -a 'exec/s' "$build/$name.log" | tail -n 1 || true
done
