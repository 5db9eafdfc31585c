"""The demo as a person meets it: the window appears, discovery finds the simulated stick, the fields
fill, one Connect and Disconnect leave one History line, and Exit ends the program cleanly with the
system's start-up and shutdown lines, and nothing else, in "Log.txt".

--display offscreen: the offscreen platform, every click through the test script.
--display desktop: Xvfb with tint2 as the tray host; the tray icon docks, the window hides itself
and comes back on a double-click of the icon, the clicks are real pointer clicks (xdotool), a
screen reader's view (AT-SPI) shows the texts, and Exit is chosen from the tray menu, which opens
on a right-click with its bottom left corner at the pointer. SIGTERM with that menu open still
ends the program at once.
Screenshots go to tests/e2e/shots/ in the build folder.
"""

import os
import shutil
import signal
import tempfile
import time
import unittest

import harness

# The demo's Huawei stick, as the window shows it.
IDENTITY = {
    1019: "vodafone ES",       # operator
    1026: "huawei",            # manufacturer
    1027: "E1552",             # model
    1028: "353143031864565",   # IMEI
    1029: "11.608.13.02.00",   # firmware
    1030: "CD96TCPU",          # hardware, without the quotes the stick sends
}

# From the Exit command to the end of the process: the stop semantics promise a few seconds.
EXIT_BOUND = 10.0
# A menu item's height on the screen, with Qt's default style and font.
MENU_ITEM_HEIGHT = 22


def script(shots, prefix, clicks):
    """The cycle's steps; with `clicks` false the test clicks Connect and Disconnect and chooses Exit
    itself."""
    def click(step):
        return [step] if clicks else []
    return [
        *(f"wait:{control}={text}" for control, text in IDENTITY.items()),
        "wait:1025!=NA",  # the port: a pseudo-terminal's path
        "mark:filled",
        f"shot:main={shots}/{prefix}-main.png",
        *click("click:1000"),
        "wait:1048=Connected",
        "mark:connected",
        "wait:1013!=0 KB",  # the demo's traffic has reached the totals
        f"shot:main={shots}/{prefix}-main-connected.png",
        f"shot:traffic={shots}/{prefix}-traffic.png",
        "mark:shots",
        *click("click:1000"),
        "wait:1048=Disconnected",
        "mark:disconnected",
        *click("command:32773"),
    ]


class Cycle:
    """What both runs check once the script has reached Exit."""

    def setUp(self):
        self.shots = os.path.join(ARGS.build, "tests", "e2e", "shots")
        os.makedirs(self.shots, exist_ok=True)
        self.program = harness.Program(ARGS.build)
        self.addCleanup(self.program.close)
        self.started = time.time()

    def check_the_end(self, exit_step):
        """Status 0 soon after Exit, every step done, one History line, the exact log."""
        program = self.program
        harness.check_clean_exit(self, program, exit_step, EXIT_BOUND)

        history = program.history()
        self.assertEqual(len(history), 1, history)
        start, end, received, _ = harness.parse_history_line(history[0])
        self.assertLessEqual(self.started - 1, start, history)
        self.assertLessEqual(start, end, history)
        self.assertLessEqual(end, time.time() + 1, history)
        self.assertGreater(received, 0, history)
        self.assertEqual(program.log(), harness.start_lines() + harness.CYCLE_LINES, program.describe())


class Offscreen(Cycle, unittest.TestCase):
    def test_demo_cycle(self):
        steps = script(self.shots, "offscreen", clicks=True)
        self.program.start(["--demo"], steps)
        self.check_the_end(harness.step_line(steps, steps[-1]))


class Desktop(Cycle, unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        # tint2 takes some fifteen seconds to take the tray: one desktop serves every test here.
        cls.folder = tempfile.mkdtemp(prefix="tovisk-e2e-desktop-")
        cls.desktop = harness.Desktop(cls.folder, accessible=True)

    @classmethod
    def tearDownClass(cls):
        cls.desktop.close()
        shutil.rmtree(cls.folder, ignore_errors=True)

    def start_docked(self, script_steps):
        """Starts the demo; the rectangle of its tray icon once tint2 has docked it."""
        docked = self.desktop.tray_output_length()
        self.program.start(["--demo"], script_steps, self.desktop)
        self.desktop.wait_tray("add_icon", since=docked, program=self.program)
        return harness.wait_until(lambda: tray_icon(self.desktop), "the tray icon's window")

    def open_tray_menu(self, icon):
        """Right-clicks the icon; the menu's rectangle, its bottom left corner at the pointer."""
        self.desktop.click(*centre(icon), button=3)
        menu = harness.wait_until(lambda: popup_menu(self.desktop), "the tray menu")
        self.assertEqual((menu[0], menu[1] + menu[3]), centre(icon), menu)
        return menu

    def test_demo_cycle(self):
        program, desktop = self.program, self.desktop
        icon = self.start_docked(script(self.shots, "desktop", clicks=False))
        # With a tray the window hides itself after five seconds; a double-click brings it back.
        harness.wait_until(lambda: main_window(desktop), "the main window shown")
        harness.wait_until(lambda: not main_window(desktop), "the main window hidden by itself", 20)
        desktop.xdotool("mousemove", *centre(icon), "click", "--repeat", "2", "--delay", "80", "1")
        harness.wait_until(lambda: main_window(desktop), "the main window back after a double-click")

        program.wait_mark("mark filled")
        self.assertTrue(reads(desktop, "label", IDENTITY[1019]), "the operator, as a screen reader reads it")
        self.check_names(desktop.accessible())
        self.assertTrue(reads(desktop, "label", "Disconnected"))
        desktop.click(*centre(harness.wait_until(lambda: reads(desktop, "push button", "Connect"), "Connect")))
        program.wait_mark("mark connected")
        harness.wait_until(lambda: reads(desktop, "label", "Connected"), "'Connected' read")
        program.wait_mark("mark shots")
        desktop.screenshot(os.path.join(self.shots, "desktop-screen.png"))
        desktop.click(*centre(harness.wait_until(lambda: reads(desktop, "push button", "Disconnect"), "Disconnect")))
        program.wait_mark("mark disconnected")

        menu = self.open_tray_menu(icon)
        desktop.screenshot(os.path.join(self.shots, "desktop-tray-menu.png"))
        # Exit is the menu's last item.
        desktop.click(menu[0] + menu[2] // 2, menu[1] + menu[3] - MENU_ITEM_HEIGHT // 2)
        self.check_the_end("done")

    def check_names(self, items):
        """Every field, box and button of the windows has a name; the two Apply buttons differ by
        their descriptions; the graph is named by the rates it writes."""
        shown = [item for item in items if item["showing"]]
        for item in shown:
            if item["role"] in ("text", "password text", "combo box", "push button"):
                self.assertTrue(item["name"], f"a nameless {item['role']} at {item['extents']}")
        applies = [item["description"] for item in shown if item["role"] == "push button" and item["name"] == "Apply"]
        self.assertEqual(len(applies), 2, applies)
        self.assertNotEqual(applies[0], applies[1])
        self.assertTrue([item for item in shown if item["name"].startswith("Down: ") and ", Up: " in item["name"]],
                        "the graph's name")

    def test_sigterm_with_the_tray_menu_open(self):
        program = self.program
        icon = self.start_docked(["mark:up"])
        program.wait_mark("done")
        self.open_tray_menu(icon)
        program.process.send_signal(signal.SIGTERM)
        asked = time.monotonic()
        status = program.wait_exit()
        self.assertLess(time.monotonic() - asked, EXIT_BOUND, program.describe())
        self.assertEqual(status, 0, program.describe())
        self.assertTrue(program.log().endswith("Info : Initialize Huawei modem\nInfo : Application Shutting down\n"),
                        program.describe())


def main_window(desktop):
    return desktop.windows("--name", "^Tovisk$")


def tray_icon(desktop):
    """The icon's rectangle in the panel: the program's small window that tint2 embedded."""
    for window in desktop.windows("--classname", "^tovisk$"):
        box = desktop.geometry(window)
        if box[2] <= 32 and box[3] <= 32 and box[1] > 700:
            return box
    return None


def popup_menu(desktop):
    """The rectangle of the program's popup menu: its window that is neither a dialog nor the icon."""
    for window in desktop.windows("--classname", "^tovisk$"):
        box = desktop.geometry(window)
        if box[2] > 32 and box[3] > 32 and desktop.xdotool("getwindowname", window).strip() == "tovisk":
            return box
    return None


def reads(desktop, role, name):
    """The extents of a showing object with this role and name, or None."""
    for item in desktop.accessible():
        if item["role"] == role and item["name"] == name and item["showing"]:
            return item["extents"]
    return None


def centre(box):
    x, y, width, height = box
    return x + width // 2, y + height // 2


if __name__ == "__main__":
    ARGS = harness.arguments(display="offscreen")
    if ARGS.display == "desktop":
        harness.require("Xvfb", "tint2", "xdotool", "import", "dbus-daemon",
                        "/usr/libexec/at-spi-bus-launcher", "/usr/bin/python3")
        harness.require_module("/usr/bin/python3", "pyatspi")
    harness.run_tests("Desktop" if ARGS.display == "desktop" else "Offscreen")
