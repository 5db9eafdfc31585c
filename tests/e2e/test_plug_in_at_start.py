"""A stick plugged in while the start-up's "No Modem Found!!" box is open is found once the box is
closed: the device watch begins before the first search, so the stick does not count as one that
was there all along. Offscreen; the real program against a simulated stick listed in the device
list; the box is held open by the test seam until the test lets it go.
"""

import os
import time
import unittest

import harness


class PlugInAtStart(unittest.TestCase):
    def test_a_stick_that_comes_while_the_box_is_open_is_found_after_it(self):
        program = harness.Program(ARGS.build)
        self.addCleanup(program.close)
        with open(program.path("devices.list"), "w"):
            pass
        release = program.path("release-box")
        steps = ["wait:1019=vodafone ES", "mark:found", "command:32773"]
        program.start([], steps, env={**program.real_mode_env(), "TOVISK_TEST_BOXES": "ok:" + release})
        program.wait_log("Error: No Modem Found\n")
        program.start_stick("huawei")
        # Time for the device watch to see the new list while the box is still open; a watch that
        # started late would take the stick as there from the start and never search again.
        time.sleep(2)
        with open(release, "w"):
            pass
        program.wait_mark("mark found")
        harness.check_clean_exit(self, program, harness.step_line(steps, steps[-1]), harness.BOUND)
        self.assertIn('tovisk: box "Error": "No Modem Found!!" answered 1', program.errors())
        self.assertEqual(program.log().count("Info : Searching for modem\n"), 2, program.describe())


if __name__ == "__main__":
    ARGS = harness.arguments()
    harness.run_tests()
