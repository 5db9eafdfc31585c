#!/usr/bin/env python3
"""The windowed program's memory over a long run of a reporting stick. Run by hand, not in CI.

The program runs as a person runs it: on Xvfb with tint2 as its tray host, a `tovisk-modemsim
--dialect huawei` behind a relay (bench/peer_side_by_side.py's) listed as the only serial device,
the simulated dial-up service. Once operator and signal are shown, the relay adds status lines at
RATE a second, cycling through `^RSSI` values that move the signal bars and `^MODE` reports that
change the network type, so the labels, the tray tip and the tray icon all change as they do for
a user. Every INTERVAL seconds the script samples the process's resident set (VmRSS) and the
anonymous part of it (RssAnon: heap, stacks, the pixmaps of icons and paints, where a leak grows;
a proportional set would move with whatever else maps the same libraries), and prints at the end: the first and last samples, the largest, the least-squares growth a minute of each,
and the CPU time and voluntary switches per status line over the whole run.

Needs Xvfb, tint2 and a build with its tests (`tovisk-modemsim` and the program's test script).

Usage: bench/memory_over_time.py [--build DIR] [--minutes M] [--interval S] [--rate R]
  --minutes 60 (the default) is the hour the figures in docs/benchmarks.md come from; a short run
  (--minutes 1) checks that the script still works.
"""

import argparse
import os
import re
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
sys.path.insert(0, os.path.join(ROOT, "bench"))
import harness  # noqa: E402
from peer_side_by_side import Relay, cost, slope, start_on_relay  # noqa: E402

# Bars from one to five and back, and the network type between WCDMA and GSM, so that the icon,
# the tray tip and the labels change as the lines come.
STATUS_LINES = tuple(f"\r\n{line}\r\n".encode() for line in (
    "^RSSI:4", "^MODE:5,4", "^RSSI:9", "^RSSI:14", "^MODE:3,3", "^RSSI:19", "^RSSI:25", "^MODE:5,4",
    "^RSSI:31", "^RSSI:17", "^MODE:3,3", "^RSSI:11"))


def memory_kib(pid):
    """(resident set, its anonymous part) of the process, KiB."""
    with open(f"/proc/{pid}/status") as status:
        text = status.read()
    return tuple(int(re.search(rf"^{name}:\s+(\d+)", text, re.M).group(1)) for name in ("VmRSS", "RssAnon"))


def run(build, seconds, interval, rate):
    relay = Relay(build, 0, status_lines=STATUS_LINES)
    relay.start()
    program = harness.Program(build)
    desktop = harness.Desktop(program.folder)
    try:
        start_on_relay(program, desktop, relay, seconds + 120)
        harness.wait_until(lambda: "mark fields" in program.marks() or program.process.poll() is not None,
                           "operator and signal shown")
        if program.process.poll() is not None:
            raise RuntimeError("this program ended before showing operator and signal: " + program.describe())
        pid = program.process.pid
        relay.report(rate)
        time.sleep(min(10, interval))  # the first lines' allocations (first paints, icons) are not growth
        cpu0, switches0 = cost(pid)
        relay.lines = 0.0
        relay.counting = True
        samples = []
        started = time.monotonic()
        while True:
            elapsed = time.monotonic() - started
            samples.append((elapsed, *memory_kib(pid)))
            print(f"{elapsed:7.0f} s  VmRSS {samples[-1][1]:,} KiB  RssAnon {samples[-1][2]:,} KiB", flush=True)
            if elapsed >= seconds or program.process.poll() is not None:
                break
            time.sleep(min(interval, seconds - elapsed) if seconds > elapsed else interval)
        relay.counting = False
        cpu1, switches1 = cost(pid)
        if program.process.poll() is not None:
            raise RuntimeError("this program ended during the run: " + program.describe())
        lines = max(relay.lines, 1)
        return samples, relay.lines, (cpu1 - cpu0) / 1e3 / lines, (switches1 - switches0) / lines
    finally:
        relay.report(0)
        program.close()
        desktop.close()
        relay.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--minutes", type=float, default=60)
    parser.add_argument("--interval", type=float, default=15, help="seconds between samples")
    parser.add_argument("--rate", type=float, default=2, help="status lines a second")
    options = parser.parse_args()
    harness.require("Xvfb", "tint2")
    with open("/proc/loadavg") as load:
        load_before = " ".join(load.read().split()[:3])
    samples, lines, cpu_us, switches = run(os.path.abspath(options.build), options.minutes * 60,
                                           options.interval, options.rate)
    with open("/proc/loadavg") as load:
        load_after = " ".join(load.read().split()[:3])
    print(f"\n{samples[-1][0] / 60:.1f} minutes, {len(samples)} samples every {options.interval:g} s, "
          f"{lines:.0f} status lines ({options.rate:g}/s and the stick's own); {os.cpu_count()} cores, "
          f"load average {load_before} before, {load_after} after\n")
    print("| | first | last | largest | growth a minute (least squares) |")
    print("|---|---|---|---|---|")
    for name, column in (("resident set (VmRSS)", 1), ("its anonymous part (RssAnon)", 2)):
        values = [sample[column] for sample in samples]
        growth = slope([(sample[0], sample[column]) for sample in samples])
        print(f"| {name} | {values[0]:,} KiB | {values[-1]:,} KiB | {max(values):,} KiB | {growth:.1f} KiB |")
    print(f"\nCPU per status line {cpu_us:.0f} µs, voluntary switches per line {switches:.2f}")


if __name__ == "__main__":
    main()
