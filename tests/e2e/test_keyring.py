"""The remembered password end to end: the real program with "Remember password" on, a simulated
stick, the pppd stand-in (which accepts only the password whose SHA-256 its peer file names, read
from pppd's password descriptor) and a real gnome-keyring-daemon on a private session bus (the test
runs inside dbus-run-session and tests/keyring/with_keyring.sh). The first run types the password
and connects; the second, a restart in the same home, connects with nothing typed. The password is
in no file the program writes and on no command line or environment of the program or of pppd.
"""

import hashlib
import os
import shutil
import unittest

import harness

PASSWORD = "s3cret pass"
ENTRY = "Keyring Net"


def standin_pids(peer):
    """The stand-in pppds dialing this peer file, found by their command lines (pppd is given no
    variable of ours that could name a pid file)."""
    pids = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/cmdline", "rb") as cmdline:
                words = cmdline.read().split(b"\0")
        except OSError:
            continue
        if any(word.endswith(b"pppd-standin") for word in words) and peer.encode() in words:
            pids.append(entry)
    return pids


class RememberedPassword(unittest.TestCase):
    def setUp(self):
        if "DBUS_SESSION_BUS_ADDRESS" not in os.environ or os.environ.get("TOVISK_TEST_KEYRING") != "running":
            raise unittest.SkipTest("runs inside with_keyring.sh")

    def new_program(self, home_from=None):
        program = harness.Program(ARGS.build)
        self.addCleanup(program.close)
        if home_from is not None:
            shutil.rmtree(program.home)
            shutil.copytree(home_from.home, program.home)
        else:
            config = os.path.join(program.home, ".config", "tovisk")
            os.makedirs(config)
            with open(os.path.join(config, "tovisk.conf"), "w") as settings:
                settings.write("[General]\nRememberPassword=true\n")
        peers = program.path("peers")
        os.mkdir(peers)
        with open(os.path.join(peers, ENTRY), "w") as peer:
            peer.write(f"# standin: connect\n# password-sha256: {hashlib.sha256(PASSWORD.encode()).hexdigest()}\n"
                       "plugin passwordfd.so\n")
        return program

    def environment(self, program):
        env = program.real_mode_env()
        env.update(TOVISK_DIALUP="pppd", TOVISK_PPP_PEERS=program.path("peers"),
                   TOVISK_PPPD=os.path.join(ARGS.source, "tests", "fixtures", "pppd-standin"),
                   DBUS_SESSION_BUS_ADDRESS=os.environ["DBUS_SESSION_BUS_ADDRESS"])
        return env

    def run_once(self, program, typed):
        program.start_stick("huawei")
        steps = [f"wait:1003={ENTRY}", *typed, "click:1000", "wait:1048=Connected", "mark:connected",
                 "pause:500", "click:1000", "wait:1048=Disconnected", "command:32773"]
        program.start([], steps, env=self.environment(program))
        program.wait_mark("mark connected")
        # pppd gets none of the program's variables; the first run's script types the password, so
        # there only the program's command line is looked at.
        pppds = standin_pids(os.path.join(program.path("peers"), ENTRY))
        self.assertTrue(pppds, "no pppd running while connected" + program.describe())
        looked_at = [(pid, ("cmdline", "environ")) for pid in pppds]
        looked_at.append((str(program.process.pid), ("cmdline", "environ") if len(typed) == 1 else ("cmdline",)))
        for pid, parts in looked_at:
            for part in parts:
                self.assertNotIn(PASSWORD.encode(), open(f"/proc/{pid}/{part}", "rb").read(),
                                 f"{part} of {pid}{program.describe()}")
        self.assertEqual(program.wait_exit(), 0, program.describe())

    def test_the_password_comes_back_after_a_restart_through_the_descriptor_only(self):
        first = self.new_program()
        self.run_once(first, ["type:1005=web", f"type:1006={PASSWORD}"])
        second = self.new_program(home_from=first)
        self.run_once(second, ["wait:1005=web"])
        # The second run's home is the first one's, with its data folder and History.
        for program, connections in ((first, 1), (second, 2)):
            settings = harness.read_text(os.path.join(program.home, ".config", "tovisk", "tovisk.conf"))
            self.assertIn("LastProfile=Keyring Net", settings)
            for text in (settings, program.log(), "\n".join(program.history())):
                self.assertNotIn(PASSWORD, text, program.describe())
            self.assertEqual(len(program.history()), connections, program.describe())


if __name__ == "__main__":
    ARGS = harness.arguments(source="")
    harness.run_tests()
