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

# A suite leaves the cores half idle, so the next build (and the lint, the benchmarks) runs beside
# it, in the background at the lowest priority: the suite gets the cores whenever it asks. Such a
# step writes to a log of its own, shown whole when the step is waited for; its failure fails the
# run there. Each runs in a process group of its own, ended with the run.
logs=build-logs
rm -rf "$logs"
mkdir -p "$logs"
declare -A beside_pid=() beside_began=()
beside() {  # NAME COMMAND... (a command or a function of this script)
    local name=$1
    shift
    beside_began[$name]=$SECONDS
    set -m
    ( renice -n 19 -p "$BASHPID" >/dev/null; "$@" ) >"$logs/$name.log" 2>&1 &
    set +m
    beside_pid[$name]=$!
}
await() {  # NAME TITLE
    local name=$1 title=$2 status=0
    wait "${beside_pid[$name]}" || status=$?
    unset "beside_pid[$name]"
    stage "$title, begun at ${beside_began[$name]}s beside the steps above"
    cat "$logs/$name.log"
    if [ "$status" -ne 0 ]; then
        echo "$title: exit $status" >&2
        exit 1
    fi
}
end_beside() {
    local pid
    for pid in "${beside_pid[@]}"; do
        kill -- "-$pid" 2>/dev/null || true
    done
}
trap end_beside EXIT

# These builds are made once from scratch, so each library and test program compiles as a single
# unit (its headers parsed once instead of once a file) and links with lld. Names local to a file
# must therefore differ within their library or test program; a file that cannot share a unit
# (g++ takes an included file for a header, and a class of a named namespace with a member of a
# file-local type then draws -Wsubobject-linkage) is named with tovisk_compile_alone.
fresh_flags=(-DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=0 -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld)
# CI builds carry no full debug information: it would double the compile time. The plain build is
# the program as it ships, made by g++. The sanitizer builds are unoptimised, with line tables for
# their reports, and made by clang, which compiles them in little more than half g++'s time (and
# checks its own warnings too).
plain_flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -DNDEBUG")
sanitizer_flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O0 -gline-tables-only"
                 -DTOVISK_BUILD_BENCH=OFF "${fresh_flags[@]}")
sanitizer_build() {  # DIR SANITIZER
    CC=clang CXX=clang++ configure_and_build "$1" tovisk_tests -DTOVISK_SANITIZE="$2" "${sanitizer_flags[@]}"
}
benchmarks() {
    local b
    for b in build/bench/*_bench; do
        [ -x "$b" ] || continue
        echo "${b#build/bench/}"
        "$b" --benchmark_min_time=0 >/dev/null
    done
}
fuzz_build() {
    CC=clang CXX=clang++ configure_and_build build-fuzz tovisk_fuzzers -DTOVISK_BUILD_FUZZ=ON \
        -DTOVISK_BUILD_TESTS=OFF -DTOVISK_BUILD_BENCH=OFF "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1" \
        "${fresh_flags[@]}"
}
lint() {
    # From a folder of its own: clang-tidy needs a compile database of the files themselves.
    cmake -S . -B build-lint -G Ninja "${plain_flags[@]}" >/dev/null
    bash scripts/lint.sh build-lint
}

stage "build"
configure_and_build build all "${plain_flags[@]}" "${fresh_flags[@]}"

beside asan_build sanitizer_build build-asan address
beside benchmarks benchmarks
stage "test"
run_suite build
await asan_build "AddressSanitizer + UndefinedBehaviorSanitizer build"

beside tsan_build sanitizer_build build-tsan thread
stage "AddressSanitizer + UndefinedBehaviorSanitizer test"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    run_suite build-asan
await tsan_build "ThreadSanitizer build"

has_fuzz=false
if ls fuzz/*.cpp >/dev/null 2>&1; then
    has_fuzz=true
    beside fuzz_build fuzz_build
fi
beside lint lint
stage "ThreadSanitizer test"
TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/tests/tsan.supp" run_suite build-tsan
await benchmarks "benchmarks, one iteration each"

if $has_fuzz; then
    await fuzz_build "fuzz build"
    stage "fuzzing, ${fuzz_seconds}s per target, ${jobs} at a time"
    bash scripts/fuzz.sh build-fuzz "$fuzz_seconds" "$jobs"
fi
await lint "clang-tidy and the format check"

stage "all checks passed"
