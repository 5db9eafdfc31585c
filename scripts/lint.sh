#!/usr/bin/env bash
# clang-tidy over the system and the platform layer, and a clang-format check of the whole tree.
# Usage: scripts/lint.sh BUILD_DIR (a configured build folder). The folder is set to compile file by
# file, so that its compile database names every source, and its generated code is made. clang-tidy
# then reads one unit per library or program that includes the library's sources (see
# tidy_units.py): the findings are those of each file checked alone, at a fraction of the time.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cmake -S . -B "$build" -DCMAKE_UNITY_BUILD=OFF >/dev/null
cmake --build "$build" --target tovisk_res_code >/dev/null

mapfile -t sources < <(git ls-files 'src/*.cpp' 'platform/*.cpp' 'tests/automation/*.cpp' ':!tests/automation/*_test.cpp')
if [ ${#sources[@]} -gt 0 ]; then
    units="$build/tidy-units"
    rm -rf "$units"
    python3 scripts/tidy_units.py "$build" "$units" "${sources[@]}" \
        | xargs -P "$(nproc)" -n 1 clang-tidy -p "$units" --quiet 2>/dev/null
fi

mapfile -t formatted < <(git ls-files '*.cpp' '*.h')
clang-format --dry-run --Werror "${formatted[@]}"
