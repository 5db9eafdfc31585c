#!/usr/bin/env bash
# Idle cost of the windowed program, read from /proc while it sits idle on the offscreen platform:
#   demo:  the demo, connected, its simulated stick sending signal reports every 3 s and traffic
#          reports every 2 s;
#   real:  the program without the demo on a quiet simulated stick (it only answers), disconnected.
# For each: CPU time and wake-ups (context switches) per second of the whole process over a window
# of SECONDS, every thread included (the GUI thread's timers and repaints too), and resident memory
# at the start of the window and MEMORY_SECONDS later. Both run side by side.
# Usage: bench/idle_cost.sh [BUILD_DIR] [SECONDS] [MEMORY_SECONDS]   (prints a Markdown section)
# The build must have tests (the program's test script drives it; tests/e2e has the quiet stick).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
window=${2:-60}
memory=${3:-600}
(( memory >= window )) || { echo "MEMORY_SECONDS must be at least SECONDS" >&2; exit 2; }
work=$(mktemp -d)
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# The script holds the program idle well past the measurement; SIGTERM ends it.
hold="pause:$(( (memory + 120) * 1000 ))"

launch() {  # NAME SCRIPT [VAR=VALUE...] -- [ARGS...]
    local name=$1 script=$2 folder="$work/$1"
    shift 2
    local vars=()
    while [ "$1" != "--" ]; do vars+=("$1"); shift; done
    shift
    mkdir -p "$folder/home"
    (cd "$folder" && exec env -u DISPLAY HOME="$folder/home" QT_QPA_PLATFORM=offscreen \
        TOVISK_TEST_SCRIPT="$script" TOVISK_TEST_MARKS="$folder/marks" "${vars[@]}" \
        "$build/src/tovisk" "$@" >"$folder/out" 2>"$folder/err") &
    pids+=($!)
    eval "pid_$name=$!"
}

wait_mark() {  # NAME LINE
    local marks="$work/$1/marks"
    for _ in $(seq 600); do
        grep -qx "$2" "$marks" 2>/dev/null && return 0
        if grep -q '^failed:' "$marks" 2>/dev/null; then
            echo "$1: $(grep '^failed:' "$marks")" >&2
            exit 1
        fi
        sleep 0.1
    done
    echo "$1: no '$2' within 60 s" >&2
    exit 1
}

# Time on a CPU of every thread, in nanoseconds, as the scheduler counts it.
cpu() { cat /proc/"$1"/task/*/schedstat | awk '{n += $1} END {printf "%d", n}'; }
rss() { awk '/^VmRSS/ {print $2}' "/proc/$1/status"; }
switches() {  # PID: one line per thread: tid name context-switches cpu-nanoseconds
    for t in /proc/"$1"/task/*; do
        printf '%s %s %s %s\n' "$(basename "$t")" "$(tr ' ' _ <"$t/comm")" \
            "$(awk '/ctxt_switches/ {n += $2} END {print n}' "$t/status")" "$(cut -d' ' -f1 "$t/schedstat")"
    done | sort
}

# The quiet stick for the real program, listed as its only serial device, and a peers folder with
# one entry (without one the driver does not start).
mkdir -p "$work/real/peers"
echo "# an entry for pppd; never dialled here" >"$work/real/peers/example"
coproc stick { exec "$build/tests/e2e/tovisk-e2e-stick" --quiet; }
pids+=("$stick_PID")
disown "$stick_PID"  # ended by the clean-up, without a job report
read -r port <&"${stick[0]}"
printf '%s\tHUAWEI Mobile Connect - 3G PC UI Interface\n' "$port" >"$work/real/devices.list"

launch demo "wait:1019!=NA;click:1000;wait:1048=Connected;mark:idle;$hold" -- --demo
launch real "wait:1019=vodafone ES;mark:idle;$hold" TOVISK_SERIAL_DEVICES="$work/real/devices.list" \
    TOVISK_SERIAL_UDEV=0 TOVISK_PPP_PEERS="$work/real/peers" --
wait_mark demo "mark idle"
wait_mark real "mark idle"
sleep 5  # the driver's start-up script and the first reports are over by then

for name in demo real; do
    pid=$(eval echo "\$pid_$name")
    eval "cpu0_$name=$(cpu "$pid") rss0_$name=$(rss "$pid")"
    switches "$pid" >"$work/$name.switches0"
done
sleep "$window"
for name in demo real; do
    pid=$(eval echo "\$pid_$name")
    eval "cpu1_$name=$(cpu "$pid")"
    switches "$pid" >"$work/$name.switches1"
done
sleep $(( memory - window ))
for name in demo real; do
    pid=$(eval echo "\$pid_$name")
    eval "rss1_$name=$(rss "$pid")"
    kill -TERM "$pid"
done
for name in demo real; do
    pid=$(eval echo "\$pid_$name")
    status=0
    wait "$pid" || status=$?
    eval "status_$name=$status"
done

echo "## Idle cost"
echo
echo "Offscreen platform; ${window} s window for CPU and wake-ups, ${memory} s for memory."
echo "Machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), load average $(cut -d' ' -f1-3 /proc/loadavg)."
echo
echo "| Measure | Demo, connected | Real program, quiet stick |"
echo "|---|---|---|"
share() { awk -v a="$1" -v b="$2" -v w="$window" 'BEGIN {printf "%.3f %% (%.3f s)", (b - a) / 1e7 / w, (b - a) / 1e9}'; }
rate() { join "$work/$1.switches0" "$work/$1.switches1" | awk -v w="$window" '{n += $6 - $3} END {printf "%.1f", n / w}'; }
echo "| CPU of one core over the window | $(share "$cpu0_demo" "$cpu1_demo") | $(share "$cpu0_real" "$cpu1_real") |"
echo "| Wake-ups per second, whole process | $(rate demo) | $(rate real) |"
echo "| Resident memory at start / after ${memory} s | ${rss0_demo} / ${rss1_demo} KiB | ${rss0_real} / ${rss1_real} KiB |"
echo "| Exit status after SIGTERM | ${status_demo} | ${status_real} |"
for name in demo real; do
    echo
    echo "By thread, ${name} (the first is the GUI thread; threads that ended in the window are left out):"
    echo
    echo "| Thread | Name | Wake-ups/s | CPU over the window |"
    echo "|---|---|---|---|"
    join "$work/$name.switches0" "$work/$name.switches1" |
        awk -v w="$window" '{printf "| %s | %s | %.1f | %.1f ms |\n", $1, $2, ($6 - $3) / w, ($7 - $4) / 1e6}'
done
