#!/usr/bin/env bash
# Idle cost of the program: the demo with a simulated stick sending its reports and a connection
# up, measured over a window of 60 s: CPU time of the process, resident memory at the start and
# the end of the window, and how often each thread woke (voluntary context switches).
# Usage: bench/idle_cost.sh [BUILD_DIR] [SECONDS]   (prints a Markdown section)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
window=${2:-60}
work=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT

cd "$work"
"$build/src/tovisk" --demo --connected-for $((window + 60)) --seconds $((window + 20)) >demo.out 2>&1 &
pid=$!
sleep 8  # start-up, discovery's probe and the dial are over by then

ticks=$(getconf CLK_TCK)
cpu() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
rss() { awk '/VmRSS/ {print $2}' "/proc/$pid/status"; }
switches() {
    for t in /proc/"$pid"/task/*; do
        printf '%s %s\n' "$(basename "$t")" "$(awk '/^voluntary_ctxt_switches/ {print $2}' "$t/status")"
    done
}

cpu0=$(cpu); rss0=$(rss); switches >switches0
sleep "$window"
cpu1=$(cpu); rss1=$(rss); switches >switches1
grep -q "Dial: Connected" demo.out || { echo "the demo did not connect" >&2; exit 1; }
reports=$(grep -c "^Duration:" demo.out || true)

echo "## Idle cost"
echo
echo "Demo (Huawei dialect), connection up, stick reporting signal and flow every 2 s; ${window} s window."
echo "Machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')."
echo
echo "| Measure | Value |"
echo "|---|---|"
echo "| CPU time over the window | $(awk -v a="$cpu0" -v b="$cpu1" -v t="$ticks" 'BEGIN {printf "%.2f s", (b - a) / t}') |"
echo "| Resident memory at start / end | ${rss0} KiB / ${rss1} KiB |"
echo "| Flow reports shown since start | ${reports} |"
echo
echo "Wake-ups per thread over the window (voluntary context switches, per second):"
echo
echo "| Thread | Wake-ups/s |"
echo "|---|---|"
join switches0 switches1 | awk -v w="$window" '{printf "| %s | %.1f |\n", $1, ($3 - $2) / w}'
