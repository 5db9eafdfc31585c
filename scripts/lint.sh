#!/usr/bin/env bash
# clang-tidy over the system and the platform layer, and a clang-format check of the whole tree.
# Usage: scripts/lint.sh BUILD_DIR (a configured build folder). The folder is set to compile file by
# file, since clang-tidy reads the compile database per source file, and its generated code is made.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cmake -S . -B "$build" -DCMAKE_UNITY_BUILD=OFF >/dev/null
cmake --build "$build" --target tovisk_res_code >/dev/null

mapfile -t sources < <(git ls-files 'src/*.cpp' 'platform/*.cpp')
if [ ${#sources[@]} -gt 0 ]; then
    printf '%s\n' "${sources[@]}" | xargs -P "$(nproc)" -n 4 clang-tidy -p "$build" --quiet 2>/dev/null
fi

mapfile -t formatted < <(git ls-files '*.cpp' '*.h')
clang-format --dry-run --Werror "${formatted[@]}"
