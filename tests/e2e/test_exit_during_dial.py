"""SIGTERM while the demo dials: the program hangs the dial up, stops its threads before its statics
go, and exits with status 0 and a complete "Log.txt". In the ThreadSanitizer build a race at exit
shows as status 66, so this also runs there.

--runs N: that many runs in a row, each in a fresh folder.
"""

import signal
import time
import unittest

import harness

LOG = (
    "---------------------------------- Application Starting ----------------------------------\n"
    "Info : Initializing main dialog\n"
    "Info : Searching for modem\n"
    "Info : Ports List :\n"
    "\tHUAWEI Mobile Connect - 3G PC UI Interface\n"
    "Info : Modem Found\n"
    "Info : Creating a Huawei Modem\n"
    "Info : Initialize Huawei modem\n"
    "Info : Dialing\n"
    "Info : Application Shutting down\n"
)
# Generous for the ThreadSanitizer build, which stops several times slower than the plain one.
EXIT_BOUND = 20.0


class ExitDuringDial(unittest.TestCase):
    def test_sigterm_while_dialing(self):
        for run in range(ARGS.runs):
            with self.subTest(run=run):
                program = harness.Program(ARGS.build)
                self.addCleanup(program.close)
                # The demo's dial takes about two seconds to connect; the signal comes long before.
                program.start(["--demo"], ["click:1000", "wait:1048=Connected"])
                program.wait_log("Info : Dialing\n")
                program.process.send_signal(signal.SIGTERM)
                asked = time.monotonic()
                status = program.wait_exit()
                stopped = time.monotonic() - asked
                print(f"run {run}: status {status}, ended {stopped * 1000:.0f} ms after SIGTERM")
                self.assertEqual(status, 0, program.describe())
                self.assertLess(stopped, EXIT_BOUND, program.describe())
                self.assertEqual(program.log(), LOG, program.describe())
                # No connection was made, so none was recorded: the signal came during the dial.
                self.assertEqual(program.history(), [], program.describe())


if __name__ == "__main__":
    ARGS = harness.arguments(runs=1)
    harness.run_tests()
