"""The test's own desktop notification service on a private session bus, for the tests that read
what the program told the desktop: a mixin of unittest.TestCase."""

import json
import os
import signal
import subprocess

import harness


def end_group(group):
    try:
        os.killpg(group, signal.SIGKILL)
    except ProcessLookupError:
        pass


class NotificationCapture:
    def start_service(self, program):
        """dbus-run-session with the test's notification service; the bus's address."""
        self.record = program.path("notifications.jsonl")
        service = self.start_bus(["/usr/bin/python3", os.path.join(harness.HERE, "notification_service.py"),
                                  self.record], program)
        return harness.read_line(service.stdout, "the session bus's address")

    def start_bus(self, command, program):
        """`command` on a private session bus of its own; the bus daemon goes with the test."""
        process = subprocess.Popen(["dbus-run-session", "--", *command], stdin=subprocess.DEVNULL,
                                   stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
                                   start_new_session=True, preexec_fn=harness.die_with_parent,
                                   env={"PATH": os.environ["PATH"], "HOME": program.home})
        program.helpers.append(process)
        # The daemon is dbus-run-session's child and would outlive it, holding the test's output.
        self.addCleanup(end_group, process.pid)
        return process

    def received(self):
        return [json.loads(line) for line in harness.read_text(self.record).splitlines()]

    def wait_for(self, program, summary):
        harness.wait_until(lambda: any(n["summary"] == summary for n in self.received()),
                           f"a notification {summary!r}: {self.received()}{program.describe()}")
        return next(n for n in self.received() if n["summary"] == summary)
