#!/usr/bin/env bash
# Installs what is missing, then builds and runs every check of the project:
#   the test suite built normally, with AddressSanitizer + UndefinedBehaviorSanitizer, and with
#   ThreadSanitizer; clang-tidy and clang-format over the code; each fuzz target for a bounded
#   time; one iteration of every benchmark so they keep building and running.
# Any failure, sanitizer report or lint finding fails the run.
# TOVISK_FUZZ_SECONDS sets the time per fuzz target (default 20).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

jobs=$(nproc)
fuzz_seconds=${TOVISK_FUZZ_SECONDS:-20}
stage() { printf '\n==== %s (%ds so far)\n' "$1" "$SECONDS"; }

configure_and_build() {  # DIR TARGET [cmake options...]
    local dir=$1 target=$2
    shift 2
    cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
    cmake --build "$dir" -j "$jobs" --target "$target"
}

# The tests mostly wait on pseudo-terminals, timers and threads, so more of them run than cores.
test_jobs=$((jobs * 2 > 4 ? jobs * 2 : 4))
run_suite() {  # DIR
    ctest --test-dir "$1" --output-on-failure -j "$test_jobs" --timeout 300 | grep -v -E '^ +Start |Passed +[0-9.]+ sec$'
}

# These builds are made once from scratch, so each library and test program compiles as a single
# unit (its headers parsed once instead of once a file) and links with lld. Names local to a file
# must therefore differ within their library or test program; a file that cannot share a unit
# (g++ takes an included file for a header, and a class of a named namespace with a member of a
# file-local type then draws -Wsubobject-linkage) is named with tovisk_compile_alone.
fresh_flags=(-DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=0 -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld)
# CI builds carry no full debug information: it would double the compile time. Sanitizer builds are
# unoptimised, with line tables for their reports.
plain_flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -DNDEBUG")
sanitizer_flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O0 -g1" -DTOVISK_BUILD_BENCH=OFF
                 "${fresh_flags[@]}")

stage "build and test"
configure_and_build build all "${plain_flags[@]}" "${fresh_flags[@]}"
run_suite build

stage "AddressSanitizer + UndefinedBehaviorSanitizer"
configure_and_build build-asan tovisk_tests -DTOVISK_SANITIZE=address "${sanitizer_flags[@]}"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    run_suite build-asan

stage "ThreadSanitizer"
configure_and_build build-tsan tovisk_tests -DTOVISK_SANITIZE=thread "${sanitizer_flags[@]}"
TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/tests/tsan.supp" run_suite build-tsan

stage "benchmarks, one iteration each"
for b in build/bench/*_bench; do
    [ -x "$b" ] || continue
    "$b" --benchmark_min_time=0 >/dev/null
done

# From a folder of its own: clang-tidy needs a compile database of the files themselves.
cmake -S . -B build-lint -G Ninja "${plain_flags[@]}" >/dev/null
if ls fuzz/*.cpp >/dev/null 2>&1; then
    stage "fuzz build"
    CC=clang CXX=clang++ configure_and_build build-fuzz tovisk_fuzzers -DTOVISK_BUILD_FUZZ=ON \
        -DTOVISK_BUILD_TESTS=OFF -DTOVISK_BUILD_BENCH=OFF "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1" \
        "${fresh_flags[@]}"
    # A fuzz target keeps one core busy, so clang-tidy runs meanwhile on the rest; its report
    # follows the fuzzing's, and either one failing fails the run.
    stage "fuzzing, ${fuzz_seconds}s per target, beside clang-tidy and the format check"
    bash scripts/lint.sh build-lint >build-lint/lint.log 2>&1 &
    lint=$!
    fuzz_status=0
    bash scripts/fuzz.sh build-fuzz "$fuzz_seconds" || fuzz_status=$?
    lint_status=0
    wait "$lint" || lint_status=$?
    cat build-lint/lint.log
    if [ "$fuzz_status" -ne 0 ] || [ "$lint_status" -ne 0 ]; then
        echo "fuzzing: exit $fuzz_status; clang-tidy and clang-format: exit $lint_status" >&2
        exit 1
    fi
else
    stage "clang-tidy and the format check"
    bash scripts/lint.sh build-lint
fi

stage "all checks passed"
