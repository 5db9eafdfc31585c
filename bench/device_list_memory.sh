#!/usr/bin/env bash
# Peak resident memory of the program (plain build, offscreen, no stick) with a device list that is
# no list: none, a 100 MB file without line ends (sparse), /dev/zero. The reader takes at most one
# bounded read of a regular file, so the figures should differ by about that read (1 MiB).
# Usage: bench/device_list_memory.sh BUILD_DIR
set -euo pipefail
build=${1:-build}
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
truncate -s 100M "$folder/large"
for list in "$folder/none" "$folder/large" /dev/zero; do
    XDG_STATE_HOME="$folder/state" QT_QPA_PLATFORM=offscreen TOVISK_SERIAL_UDEV=0 TOVISK_DIALUP=sim \
        TOVISK_SERIAL_DEVICES="$list" "$build/src/tovisk" >/dev/null 2>&1 &
    pid=$!
    # Long enough for the search and the "No Modem Found!!" box; the box waits, so the figure holds.
    sleep 3
    echo "$list: $(grep VmHWM "/proc/$pid/status" | tr -s ' ')"
    kill -TERM "$pid"
    wait "$pid" || true
done
