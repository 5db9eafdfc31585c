#!/usr/bin/env python3
"""This program beside ModemManager on the same simulated stick's answers. Run by hand, not in CI.

Needs Debian's `modemmanager` (1.20: `ModemManager --test-session --test-no-udev --test-enable`),
dbus-daemon, gdbus (libglib2.0-bin), Xvfb and tint2, and a build with its tests (`tovisk-modemsim`
and the program's test script).

Each program gets a `tovisk-modemsim --dialect huawei` of its own, reached through a relay that
counts the lines the stick sends and adds `^RSSI` lines of its own at a fixed rate:
  - this program, as a person runs it: on Xvfb with tint2 as its tray host, the stick's relay a
    pseudo-terminal listed as the only serial device, the simulated dial-up service;
  - ModemManager in its test mode on a private session bus, given the stick with `Test.SetProfile`
    as a virtual port, a Unix socket the relay listens on, with its generic plugin (its Huawei plugin
    aborts on a virtual port), then enabled, as it is only then that it asks for operator and signal.

Printed for both, and their ratio:
  start-up:  from exec to operator and signal known (this program: shown in its window; ModemManager:
             its Modem3gpp.OperatorName and Modem.SignalQuality properties);
  per line:  CPU time (every thread, /proc/PID/task/*/schedstat) and voluntary context switches per
             line the stick sent, over SECONDS of `^RSSI:17` lines at RATE a second; beside them the
             two-wake-up floor of bench/modem_path_bench in the same run, at a line every 100 ms;
  memory:    each program's resident set at the start, the end and the largest of the window, sampled
             through it, and its growth a minute (run with --seconds 3600 for an hour).

Usage: bench/peer_side_by_side.py [--build DIR] [--rounds N] [--seconds S] [--rate R] [--delay MS]
"""

import argparse
import os
import re
import select
import socket
import subprocess
import sys
import tempfile
import threading
import time
import tty

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
import harness  # noqa: E402

BOUND = 60.0
STATUS_LINE = b"\r\n^RSSI:17\r\n"
OPERATOR = "vodafone ES"


class Relay(threading.Thread):
    """Bytes both ways between a program's end and a tovisk-modemsim's pseudo-terminal. Counts the
    lines the stick sends while `counting`, and adds a status line every 1/rate s while `reporting`,
    the next of `status_lines` each time."""

    def __init__(self, build, delay, accept=None, status_lines=(STATUS_LINE,)):
        super().__init__(daemon=True)
        self.status_lines = status_lines
        self.sent = 0
        arguments = [os.path.join(build, "tools", "modemsim", "tovisk-modemsim"), "--dialect", "huawei"]
        if delay:
            arguments += ["--delay", str(delay)]
        self.stick = subprocess.Popen(arguments, stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True,
                                      preexec_fn=harness.die_with_parent)
        self.stick_fd = os.open(harness.read_line(self.stick.stdout, "the stick's port"), os.O_RDWR | os.O_NOCTTY)
        tty.setraw(self.stick_fd)
        self.accept = accept
        self.outer = None
        if accept is None:
            self.outer, slave = os.openpty()
            tty.setraw(self.outer)
            self.port = os.ttyname(slave)
            self.slave = slave
        self.lock = threading.Lock()
        self.counting = False
        self.lines = 0.0
        self.rate = 0.0
        self.stopping = False

    def report(self, rate):
        with self.lock:
            self.rate = rate

    def send_outer(self, data):
        if self.outer is None:
            return
        if isinstance(self.outer, socket.socket):
            self.outer.sendall(data)
        else:
            os.write(self.outer, data)

    def count(self, data):
        # The stick frames every line as CR LF, the line, CR LF.
        if self.counting:
            self.lines += data.count(b"\n") / 2

    def run(self):
        due = time.monotonic()
        while not self.stopping:
            watched = [self.stick_fd]
            if self.outer is not None:
                watched.append(self.outer)
            if self.accept is not None:
                watched.append(self.accept)
            with self.lock:
                rate = self.rate
            wait = max(0.0, due - time.monotonic()) if rate else 0.2
            ready, _, _ = select.select(watched, [], [], wait)
            if self.accept is not None and self.accept in ready:
                # ModemManager closes the port after probing and opens it again to enable the modem.
                self.outer, _ = self.accept.accept()
            if self.outer is not None and self.outer in ready:
                data = self.outer.recv(4096) if isinstance(self.outer, socket.socket) else os.read(self.outer, 4096)
                if data:
                    os.write(self.stick_fd, data)
                elif isinstance(self.outer, socket.socket):
                    self.outer = None
            if self.stick_fd in ready:
                data = os.read(self.stick_fd, 4096)
                self.count(data)
                self.send_outer(data)
            if rate and time.monotonic() >= due:
                due += 1.0 / rate
                if self.counting:
                    self.lines += 1
                self.send_outer(self.status_lines[self.sent % len(self.status_lines)])
                self.sent += 1

    def close(self):
        self.stopping = True
        self.join(2)
        self.stick.terminate()
        self.stick.wait()


def threads_of(pid):
    return [os.path.join("/proc", str(pid), "task", t) for t in os.listdir(f"/proc/{pid}/task")]


def cost(pid):
    """CPU nanoseconds and voluntary context switches of every living thread."""
    cpu = switches = 0
    for task in threads_of(pid):
        try:
            with open(os.path.join(task, "schedstat")) as stat:
                cpu += int(stat.read().split()[0])
            with open(os.path.join(task, "status")) as status:
                switches += int(re.search(r"^voluntary_ctxt_switches:\s+(\d+)", status.read(), re.M).group(1))
        except (FileNotFoundError, ProcessLookupError):
            pass
    return cpu, switches


def resident_kib(pid):
    with open(f"/proc/{pid}/status") as status:
        return int(re.search(r"^VmRSS:\s+(\d+)", status.read(), re.M).group(1))


def measure_window(relay, pid, seconds, rate):
    relay.report(rate)
    time.sleep(2)  # the first lines' start-up (allocations, first paints) is not the steady cost
    memory_start = resident_kib(pid)
    cpu0, sw0 = cost(pid)
    relay.lines = 0.0
    relay.counting = True
    # Resident memory sampled through the window, some 120 times (each sample wakes nothing of it).
    samples = []
    started = time.monotonic()
    step = max(1.0, seconds / 120)
    while time.monotonic() - started < seconds:
        time.sleep(min(step, max(0.0, seconds - (time.monotonic() - started))))
        samples.append((time.monotonic() - started, resident_kib(pid)))
    relay.counting = False
    cpu1, sw1 = cost(pid)
    relay.report(0)
    lines = max(relay.lines, 1)
    return {"cpu_us": (cpu1 - cpu0) / 1e3 / lines, "switches": (sw1 - sw0) / lines, "lines": relay.lines,
            "rss": (memory_start, samples[-1][1], max(kib for _, kib in samples)), "slope": slope(samples)}


def slope(samples):
    """KiB a minute of the least-squares line through (seconds, KiB)."""
    n = len(samples)
    mean_t = sum(t for t, _ in samples) / n
    mean_k = sum(k for _, k in samples) / n
    spread_t = sum((t - mean_t) ** 2 for t, _ in samples)
    return 60 * sum((t - mean_t) * (k - mean_k) for t, k in samples) / spread_t if spread_t else 0.0


def pauses(seconds):
    """The test script's steps that hold the program for `seconds`: a pause is at most an hour, so a
    longer hold takes several."""
    step_ms = 600000
    return [f"pause:{step_ms}"] * (int(seconds * 1000) // step_ms + 1)


def start_on_relay(program, desktop, relay, hold_seconds):
    """Starts the windowed program on the relay's port, to mark "fields" once operator and signal
    are shown and then stay for `hold_seconds`; returns the time it was started."""
    with open(program.path("devices.list"), "w") as devices:
        devices.write(f"{relay.port}\t{harness.PORT_DESCRIPTIONS['huawei']}\n")
    script = [f"wait:1019={OPERATOR}", "wait:1055!=0%", "mark:fields", *pauses(hold_seconds)]
    started = time.monotonic()
    program.start(script=script, desktop=desktop, env=program.real_mode_env())
    return started


def run_program(build, seconds, rate, delay):
    relay = Relay(build, delay)
    relay.start()
    program = harness.Program(build)
    desktop = harness.Desktop(program.folder)
    try:
        started = start_on_relay(program, desktop, relay, seconds + 60)
        while "mark fields" not in program.marks():
            if time.monotonic() - started > BOUND or program.process.poll() is not None:
                raise RuntimeError("this program did not show operator and signal: " + program.describe())
            time.sleep(0.002)
        start_up = time.monotonic() - started
        window = measure_window(relay, program.process.pid, seconds, rate)
        return start_up, window
    finally:
        program.close()
        desktop.close()
        relay.close()


def gdbus(address, *arguments):
    # Enabling waits for every command of the modem's enabling sequence, a minute with a slow stick.
    return subprocess.run(["gdbus", "call", "--session", "--timeout", str(int(BOUND)), "--dest",
                           "org.freedesktop.ModemManager1", *arguments],
                          env=dict(os.environ, DBUS_SESSION_BUS_ADDRESS=address), capture_output=True,
                          text=True, timeout=BOUND + 10)


def wait_for(what, check):
    started = time.monotonic()
    while True:
        result = check()
        if result:
            return result
        if time.monotonic() - started > BOUND:
            raise RuntimeError("ModemManager: no " + what)
        time.sleep(0.01)


def run_peer(build, seconds, rate, delay):
    folder = tempfile.mkdtemp(prefix="tovisk-peer-")
    listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    port = os.path.join(folder, "stick")
    listener.bind(port)
    listener.listen(1)
    relay = Relay(build, delay, accept=listener)
    relay.start()
    bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"], stdout=subprocess.PIPE,
                           text=True, preexec_fn=harness.die_with_parent)
    address = harness.read_line(bus.stdout, "the session bus address")
    manager = None
    try:
        started = time.monotonic()
        with open(os.path.join(folder, "mm.log"), "w") as log:
            manager = subprocess.Popen(["ModemManager", "--test-session", "--test-no-udev", "--test-enable"],
                                       env=dict(os.environ, DBUS_SESSION_BUS_ADDRESS=address), stdout=log,
                                       stderr=log, preexec_fn=harness.die_with_parent)
        root = ["--object-path", "/org/freedesktop/ModemManager1"]
        wait_for("Test interface", lambda: gdbus(address, *root, "--method",
                                                 "org.freedesktop.ModemManager1.Test.SetProfile", "stick",
                                                 "generic", f"['{port}']").returncode == 0)

        def modem_path():
            found = gdbus(address, *root, "--method", "org.freedesktop.DBus.ObjectManager.GetManagedObjects")
            paths = re.findall(r"objectpath '(/org/freedesktop/ModemManager1/Modem/\d+)'", found.stdout)
            return paths[0] if paths else None

        modem = ["--object-path", wait_for("modem", modem_path)]

        def get(interface, name):
            return gdbus(address, *modem, "--method", "org.freedesktop.DBus.Properties.Get",
                         "org.freedesktop.ModemManager1." + interface, name).stdout

        wait_for("enabled modem", lambda: gdbus(address, *modem, "--method", "org.freedesktop.ModemManager1.Modem.Enable",
                                                "true").returncode == 0)
        wait_for("operator and signal", lambda: OPERATOR in get("Modem.Modem3gpp", "OperatorName") and
                 not re.search(r"\(uint32 0,", get("Modem", "SignalQuality")))
        start_up = time.monotonic() - started
        window = measure_window(relay, manager.pid, seconds, rate)
        return start_up, window
    finally:
        if manager is not None:
            manager.terminate()
            manager.wait()
        bus.terminate()
        bus.wait()
        relay.close()
        listener.close()


def floor(build):
    """The two-wake-up floor at the status lines' pace, CPU per line and switches per read, of
    bench/modem_path_bench."""
    out = subprocess.run([os.path.join(build, "bench", "modem_path_bench"),
                          "--benchmark_filter=FloorAtStatusLinePace"], capture_output=True, text=True,
                         timeout=120).stdout
    cpu = float(re.search(r"cpu_us/line=([\d.]+)", out).group(1))
    switches = float(re.search(r"vcsw/read=([\d.]+)", out).group(1))
    return cpu, switches


def spread(values, unit, digits=2):
    low, high = min(values), max(values)
    return f"{low:.{digits}f}{unit}" if f"{low:.{digits}f}" == f"{high:.{digits}f}" else \
        f"{low:.{digits}f} to {high:.{digits}f}{unit}"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--seconds", type=int, default=60)
    parser.add_argument("--rate", type=float, default=10)
    parser.add_argument("--delay", type=int, default=0, help="the stick's pause before each answer, in ms")
    options = parser.parse_args()
    harness.require("Xvfb", "tint2", "dbus-daemon", "gdbus", "ModemManager")
    build = os.path.abspath(options.build)
    rows = {"tovisk": [], "mm": [], "floor": []}
    for _ in range(options.rounds):
        rows["tovisk"].append(run_program(build, options.seconds, options.rate, options.delay))
        rows["mm"].append(run_peer(build, options.seconds, options.rate, options.delay))
        rows["floor"].append(floor(build))
    with open("/proc/loadavg") as load:
        average = " ".join(load.read().split()[:3])
    print(f"{options.rounds} rounds; stick delay {options.delay} ms; {options.seconds} s of ^RSSI lines at "
          f"{options.rate:g}/s; {os.cpu_count()} cores, load average {average}\n")
    print("| | this program | ModemManager | ratio (this / peer) | floor |")
    print("|---|---|---|---|---|")
    ours = [start for start, _ in rows["tovisk"]]
    peer = [start for start, _ in rows["mm"]]
    print(f"| exec to operator and signal known | {spread(ours, ' s')} | {spread(peer, ' s')} | "
          f"{spread([a / b for a, b in zip(ours, peer)], '')} | |")
    ours = [w["cpu_us"] for _, w in rows["tovisk"]]
    peer = [w["cpu_us"] for _, w in rows["mm"]]
    floors = [cpu for cpu, _ in rows["floor"]]
    print(f"| CPU per status line | {spread(ours, ' µs', 0)} | {spread(peer, ' µs', 0)} | "
          f"{spread([a / b for a, b in zip(ours, peer)], '')} | {spread(floors, ' µs', 0)} "
          f"(this / floor {spread([a / b for a, b in zip(ours, floors)], '')}) |")
    ours = [w["switches"] for _, w in rows["tovisk"]]
    peer = [w["switches"] for _, w in rows["mm"]]
    print(f"| voluntary switches per line | {spread(ours, '')} | {spread(peer, '')} | | "
          f"{spread([s for _, s in rows['floor']], '')} |")
    print(f"| lines in the window | {spread([w['lines'] for _, w in rows['tovisk']], '', 0)} | "
          f"{spread([w['lines'] for _, w in rows['mm']], '', 0)} | | |")
    def memory(name):
        return ", ".join(f"{a} / {b} / {c} KiB" for a, b, c in (w["rss"] for _, w in rows[name]))

    def growth(name):
        return spread([w["slope"] for _, w in rows[name]], " KiB", 1)

    print(f"| resident memory, start / end / largest of the window | {memory('tovisk')} | {memory('mm')} | | |")
    print(f"| its growth a minute (least squares) | {growth('tovisk')} | {growth('mm')} | | |")


if __name__ == "__main__":
    main()
