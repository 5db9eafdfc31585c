"""The real program (no demo) against a simulated stick that fails the ways USB sticks do while the
program has them open: pulled out during a connection, or found and then never answering. The
program keeps running (a stick pulled out is let go and the window shows no modem), a person's
clicks still work, it costs almost no CPU, and Exit ends it cleanly within the stop bounds.
Offscreen; the dial-up service is the simulated one.
"""

import signal
import time
import unittest

import harness

# From the Exit command to the end of the process: the stop semantics promise a few seconds, and a
# thread that does not stop is ended after 3 s.
EXIT_BOUND = 10.0
# Liveness only: a thread spinning on a dead port takes a whole core. The measured figure is
# printed and goes to docs/benchmarks.md.
CPU_BOUND = 0.2


# A connection made, the stick pulled out meanwhile, the connection hung up by the user, then Exit.
PULLED_OUT_LINES = ("Info : Dialing\nError : Modem removed\nInfo : Disconnecting\n"
                    "Info : Application Shutting down\n")


class StickFaults(unittest.TestCase):
    def new_program(self):
        self.program = harness.Program(ARGS.build)
        self.addCleanup(self.program.close)
        return self.program

    def cost_over(self, seconds):
        """CPU share of one core and wake-ups per second of the whole process over `seconds`."""
        program = self.program
        cpu, wakeups, began = program.cpu_seconds(), program.wakeups(), time.monotonic()
        harness.wait_until(lambda: time.monotonic() - began >= seconds, "the measuring window", seconds + 5)
        elapsed = time.monotonic() - began
        return (program.cpu_seconds() - cpu) / elapsed, (program.wakeups() - wakeups) / elapsed

    def exit_cleanly(self, exit_step):
        harness.check_clean_exit(self, self.program, exit_step, EXIT_BOUND)

    def test_a_stick_pulled_out_during_a_connection(self):
        program = self.new_program()
        stick = program.start_stick("huawei")
        steps = ["wait:1019=vodafone ES", "click:1000", "wait:1048=Connected", "mark:connected",
                 "wait:1019=NA", "pause:5000", "click:1000", "wait:1048=Disconnected", "mark:responsive",
                 "command:32773"]
        program.start([], steps, env=program.real_mode_env())
        program.wait_mark("mark connected")
        stick.send_signal(signal.SIGUSR2)
        # The window is measured during the pause, once the driver and its threads are gone: the
        # counts are those of the threads alive, so none may end within the window.
        program.wait_mark(harness.step_line(steps, "pause:5000"))
        cpu, wakeups = self.cost_over(3.0)
        print(f"pulled out: {cpu * 100:.2f} % of one core, {wakeups:.1f} wake-ups/s")
        self.assertLess(cpu, CPU_BOUND, program.describe())
        program.wait_mark("mark responsive")
        self.exit_cleanly(harness.step_line(steps, steps[-1]))
        self.assertEqual(len(program.history()), 1, program.describe())
        self.assertEqual(program.log(), harness.start_lines("huawei") + PULLED_OUT_LINES, program.describe())

    def test_a_stick_that_never_answers_after_discovery(self):
        for dialect in ("huawei", "zte"):
            with self.subTest(dialect):
                program = self.new_program()
                program.start_stick(dialect, "--hang-after", "2")
                # A click that queues a command behind the unanswered ones, then a dial: neither may
                # wait for the stick.
                steps = ["wait:1025!=NA", "type:1007=internet.test", "click:1020", "click:1000",
                         "wait:1048=Connected", "mark:responsive", "pause:3000", "answer:yes", "command:32773"]
                program.start([], steps, env=program.real_mode_env())
                program.wait_mark("mark responsive")
                cpu, wakeups = self.cost_over(2.0)
                print(f"{dialect} stick that never answers: {cpu * 100:.2f} % of one core, "
                      f"{wakeups:.1f} wake-ups/s")
                self.assertLess(cpu, CPU_BOUND, program.describe())
                self.exit_cleanly(harness.step_line(steps, steps[-1]))
                # Asked on exit, the connection was hung up and recorded.
                self.assertEqual(len(program.history()), 1, program.describe())
                self.assertEqual(program.log(),
                                 harness.start_lines(dialect) + "Info : Dialing\nInfo : Application Shutting down\n",
                                 program.describe())


if __name__ == "__main__":
    ARGS = harness.arguments()
    harness.run_tests()
