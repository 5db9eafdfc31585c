"""The demo on a desktop with a real window manager: Xvfb with openbox managing the windows and
tint2 as panel and tray, as a person's session has them.

- Each window's type and state as the window manager reads them (xprop) against the table of the
  templates' styles; in tray mode no window of the program is on the taskbar.
- Every window's frame inside _NET_WORKAREA, at scale 1 on 1280x800 and at scale 2 on 2560x1600;
  the traffic window's frame clear of the main window's and of the tray icon; after the auto-hide
  the tray icon lies under no window, and a double-click on it brings the main window back.
- The pointer over the User Name field keeps the window up past ten seconds; moved off the window,
  it hides some five seconds later; over the graph the traffic window is opaque.
- Enter in the password field dials; Escape while connected hides the window with a tray, and asks
  "Disconnect on exit?" without one, a question Escape does not answer.
- The tray icon's tooltip as a StatusNotifierItem host reads it, through a small watcher of the
  test's own on a private session bus.
Screenshots go to tests/e2e/shots/ in the build folder.
"""

import json
import os
import shutil
import subprocess
import tempfile
import time
import unittest

import harness

OPAQUE = 0xFFFFFFFF
# Points of the main window's client area (pixels at scale 1): the User Name and Password fields.
USER_NAME = (90, 252)
PASSWORD = (240, 252)
# The windows' expected looks from their styles: window type, states that must be present and
# absent, and whether the frame offers a close function (the Motif hints' functions, bit 32).
STYLES = {
    "main, tray": ("_NET_WM_WINDOW_TYPE_UTILITY", {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"},
                   {"_NET_WM_STATE_ABOVE"}, False),
    "main, no tray": ("_NET_WM_WINDOW_TYPE_NORMAL", set(), {"_NET_WM_STATE_SKIP_TASKBAR"}, True),
    "traffic": ("_NET_WM_WINDOW_TYPE_UTILITY",
                {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER", "_NET_WM_STATE_ABOVE"}, set(), True),
    "Disconnect on exit?": ("_NET_WM_WINDOW_TYPE_DIALOG", {"_NET_WM_STATE_SKIP_TASKBAR"}, set(), False),
}


def cycle_script():
    """Steps the program runs by itself: the fields fill, then the dial the test starts is followed."""
    return ["wait:1019!=NA", "mark:filled", "wait:1048=Connected", "mark:connected"]


class WindowManagerTest(unittest.TestCase):
    def setUp(self):
        self.shots = os.path.join(ARGS.build, "tests", "e2e", "shots")
        os.makedirs(self.shots, exist_ok=True)
        self.folder = tempfile.mkdtemp(prefix="tovisk-e2e-wm-")
        self.addCleanup(shutil.rmtree, self.folder, True)
        self.program = harness.Program(ARGS.build)
        self.addCleanup(self.program.close)

    def desktop(self, **options):
        desktop = harness.Desktop(self.folder, window_manager=True, **options)
        self.addCleanup(desktop.close)
        return desktop

    # What the window manager sees.

    def prop(self, desktop, window, name):
        return desktop.run("xprop", "-id", str(window), name).split("=", 1)[-1].strip()

    def client(self, desktop, window):
        """The client rectangle on the screen (xwininfo's: xdotool counts a framed window's offset
        in its frame twice)."""
        values = {}
        for line in desktop.run("xwininfo", "-id", str(window)).splitlines():
            key, _, value = line.strip().partition(":")
            values[key] = value.strip()
        return tuple(int(values[key]) for key in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"))

    def frame(self, desktop, window):
        """The window's outer rectangle: its client rectangle and the frame openbox put round it."""
        x, y, width, height = self.client(desktop, window)
        extents = self.prop(desktop, window, "_NET_FRAME_EXTENTS")
        left, right, top, bottom = (int(value) for value in extents.split(",")) if "," in extents else (0,) * 4
        return x - left, y - top, width + left + right, height + top + bottom

    def work_area(self, desktop):
        values = [int(value) for value in desktop.run("xprop", "-root", "_NET_WORKAREA").split("=")[1].split(",")]
        return tuple(values[:4])

    def window(self, desktop, name):
        found = desktop.windows("--name", f"^{name}$")
        return found[0] if found else None

    def check_style(self, desktop, window, row):
        kind, present, absent, close = STYLES[row]
        self.assertIn(kind, self.prop(desktop, window, "_NET_WM_WINDOW_TYPE").split(",")[0], row)
        states = {state.strip() for state in self.prop(desktop, window, "_NET_WM_STATE").split(",")}
        self.assertTrue(present <= states, f"{row}: {states}")
        self.assertFalse(absent & states, f"{row}: {states}")
        functions = int(self.prop(desktop, window, "_MOTIF_WM_HINTS").split(",")[1], 16)
        self.assertEqual(bool(functions & 32), close, row)
        print(f"{row}: {kind}, {sorted(states)}, Motif functions {functions:#x}")

    def check_inside(self, desktop, window, what):
        area = self.work_area(desktop)
        x, y, width, height = harness.wait_until(lambda: self.framed(desktop, window), f"{what} framed")
        self.assertGreaterEqual(x, area[0], what)
        self.assertGreaterEqual(y, area[1], what)
        self.assertLessEqual(x + width, area[0] + area[2], f"{what} {(x, y, width, height)} in {area}")
        self.assertLessEqual(y + height, area[1] + area[3], f"{what} {(x, y, width, height)} in {area}")

    def check_apart(self, desktop, main, traffic, what):
        """The traffic window covers none of the main window: both in the corner, one above the other."""
        main_box = harness.wait_until(lambda: self.framed(desktop, main), f"main window framed {what}")
        traffic_box = harness.wait_until(lambda: self.framed(desktop, traffic), f"traffic window framed {what}")
        self.assertFalse(overlap(main_box, traffic_box), f"traffic {traffic_box} over main {main_box} {what}")
        print(f"{what}: main {main_box}, traffic {traffic_box}")
        return traffic_box

    def framed(self, desktop, window):
        """The frame once openbox has framed the window and the program has placed it."""
        box = self.frame(desktop, window)
        time.sleep(0.2)
        return box if box == self.frame(desktop, window) and box[2] > self.client(desktop, window)[2] else None

    def click_client(self, desktop, window, point, scale=1):
        x, y, _, _ = self.client(desktop, window)
        desktop.click(x + point[0] * scale, y + point[1] * scale)

    def start(self, desktop, env=None):
        self.program.start(["--demo"], cycle_script(), desktop, env)
        main = harness.wait_until(lambda: self.window(desktop, "Tovisk"), "the main window")
        traffic = harness.wait_until(lambda: self.window(desktop, "Traffic"), "the traffic window")
        return main, traffic

    def dial_with_enter(self, desktop, main):
        self.program.wait_mark("mark filled")
        self.click_client(desktop, main, PASSWORD)
        desktop.xdotool("type", "web")
        desktop.xdotool("key", "Return")
        self.program.wait_mark("mark connected")

    # The runs.

    def test_tray_mode(self):
        desktop = self.desktop()
        docked = desktop.tray_output_length()
        main, traffic = self.start(desktop)
        # The pointer comes over the User Name field before the five seconds of the start are out.
        self.click_client(desktop, main, USER_NAME)
        shown = time.monotonic()
        desktop.wait_tray("add_icon", since=docked, program=self.program)
        icon = harness.wait_until(lambda: tray_icon(desktop), "the tray icon's window")
        self.check_style(desktop, main, "main, tray")
        self.check_style(desktop, traffic, "traffic")
        self.check_inside(desktop, main, "main window")
        self.check_inside(desktop, traffic, "traffic window")
        traffic_box = self.check_apart(desktop, main, traffic, "at scale 1")
        self.assertFalse(overlap(traffic_box, icon), f"traffic {traffic_box} over the tray icon {icon}")
        desktop.screenshot(os.path.join(self.shots, "openbox-screen.png"))
        # No window of the program is on the taskbar: tint2 lists every client without skip-taskbar.
        for client in client_list(desktop):
            if desktop.xdotool("getwindowclassname", client).strip().lower() == "tovisk":
                self.assertIn("_NET_WM_STATE_SKIP_TASKBAR", self.prop(desktop, client, "_NET_WM_STATE"), client)

        # Over a field the window stays up past ten seconds.
        while time.monotonic() - shown < 10.5:
            time.sleep(0.5)
        self.assertTrue(desktop.windows("--name", "^Tovisk$"), "the window hid under the pointer")

        # Over the graph the traffic window is opaque; off it, translucent again.
        tx, ty, tw, th = self.client(desktop, traffic)
        desktop.xdotool("mousemove", tx + tw // 2, ty + th // 2)
        left = time.monotonic()
        harness.wait_until(lambda: self.opacity(desktop, traffic) == OPAQUE, "the traffic window opaque")
        desktop.xdotool("mousemove", 100, 100)
        harness.wait_until(lambda: self.opacity(desktop, traffic) < OPAQUE, "the traffic window translucent")
        # Off the window, it hides five seconds later.
        harness.wait_until(lambda: not desktop.windows("--name", "^Tovisk$"), "the main window hidden", 20)
        self.assertGreater(time.monotonic() - left, 4.0)
        # The tray icon lies under no window.
        for window in desktop.windows("--classname", "^tovisk$"):
            box = self.frame(desktop, window)
            if box[2] > 32:
                self.assertFalse(overlap(box, icon), f"window {box} over the tray icon {icon}")

        desktop.xdotool("mousemove", *centre(icon), "click", "--repeat", "2", "--delay", "80", "1")
        harness.wait_until(lambda: desktop.windows("--name", "^Tovisk$"), "the main window back")
        self.dial_with_enter(desktop, main)
        # Escape hides the connected window and asks nothing; the program runs on.
        desktop.xdotool("key", "Escape")
        harness.wait_until(lambda: not desktop.windows("--name", "^Tovisk$"), "the window hidden by Escape")
        self.assertIsNone(self.window(desktop, "Warning"))
        self.assertTrue(self.program.running(), self.program.describe())
        self.assertNotIn("Shutting down", self.program.log())

    def test_without_a_tray(self):
        desktop = self.desktop(tray=False)
        main, _ = self.start(desktop)
        self.check_style(desktop, main, "main, no tray")
        self.check_inside(desktop, main, "main window")
        self.dial_with_enter(desktop, main)
        desktop.xdotool("key", "Escape")
        box = harness.wait_until(lambda: self.window(desktop, "Warning"), "'Disconnect on exit?'")
        self.check_style(desktop, box, "Disconnect on exit?")
        self.assertIn(f"{int(main):#x}", self.prop(desktop, box, "WM_TRANSIENT_FOR"))
        # Centred on the main window (Qt centres the box's client area, which puts the frame off
        # by up to its title bar).
        mx, my, mw, mh = self.frame(desktop, main)
        bx, by, bw, bh = harness.wait_until(lambda: self.framed(desktop, box), "the box framed")
        self.assertLessEqual(abs((mx + mw // 2) - (bx + bw // 2)), 2)
        self.assertLessEqual(abs((my + mh // 2) - (by + bh // 2)), 25)
        desktop.screenshot(os.path.join(self.shots, "openbox-exit-question.png"))
        # Escape leaves the box up; Enter takes its default, Yes: hung up, recorded, ended.
        harness.wait_until(lambda: desktop.xdotool("getactivewindow").strip() == box, "the box active")
        desktop.xdotool("key", "Escape")
        desktop.xdotool("key", "Return")
        self.assertEqual(self.program.wait_exit(), 0, self.program.describe())
        # Answered No (by Escape), the connection would outlive the program unrecorded.
        self.assertEqual(len(self.program.history()), 1, self.program.describe())

    def test_scale_two(self):
        desktop = self.desktop(screen="2560x1600")
        main, traffic = self.start(desktop, {"QT_SCALE_FACTOR": "2"})
        self.check_inside(desktop, main, "main window at scale 2")
        self.check_inside(desktop, traffic, "traffic window at scale 2")
        self.check_apart(desktop, main, traffic, "at scale 2")
        desktop.screenshot(os.path.join(self.shots, "openbox-scale-2.png"))

    def test_the_tray_tooltip_through_a_status_notifier_watcher(self):
        """A StatusNotifierItem host reads the icon's tooltip: "Tovisk", then the state, operator,
        network type and signal, kept current as the stick's answers fill the window."""
        desktop = self.desktop(tray=False, accessible=True)
        watcher = desktop.spawn(["/usr/bin/python3", os.path.join(harness.HERE, "sni_watcher.py")],
                                stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
                                env=dict(os.environ, **desktop.environment()))
        self.addCleanup(watcher.stdout.close)
        self.assertIn("ready", harness.read_line(watcher.stdout, "the watcher"))
        self.program.start(["--demo"], cycle_script(), desktop)
        deadline = time.monotonic() + harness.BOUND
        tip = None
        while time.monotonic() < deadline:
            report = json.loads(harness.read_line(watcher.stdout, "the watcher's reports"))
            if "tooltip" in report:
                tip = "\n".join(part for part in report["tooltip"][1:] if part)
                if "vodafone ES" in tip:
                    break
        print(f"tooltip: {tip!r}")
        lines = (tip or "").split("\n")
        self.assertEqual(lines[:3], ["Tovisk", "Disconnected", "vodafone ES"], tip)
        self.assertEqual(len(lines), 5, tip)

    def opacity(self, desktop, window):
        value = self.prop(desktop, window, "_NET_WM_WINDOW_OPACITY")
        return int(value) if value.isdigit() else OPAQUE


def client_list(desktop):
    listed = desktop.run("xprop", "-root", "_NET_CLIENT_LIST").split("#", 1)[-1]
    return [str(int(item.strip(), 16)) for item in listed.split(",") if item.strip().startswith("0x")]


def tray_icon(desktop):
    """The icon's rectangle in the panel: the program's small window that tint2 embedded."""
    for window in desktop.windows("--classname", "^tovisk$"):
        box = desktop.geometry(window)
        if box[2] <= 32 and box[3] <= 32 and box[1] > 700:
            return box
    return None


def overlap(a, b):
    return a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]


def centre(box):
    x, y, width, height = box
    return x + width // 2, y + height // 2


if __name__ == "__main__":
    ARGS = harness.arguments()
    harness.require("Xvfb", "openbox", "tint2", "xdotool", "xprop", "xwininfo", "import", "dbus-daemon",
                    "/usr/libexec/at-spi-bus-launcher", "/usr/bin/python3")
    harness.require_module("/usr/bin/python3", "dbus")
    harness.run_tests()
