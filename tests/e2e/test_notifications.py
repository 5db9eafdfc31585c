"""Desktop notifications: the real program against a simulated stick, with a notification service
of the test's own on a private session bus. A connection that comes up, a stick pulled out during
it (the connection ended by the stick, the modem removed), a stick plugged in again and a SIM that
asks for its PIN each give a notification with the program's name and icon; without any service the program runs as before.
Offscreen; the dial-up service is the simulated one.
"""

import os
import shutil
import signal
import unittest

import harness
from notifications import NotificationCapture

FIXTURES = os.path.join(harness.HERE, "..", "fixtures")


class Notifications(unittest.TestCase, NotificationCapture):
    def test_connection_stick_and_plug_in_are_told(self):
        harness.require("dbus-run-session")
        harness.require_module("/usr/bin/python3", "dbus")
        program = harness.Program(ARGS.build)
        self.addCleanup(program.close)
        address = self.start_service(program)
        stick = program.start_stick("huawei")
        # The stand-in pppd's link that comes up and is hung up by the modem a moment later.
        peers = program.path("peers")
        os.mkdir(peers)
        shutil.copy(os.path.join(FIXTURES, "pppd-peers", "modem-hangup"), peers)
        steps = ["answer:ok", "wait:1019=vodafone ES", "wait:1017!=NA", "click:1000", "mark:dialed",
                 "wait:1019=NA", "mark:removed", "wait:1019=vodafone ES", "mark:found", "command:32773"]
        program.start([], steps, env={**program.real_mode_env(), "DBUS_SESSION_BUS_ADDRESS": address,
                                      "TOVISK_DIALUP": "pppd", "TOVISK_PPP_PEERS": peers,
                                      "TOVISK_PPPD": os.path.join(FIXTURES, "pppd-standin")})
        connected = self.wait_for(program, "Connected")
        self.assertEqual(connected["application"], "Tovisk")
        self.assertEqual(connected["icon"], "tovisk")
        self.assertEqual(connected["body"], "modem-hangup, vodafone ES, UMTS")
        ended = self.wait_for(program, "Connection ended")
        self.assertRegex(ended["body"], r"^Ended by the network or the stick after \d+:\d\d:\d\d; "
                                        r"received .+, sent .+$")

        # Another stick comes while the first is still held (a new pseudo-terminal: one made after
        # the first closed could take its name and never look new), then the first goes.
        program.start_stick("huawei")
        stick.send_signal(signal.SIGUSR2)
        program.wait_mark("mark removed")
        self.assertEqual(self.wait_for(program, "Modem removed")["body"], "The stick was taken out.")
        program.wait_mark("mark found")
        self.assertTrue(self.wait_for(program, "Modem found")["body"].startswith("A stick on port "))
        harness.check_clean_exit(self, program, harness.step_line(steps, steps[-1]), harness.BOUND)
        self.assertEqual([n["summary"] for n in self.received()],
                         ["Connected", "Connection ended", "Modem removed", "Modem found"])

    def test_a_sim_that_asks_for_its_pin_is_told(self):
        harness.require("dbus-run-session")
        harness.require_module("/usr/bin/python3", "dbus")
        program = harness.Program(ARGS.build)
        self.addCleanup(program.close)
        address = self.start_service(program)
        program.start_stick("huawei", "--pin", "4711")
        program.start([], [], env={**program.real_mode_env(), "DBUS_SESSION_BUS_ADDRESS": address})
        pin = self.wait_for(program, "SIM PIN needed")
        self.assertEqual(pin["application"], "Tovisk")
        self.assertEqual(pin["icon"], "tovisk")
        self.assertEqual(pin["body"], "The SIM card asks for its PIN; enter it in the window.")
        # The PIN dialog is open; a stop ends the program all the same.
        program.process.send_signal(signal.SIGTERM)
        self.assertEqual(program.wait_exit(), 0, program.describe())
        self.assertEqual([n["summary"] for n in self.received()], ["SIM PIN needed"])

    def test_without_a_notification_service_the_program_runs_as_before(self):
        harness.require("dbus-run-session")
        program = harness.Program(ARGS.build)
        self.addCleanup(program.close)
        # A bus with nobody on it, and a bus address where no bus listens.
        bus = self.start_bus(["sh", "-c", 'echo "$DBUS_SESSION_BUS_ADDRESS"; exec sleep 600'], program)
        empty = harness.read_line(bus.stdout, "the session bus's address")
        for address in (empty, "unix:path=" + program.path("no-bus")):
            with self.subTest(address=address):
                run = harness.Program(ARGS.build)
                self.addCleanup(run.close)
                run.start_stick("huawei")
                steps = ["wait:1019=vodafone ES", "click:1000", "wait:1048=Connected", "click:1000",
                         "wait:1048=Disconnected", "command:32773"]
                run.start([], steps, env={**run.real_mode_env(), "DBUS_SESSION_BUS_ADDRESS": address})
                harness.check_clean_exit(self, run, harness.step_line(steps, steps[-1]), harness.BOUND)
                self.assertEqual(len(run.history()), 1, run.describe())


if __name__ == "__main__":
    ARGS = harness.arguments()
    harness.run_tests()
