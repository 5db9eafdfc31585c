#!/usr/bin/env bash
# Installs what is missing, then builds and runs every check of the project:
#   the test suite built normally, with AddressSanitizer + UndefinedBehaviorSanitizer, and with
#   ThreadSanitizer; clang-tidy and clang-format over the code; each fuzz target for a bounded
#   time; one iteration of every benchmark so they keep building and running.
# Any failure, sanitizer report or lint finding fails the run.
# TOVISK_FUZZ_SECONDS sets the time per fuzz target (default 30).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

jobs=$(nproc)
fuzz_seconds=${TOVISK_FUZZ_SECONDS:-30}
stage() { printf '\n==== %s (%ds so far)\n' "$1" "$SECONDS"; }

configure_and_build() {  # DIR [cmake options...]
    local dir=$1
    shift
    cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
    cmake --build "$dir" -j "$jobs"
}

run_suite() {  # DIR
    ctest --test-dir "$1" --output-on-failure -j "$jobs" --timeout 300
}

stage "build and test"
configure_and_build build
run_suite build

stage "AddressSanitizer + UndefinedBehaviorSanitizer"
configure_and_build build-asan -DTOVISK_SANITIZE=address -DTOVISK_BUILD_BENCH=OFF
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    run_suite build-asan

stage "ThreadSanitizer"
configure_and_build build-tsan -DTOVISK_SANITIZE=thread -DTOVISK_BUILD_BENCH=OFF
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 run_suite build-tsan

stage "benchmarks, one iteration each"
for b in build/bench/*_bench; do
    [ -x "$b" ] || continue
    "$b" --benchmark_min_time=0 >/dev/null
done

stage "clang-tidy"
bash scripts/lint.sh build

if ls fuzz/*.cpp >/dev/null 2>&1; then
    stage "fuzzing, ${fuzz_seconds}s per target"
    CC=clang CXX=clang++ configure_and_build build-fuzz -DTOVISK_BUILD_FUZZ=ON \
        -DTOVISK_BUILD_TESTS=OFF -DTOVISK_BUILD_BENCH=OFF
    bash scripts/fuzz.sh build-fuzz "$fuzz_seconds"
fi

stage "all checks passed"
