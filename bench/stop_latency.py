#!/usr/bin/env python3
"""How long the program takes to end after SIGTERM, at several moments of its run.

Usage: bench/stop_latency.py [BUILD_DIR] [RUNS]   (prints a Markdown section)

Moments: during discovery (three listed modem ports that never answer, each probe waiting up to two
seconds; SIGTERM as soon as "Info : Modem Found" is in Log.txt, or at a fixed time after the start),
and in the demo while it dials and while its connection is up (at a fixed time after the start). The time is taken from the
signal to the end of the process, as waitpid sees it.
"""
import os
import signal
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build"))
RUNS = int(sys.argv[2]) if len(sys.argv) > 2 else 10
PROGRAM = os.path.join(BUILD, "src", "tovisk")
PORT_DESCRIPTION = "HUAWEI Mobile Connect - 3G PC UI Interface"


def wait_for_log(folder, text, bound=30.0):
    path = os.path.join(folder, "Log.txt")
    until = time.monotonic() + bound
    while time.monotonic() < until:
        try:
            with open(path, encoding="utf-8", errors="replace") as log:
                if text in log.read():
                    return True
        except FileNotFoundError:
            pass
        time.sleep(0.005)
    return False


def stop_time(process):
    start = time.monotonic()
    process.send_signal(signal.SIGTERM)
    code = process.wait(timeout=30)
    return time.monotonic() - start, code


def during_discovery(after_seconds=None):
    with tempfile.TemporaryDirectory() as folder:
        masters = []
        with open(os.path.join(folder, "devices.list"), "w") as devices:
            for _ in range(3):
                master, slave = os.openpty()
                masters.append(master)
                devices.write(f"{os.ttyname(slave)}\t{PORT_DESCRIPTION}\n")
                os.close(slave)
        env = dict(os.environ, TOVISK_SERIAL_DEVICES=os.path.join(folder, "devices.list"),
                   TOVISK_SERIAL_UDEV="0", TOVISK_DIALUP="sim", QT_QPA_PLATFORM="offscreen")
        process = subprocess.Popen([PROGRAM], cwd=folder, env=env, stdin=subprocess.DEVNULL,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            if after_seconds is not None:
                time.sleep(after_seconds)
            elif not wait_for_log(folder, "Info : Modem Found\n"):
                raise RuntimeError("discovery did not start")
            return stop_time(process)
        finally:
            if process.poll() is None:
                process.kill()
            for master in masters:
                os.close(master)


def in_demo(after_seconds):
    with tempfile.TemporaryDirectory() as folder:
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
        process = subprocess.Popen([PROGRAM, "--demo", "--connected-for", "60"], cwd=folder, env=env,
                                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        try:
            time.sleep(after_seconds)
            return stop_time(process)
        finally:
            if process.poll() is None:
                process.kill()


MOMENTS = [
    ("discovery: first of three silent ports, once it is in Log.txt", during_discovery),
    ("discovery: 3 s after start (second port)", lambda: during_discovery(3.0)),
    ("demo, 3.5 s after start (dialing)", lambda: in_demo(3.5)),
    ("demo, 7 s after start (connected)", lambda: in_demo(7.0)),
]

print("## Stop latency")
print()
print(f"Program `{os.path.relpath(PROGRAM, ROOT)}`, {RUNS} runs per moment; time from SIGTERM to the")
print("end of the process. Machine: " + f"{os.cpu_count()} cores, load average "
      + "{:.1f}".format(os.getloadavg()[0]) + ".")
print()
print("| Moment | Median | Max | Exit status |")
print("|---|---|---|---|")
for name, run in MOMENTS:
    times, codes = [], set()
    for _ in range(RUNS):
        seconds, code = run()
        times.append(seconds)
        codes.add(code)
    print(f"| {name} | {statistics.median(times) * 1000:.0f} ms | {max(times) * 1000:.0f} ms | "
          + ", ".join(str(c) for c in sorted(codes)) + " |")
