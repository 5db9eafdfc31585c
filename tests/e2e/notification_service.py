"""A small stand-in for the desktop's notification service, org.freedesktop.Notifications, on the
session bus it is started on (the test's private one, from dbus-run-session). Each Notify call is
appended to a file as one JSON line (application, icon, summary, body, hints); once the name is
ours, the bus's address is printed, so that the test can hand it to the program.

Usage: /usr/bin/python3 notification_service.py RECORD_FILE
"""

import json
import os
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

NAME = "org.freedesktop.Notifications"


class Notifications(dbus.service.Object):
    def __init__(self, bus, record):
        super().__init__(bus, "/org/freedesktop/Notifications")
        self.record = record
        self.count = 0

    @dbus.service.method(NAME, in_signature="susssasa{sv}i", out_signature="u")
    def Notify(self, application, replaces, icon, summary, body, actions, hints, timeout):
        self.count += 1
        with open(self.record, "a") as out:
            out.write(json.dumps({"application": str(application), "icon": str(icon),
                                  "summary": str(summary), "body": str(body),
                                  "hints": {str(k): str(v) for k, v in hints.items()}}) + "\n")
        return dbus.UInt32(self.count)

    @dbus.service.method(NAME, out_signature="as")
    def GetCapabilities(self):
        return ["body"]

    @dbus.service.method(NAME, out_signature="ssss")
    def GetServerInformation(self):
        return ["tovisk-test", "tovisk", "1", "1.2"]


def main():
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    name = dbus.service.BusName(NAME, bus, do_not_queue=True)
    service = Notifications(bus, sys.argv[1])
    print(os.environ["DBUS_SESSION_BUS_ADDRESS"], flush=True)
    GLib.MainLoop().run()
    del name, service


if __name__ == "__main__":
    main()
