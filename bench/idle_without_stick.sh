#!/usr/bin/env bash
# Idle cost of the program with no stick plugged in: the real program (the machine's udev devices,
# no device list) on a private X server, after its "No Modem Found!!" box has been answered, while it
# watches for a stick to come. Measured as bench/idle_cost.sh measures, over a window of SECONDS:
# CPU time and wake-ups (context switches) of every thread, from /proc.
# Usage: bench/idle_without_stick.sh [BUILD_DIR] [SECONDS]   (prints a Markdown section)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
window=${2:-60}
work=$(mktemp -d)
display=":$((100 + RANDOM % 800))"
pids=()
# The program ends before its X server, which it needs for its orderly close.
cleanup() {
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[i]}" 2>/dev/null || true
        wait "${pids[i]}" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >"$work/xvfb.out" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
    DISPLAY=$display xdpyinfo >/dev/null 2>&1 && break
    sleep 0.1
done

mkdir -p "$work/home"
(cd "$work" && exec env -u TOVISK_SERIAL_DEVICES -u TOVISK_SERIAL_UDEV HOME="$work/home" DISPLAY="$display" \
    QT_QPA_PLATFORM=xcb "$build/src/tovisk" >"$work/out" 2>&1) &
pid=$!
pids+=("$pid")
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
sleep 5  # the window has settled by then

# One line per thread: tid name context-switches cpu-nanoseconds (the scheduler's count).
threads() {
    for t in /proc/"$pid"/task/*; do
        printf '%s %s %s %s\n' "$(basename "$t")" "$(tr ' ' _ <"$t/comm")" \
            "$(awk '/ctxt_switches/ {n += $2} END {print n}' "$t/status")" "$(cut -d' ' -f1 "$t/schedstat")"
    done | sort
}

threads >"$work/threads0"
sleep "$window"
threads >"$work/threads1"
kill -0 "$pid" || { echo "the program ended during the window" >&2; exit 1; }
grep -q "Error: No Modem Found" "$work/Log.txt" || { echo "the program found a stick" >&2; exit 1; }

echo "## Idle cost without a stick"
echo
echo "The program without options on Xvfb (udev devices, no device list), no stick plugged in, its box"
echo "answered; ${window} s window."
echo "Machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), load average $(cut -d' ' -f1-3 /proc/loadavg)."
echo
join "$work/threads0" "$work/threads1" | awk -v w="$window" '
    {cpu += $7 - $4; wakeups += $6 - $3}
    END {
        printf "| Measure | Value |\n|---|---|\n"
        printf "| CPU of one core over the window | %.3f %% (%.1f ms) |\n", cpu / 1e7 / w, cpu / 1e6
        printf "| Wake-ups per second, whole process | %.2f |\n", wakeups / w
    }'
echo
echo "By thread (the first is the GUI thread; threads that ended in the window are left out):"
echo
echo "| Thread | Name | Wake-ups/s | CPU over the window |"
echo "|---|---|---|---|"
join "$work/threads0" "$work/threads1" |
    awk -v w="$window" '{printf "| %s | %s | %.2f | %.1f ms |\n", $1, $2, ($6 - $3) / w, ($7 - $4) / 1e6}'
