"""The built program as a person starts it: a process in a folder of its own, on the offscreen
display or on an X server with a tray host, read from outside through its files, the marks of its
test script, the X server and the accessibility bus.

Every wait here waits for a condition (a mark, a log line, tint2's output, a window) with a bound;
the bound only keeps a broken program from hanging the run.
"""

import argparse
import ctypes
import json
import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
# Sanitizer builds start, paint and stop several times slower than the plain build.
BOUND = 60.0
# The status by which CTest counts a test as skipped.
SKIPPED = 77
# The device descriptions by which discovery knows a stick's control port.
PORT_DESCRIPTIONS = {"huawei": "HUAWEI Mobile Connect - 3G PC UI Interface",
                     "ec169": "HUAWEI Mobile Connect - 3G PC UI Interface", "zte": "ZTE NMEA Device"}


# The log's lines of a connection made and hung up by the user, then Exit.
CYCLE_LINES = "Info : Dialing\nInfo : Disconnecting\nInfo : Application Shutting down\n"



def check_clean_exit(test, program, exit_step, bound):
    """Once `exit_step` is marked, the program ends with status 0 within `bound` seconds, its
    script done."""
    program.wait_mark(exit_step)
    asked = time.monotonic()
    status = program.wait_exit()
    test.assertLess(time.monotonic() - asked, bound, program.describe())
    test.assertEqual(status, 0, program.describe())
    test.assertEqual(program.marks()[-1], "done", program.describe())

def start_lines(dialect="huawei"):
    """The log's lines from the program's start to the driver's start-up on a stick of `dialect`."""
    maker = "ZTE" if dialect == "zte" else "Huawei"
    return (
        "---------------------------------- Application Starting ----------------------------------\n"
        "Info : Initializing main dialog\n"
        "Info : Searching for modem\n"
        "Info : Ports List :\n"
        f"\t{PORT_DESCRIPTIONS[dialect]}\n"
        "Info : Modem Found\n"
        f"Info : Creating a {maker} Modem\n"
        f"Info : Initialize {maker} modem\n"
    )


def die_with_parent():
    """In a child, before it runs: end it when the test ends, however the test is ended (a CTest
    time-out kills the test, and an Xvfb or a program left behind would outlive the run)."""
    PR_SET_PDEATHSIG = 1
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGKILL)


def require(*tools):
    """Ends the test as skipped, saying what is missing, when a tool it needs is not installed."""
    missing = [tool for tool in tools if shutil.which(tool) is None and not os.path.exists(tool)]
    if missing:
        print(f"e2e: skipped, not installed: {' '.join(missing)} (scripts/setup.sh installs them)")
        sys.exit(SKIPPED)


def require_module(python, module):
    """Ends the test as skipped when `python` cannot import `module`."""
    if subprocess.run([python, "-c", f"import {module}"], capture_output=True).returncode != 0:
        print(f"e2e: skipped, {python} has no module {module} (scripts/setup.sh installs it)")
        sys.exit(SKIPPED)


def wait_until(condition, what, bound=BOUND):
    """The first true value of condition(), polled until `bound` seconds have passed."""
    deadline = time.monotonic() + bound
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError(f"{what}: not within {bound:.0f} s")
        time.sleep(0.02)


def read_text(path):
    try:
        with open(path, encoding="utf-8", errors="replace") as file:
            return file.read()
    except FileNotFoundError:
        return ""


class Program:
    """One run of the program in a fresh folder, which is its working directory and its home."""

    def __init__(self, build):
        self.build = build
        self.folder = tempfile.mkdtemp(prefix="tovisk-e2e-")
        self.home = os.path.join(self.folder, "home")
        self.runtime = os.path.join(self.folder, "runtime")
        os.mkdir(self.home)
        os.mkdir(self.runtime, 0o700)
        self.marks_path = os.path.join(self.folder, "marks.txt")
        self.process = None
        self.helpers = []

    def path(self, name):
        return os.path.join(self.folder, name)

    def environment(self, script, desktop, extra):
        env = {key: value for key, value in os.environ.items()
               if not key.startswith(("TOVISK_", "QT_", "XDG_", "DISPLAY", "DBUS_SESSION_BUS"))}
        env.update(HOME=self.home, XDG_RUNTIME_DIR=self.runtime, TOVISK_TEST_MARKS=self.marks_path,
                   TOVISK_TEST_SCRIPT=";".join(script))
        if desktop is None:
            env["QT_QPA_PLATFORM"] = "offscreen"
        else:
            env.update(desktop.environment(), QT_QPA_PLATFORM="xcb")
        env.update(extra or {})
        return env

    def start(self, args=(), script=(), desktop=None, env=None, wrapper=()):
        """Starts the program with `args`, its test script's steps, and `env` on top; `wrapper` is a
        command line that runs it (umockdev-run ... --)."""
        program = os.path.join(self.build, "src", "tovisk")
        with open(self.path("stdout.txt"), "w") as out, open(self.path("stderr.txt"), "w") as err:
            self.process = subprocess.Popen([*wrapper, program, *args], cwd=self.folder, stdin=subprocess.DEVNULL,
                                            stdout=out, stderr=err, preexec_fn=die_with_parent,
                                            env=self.environment(script, desktop, env))
        return self

    def start_stick(self, dialect, *args):
        """A tovisk-e2e-stick of its own, listed as the only serial device; returns the process."""
        stick = subprocess.Popen([os.path.join(self.build, "tests", "e2e", "tovisk-e2e-stick"),
                                  "--dialect", dialect, *args],
                                 stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, text=True,
                                 preexec_fn=die_with_parent)
        self.helpers.append(stick)
        port = read_line(stick.stdout, "the stick's port path")
        with open(self.path("devices.list"), "w") as devices:
            devices.write(f"{port}\t{PORT_DESCRIPTIONS[dialect]}\n")
        return stick

    def real_mode_env(self):
        """The real program's environment against the listed devices and the simulated dial-up."""
        return {"TOVISK_SERIAL_DEVICES": self.path("devices.list"), "TOVISK_SERIAL_UDEV": "0",
                "TOVISK_DIALUP": "sim"}

    # What the program wrote.

    def find(self, name):
        """A file the program writes: in its working directory, or in a folder of its own under home."""
        if os.path.exists(self.path(name)):
            return self.path(name)
        for folder, _, files in os.walk(self.home):
            if name in files:
                return os.path.join(folder, name)
        return self.path(name)

    def log(self):
        return read_text(self.find("Log.txt"))

    def history(self):
        return read_text(self.find("History")).splitlines()

    def marks(self):
        return read_text(self.marks_path).splitlines()

    def errors(self):
        return read_text(self.path("stderr.txt"))

    def describe(self):
        """What a failed check prints: the marks, the log and the program's standard error."""
        return (f"\n-- folder {self.folder}\n-- marks:\n{os.linesep.join(self.marks())}"
                f"\n-- Log.txt:\n{self.log()}\n-- stderr:\n{self.errors()[-4000:]}")

    # Waits.

    def wait_mark(self, line, bound=BOUND):
        """Until the marks file holds `line` (a mark, a step line, or "done")."""
        def seen():
            marks = self.marks()
            failed = [mark for mark in marks if mark.startswith("failed:")]
            if failed:
                raise AssertionError(f"the script failed: {failed[0]}{self.describe()}")
            if line in marks:
                return True
            if self.process.poll() is not None:
                raise AssertionError(f"the program ended ({self.process.returncode}) before "
                                     f"{line!r}{self.describe()}")
            return False
        wait_until(seen, f"mark {line!r}", bound)

    def wait_log(self, text, bound=BOUND):
        wait_until(lambda: text in self.log(), f"{text!r} in Log.txt{self.describe()}", bound)

    def wait_exit(self, bound=BOUND):
        """The exit status, once the program has ended within `bound` seconds."""
        try:
            return self.process.wait(timeout=bound)
        except subprocess.TimeoutExpired:
            raise AssertionError(f"the program did not end within {bound:.0f} s{self.describe()}")

    def running(self):
        return self.process is not None and self.process.poll() is None

    # Costs, from /proc.

    def tasks(self):
        tasks = f"/proc/{self.process.pid}/task"
        return [f"{tasks}/{task}" for task in os.listdir(tasks)]

    def cpu_seconds(self):
        """Time on a CPU of the threads alive now, to the nanosecond (the scheduler's count)."""
        return sum(int(read_text(f"{task}/schedstat").split()[0]) for task in self.tasks()) / 1e9

    def wakeups(self):
        """Context switches of the threads alive now: how often the process woke."""
        total = 0
        for task in self.tasks():
            for line in read_text(f"{task}/status").splitlines():
                if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                    total += int(line.split()[1])
        return total

    def resident_kib(self):
        for line in read_text(f"/proc/{self.process.pid}/status").splitlines():
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
        return 0

    def close(self, keep=False):
        """Ends whatever still runs; keeps the folder when asked (a failed test's evidence)."""
        for process in [self.process, *self.helpers]:
            if process is not None and process.poll() is None:
                process.kill()
                process.wait()
        for helper in self.helpers:
            helper.stdout.close()
        if not keep:
            shutil.rmtree(self.folder, ignore_errors=True)


def step_line(steps, step):
    """The mark line the seam writes as `step` of `steps` starts (steps count from 1)."""
    return f"step {steps.index(step) + 1} {step}"


def read_line(stream, what, bound=BOUND):
    ready, _, _ = select.select([stream], [], [], bound)
    if not ready:
        raise AssertionError(f"{what}: nothing within {bound:.0f} s")
    line = stream.readline().strip()
    if not line:
        raise AssertionError(f"{what}: the helper ended without it")
    return line


class Desktop:
    """An X server (Xvfb) with tint2 as its tray host, and an accessibility bus when asked; with
    `window_manager`, openbox manages the windows (started before the panel, as a session does);
    without `tray`, no panel runs at all."""

    def __init__(self, folder, accessible=False, window_manager=False, tray=True, screen="1280x800"):
        self.folder = folder
        self.processes = []
        self.bus = None
        self.screen = screen
        self.tray_log = os.path.join(folder, "tint2.log")
        try:
            self.start(accessible, window_manager, tray)
        except BaseException:
            self.close()
            raise

    def start(self, accessible, window_manager, tray):
        # tint2's configuration and the accessibility bus's socket go here, not in the user's home.
        self.home = os.path.join(self.folder, "desktop-home")
        os.makedirs(self.home, exist_ok=True)
        self.display = self.start_x()
        env = dict(os.environ, DISPLAY=self.display, HOME=self.home)
        if window_manager:
            self.spawn(["openbox"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
            wait_until(lambda: "window id" in self.run("xprop", "-root", "_NET_SUPPORTING_WM_CHECK"),
                       "openbox managing the screen")
        if tray:
            with open(self.tray_log, "w") as log:
                self.spawn(["tint2", "-c", os.path.join(HERE, "tint2rc")], stdout=log, stderr=log, env=env)
        if accessible:
            self.start_accessibility_bus()
        if tray:
            # Before this line tint2 has not taken the tray, and the program would see none.
            self.wait_tray("systray started")

    def spawn(self, command, **kwargs):
        process = subprocess.Popen(command, stdin=subprocess.DEVNULL, preexec_fn=die_with_parent, **kwargs)
        self.processes.append(process)
        return process

    def start_x(self):
        # Xvfb picks a free display and writes its number, so parallel runs never collide.
        reader, writer = os.pipe()
        self.spawn(["Xvfb", "-displayfd", str(writer), "-screen", "0", f"{self.screen}x24", "-nolisten", "tcp"],
                   pass_fds=(writer,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(writer)
        with os.fdopen(reader) as numbers:
            return ":" + read_line(numbers, "Xvfb's display number")

    def start_accessibility_bus(self):
        bus = self.spawn(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.bus = read_line(bus.stdout, "the session bus address")
        env = {key: value for key, value in os.environ.items() if key != "XDG_RUNTIME_DIR"}
        self.spawn(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                   env=dict(env, HOME=self.home, **self.environment()), stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)

    def environment(self):
        env = {"DISPLAY": self.display}
        if self.bus is not None:
            env.update(DBUS_SESSION_BUS_ADDRESS=self.bus, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        return env

    def tray_output_length(self):
        return len(read_text(self.tray_log))

    def wait_tray(self, text, since=0, program=None, bound=BOUND):
        """Until tint2's output holds `text` after its first `since` characters; a `program` that
        ends meanwhile fails the wait at once."""
        def seen():
            if program is not None and not program.running():
                raise AssertionError(f"the program ended ({program.process.returncode}) before "
                                     f"{text!r} in tint2's output{program.describe()}")
            return text in read_text(self.tray_log)[since:]
        wait_until(seen, f"{text!r} in tint2's output", bound)

    def run(self, *command):
        result = subprocess.run(command, env=dict(os.environ, **self.environment()), capture_output=True,
                                text=True, timeout=BOUND)
        return result.stdout

    def xdotool(self, *args):
        return self.run("xdotool", *map(str, args))

    def windows(self, *search):
        """The ids of the visible windows that `xdotool search` finds with these terms."""
        return self.xdotool("search", "--onlyvisible", *search).split()

    def geometry(self, window):
        """(x, y, width, height) of a window on the screen."""
        values = dict(line.split("=", 1) for line in self.xdotool("getwindowgeometry", "--shell", window).split())
        return tuple(int(values[key]) for key in ("X", "Y", "WIDTH", "HEIGHT"))

    def click(self, x, y, button=1):
        self.xdotool("mousemove", x, y, "click", button)

    def screenshot(self, path):
        self.run("import", "-window", "root", path)

    def accessible(self, application="tovisk"):
        """Every object of the application as a screen reader reads it: role, name, showing, extents."""
        output = self.run("/usr/bin/python3", os.path.join(HERE, "atspi_texts.py"), application)
        return json.loads(output or "[]")

    def close(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.send_signal(signal.SIGTERM)
        for process in reversed(self.processes):
            try:
                process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
            if process.stdout is not None:
                process.stdout.close()


def parse_history_line(line):
    """(start, end, received, sent) of a "History" line, times as Unix seconds."""
    fields = [int(field) for field in line.split(";")]
    if len(fields) != 6:
        raise AssertionError(f"not six fields: {line!r}")
    # FILETIME counts 100 ns steps from 1601.
    def seconds(high, low):
        return ((high << 32) | low) / 1e7 - 11644473600
    return seconds(fields[0], fields[1]), seconds(fields[2], fields[3]), fields[4], fields[5]


def arguments(**options):
    """The command line: the build folder, then the file's own options with their defaults."""
    parser = argparse.ArgumentParser()
    parser.add_argument("build", type=os.path.abspath)
    for name, default in options.items():
        parser.add_argument(f"--{name}", default=default, type=type(default))
    return parser.parse_args()


def run_tests(*names):
    """Runs the calling file's tests, or the named ones; the status is what CTest reads."""
    unittest.main(argv=[sys.argv[0], *names], verbosity=2)
