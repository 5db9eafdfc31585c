"""Sticks that are on the bus but not modems yet, as the real program meets them on a faked udev
(umockdev-run with records of real sticks): one still in storage mode and one working as a network
adapter are told in the start-up box and the log; a modem that comes while the box is open (the
storage-mode stick once it switched) is found after it. The modem itself is a simulated stick listed
in the device list; the box is held open by the test seam until the test lets it go.
"""

import os
import shutil
import tempfile
import time
import unittest

import harness

STORAGE = ("HUAWEI Mobile (12d1:1446): the stick is still in storage mode: install usb-modeswitch, "
           "or it switches itself after a while")
ADAPTER = ("HUAWEI HiLink (12d1:14db): works as a network adapter: no dial-up needed; SMS and USSD "
           "are not available")


class UnreadySticks(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="tovisk-e2e-release-")
        self.addCleanup(shutil.rmtree, self.folder, True)

    def start(self, record, steps, boxes):
        program = harness.Program(ARGS.build)
        self.addCleanup(program.close)
        with open(program.path("devices.list"), "w"):
            pass
        env = {**program.real_mode_env(), "TOVISK_SERIAL_UDEV": "1", "TOVISK_TEST_BOXES": boxes}
        wrapper = ["umockdev-run", "-d", os.path.join(ARGS.source, "tests", "fixtures", "udev-sticks", record), "--"]
        program.start([], steps, env=env, wrapper=wrapper)
        return program

    def test_a_stick_in_storage_mode_is_told_and_found_once_it_switches(self):
        steps = ["wait:1019=vodafone ES", "mark:found", "command:32773"]
        # The box holds until this file exists.
        release = os.path.join(self.folder, "release-box")
        program = self.start("huawei-e1550-1446-storage.umockdev", steps, "ok:" + release)
        program.wait_log("Info : " + STORAGE + "\n")
        # The switch: the stick comes back as a modem while the box is still open.
        program.start_stick("huawei")
        # umockdev takes every open under /dev for its own: the stick's pseudo-terminal is listed
        # through a link outside it.
        with open(program.path("devices.list")) as listed:
            port, description = listed.read().rstrip("\n").split("\t")
        link = os.path.join(self.folder, "stick")
        os.symlink(port, link)
        with open(program.path("devices.list") + ".new", "w") as devices:
            devices.write(f"{link}\t{description}\n")
        os.rename(program.path("devices.list") + ".new", program.path("devices.list"))
        time.sleep(2)
        with open(release, "w"):
            pass
        try:
            program.wait_mark("mark found", 20)
        except AssertionError as e:
            raise AssertionError(str(e) + program.describe())
        harness.check_clean_exit(self, program, harness.step_line(steps, steps[-1]), harness.BOUND)
        self.assertEqual(program.log().count("Info : Searching for modem\n"), 2, program.describe())
        self.assertEqual(program.log().count(STORAGE), 1, program.describe())
        self.assertIn('tovisk: box "Error": "No Modem Found!!\n\n' + STORAGE + '" answered 1', program.errors())

    def test_a_stick_that_works_as_a_network_adapter_is_told_as_such(self):
        steps = ["command:32773"]
        program = self.start("huawei-e3131-14db-hilink.umockdev", steps, "ok")
        program.wait_exit()
        self.assertIn("Info : " + ADAPTER + "\n", program.log(), program.describe())
        self.assertIn('"No Modem Found!!\n\n' + ADAPTER + '" answered 1', program.errors(), program.describe())


if __name__ == "__main__":
    ARGS = harness.arguments(source="")
    harness.require("umockdev-run")
    harness.run_tests()
