#!/usr/bin/env bash
# Idle cost of the program with no stick plugged in: the real program (the machine's udev devices,
# no device list) on a private X server, after its "No Modem Found!!" box has been answered, while it
# watches for a stick to come. Measured over a window of 60 s: CPU time of the process, and how often
# each thread woke (voluntary context switches), from /proc.
# Usage: bench/idle_without_stick.sh [BUILD_DIR] [SECONDS]   (prints a Markdown section)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
window=${2:-60}
work=$(mktemp -d)
display=":$((100 + RANDOM % 800))"
xvfb=""
pid=""
trap 'kill $pid $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT

Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >"$work/xvfb.out" 2>&1 &
xvfb=$!
for _ in $(seq 100); do
    DISPLAY=$display xdpyinfo >/dev/null 2>&1 && break
    sleep 0.1
done

cd "$work"
env -u TOVISK_SERIAL_DEVICES DISPLAY="$display" QT_QPA_PLATFORM=xcb "$build/src/tovisk" >program.out 2>&1 &
pid=$!
# Discovery finds nothing and says so; the box is answered as a person would.
box=""
for _ in $(seq 200); do
    box=$(DISPLAY=$display xdotool search --name '^Error$' 2>/dev/null | head -1 || true)
    [ -n "$box" ] && break
    sleep 0.1
done
[ -n "$box" ] || { echo "no \"No Modem Found!!\" box came" >&2; exit 1; }
DISPLAY=$display xdotool windowfocus --sync "$box" key Return
for _ in $(seq 100); do
    DISPLAY=$display xdotool search --name '^Error$' >/dev/null 2>&1 || break
    sleep 0.1
done
sleep 7  # the window's auto-hide timer has run out by then

ticks=$(getconf CLK_TCK)
cpu() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
switches() {
    for t in /proc/"$pid"/task/*; do
        printf '%s %s %s\n' "$(basename "$t")" "$(awk '/^voluntary_ctxt_switches/ {print $2}' "$t/status")" \
            "$(tr ' ' '_' <"$t/comm")"
    done
}

cpu0=$(cpu); switches >switches0
sleep "$window"
cpu1=$(cpu); switches >switches1
kill -0 "$pid" || { echo "the program ended during the window" >&2; exit 1; }

echo "## Idle cost without a stick"
echo
echo "The program without options (udev devices, no device list), no stick plugged in, its box answered; ${window} s window."
echo "Machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')."
echo
echo "| Measure | Value |"
echo "|---|---|"
echo "| CPU time over the window | $(awk -v a="$cpu0" -v b="$cpu1" -v t="$ticks" 'BEGIN {printf "%.2f s", (b - a) / t}') |"
echo "| Threads | $(wc -l <switches1) |"
echo
echo "Wake-ups per thread over the window (voluntary context switches, per second):"
echo
echo "| Thread | Wake-ups/s |"
echo "|---|---|"
join switches0 switches1 | awk -v w="$window" '{printf "| %s (%s) | %.2f |\n", $1, $3, ($4 - $2) / w}'
