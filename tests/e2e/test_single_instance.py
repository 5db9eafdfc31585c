"""One program per data folder: a second start with the same folder shows the running one's main
window (hidden by then, as it hides itself beside a tray) and ends with status 0; after kill -9 of
the first, a new start runs; a start with another data folder runs alongside. Under Xvfb with a
tray host (tint2); the demo, whose data folder lies under the home folder.
"""

import os
import shutil
import signal
import tempfile
import unittest

import harness


def main_window(desktop):
    return desktop.windows("--name", "^Tovisk$")


class SingleInstance(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="tovisk-e2e-instance-")
        self.desktop = harness.Desktop(self.folder)
        self.addCleanup(shutil.rmtree, self.folder, True)
        self.addCleanup(self.desktop.close)

    def program(self, home_of=None):
        program = harness.Program(ARGS.build)
        self.addCleanup(program.close)
        if home_of is not None:
            program.home, program.runtime = home_of.home, home_of.runtime
        return program

    def test_a_second_start_shows_the_first_and_a_killed_one_does_not_block(self):
        desktop = self.desktop
        first = self.program()
        docked = desktop.tray_output_length()
        first.start(["--demo"], ["wait:1025!=NA", "mark:up"], desktop)
        desktop.wait_tray("add_icon", since=docked, program=first)
        first.wait_mark("mark up")
        harness.wait_until(lambda: not main_window(desktop), "the main window hidden by itself", 20)

        second = self.program(home_of=first)
        second.start(["--demo"], [], desktop)
        self.assertEqual(second.wait_exit(), 0, second.describe())
        self.assertIn("tovisk: already running with ", second.errors())
        self.assertIn("; its window is shown\n", second.errors())
        harness.wait_until(lambda: main_window(desktop), "the first's main window shown again")
        self.assertTrue(first.running())

        os.kill(first.process.pid, signal.SIGKILL)
        first.process.wait()
        third = self.program(home_of=first)
        third.start(["--demo"], ["wait:1025!=NA", "mark:up"], desktop)
        third.wait_mark("mark up")
        self.assertTrue(third.running(), third.describe())

        # Another data folder: a run of its own beside it.
        other = self.program()
        other.start(["--demo"], ["wait:1025!=NA", "mark:up"], desktop)
        other.wait_mark("mark up")
        self.assertTrue(third.running() and other.running(), other.describe())


if __name__ == "__main__":
    ARGS = harness.arguments()
    harness.run_tests()
