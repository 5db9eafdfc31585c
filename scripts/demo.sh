#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it in its demo: a simulated modem on a
# pseudo-terminal and the simulated dial-up service, so it runs on any machine.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
# A folder of its own: the test command's build keeps its tests, and this program has no test seam.
cmake -S . -B build-demo -G Ninja -DTOVISK_BUILD_TESTS=OFF -DTOVISK_BUILD_BENCH=OFF >/dev/null
cmake --build build-demo -j "$(nproc)" --target tovisk
exec build-demo/src/tovisk --demo "$@"
