"""USSD and text messages end to end: the real program against a simulated Huawei stick, offscreen,
with a notification service of the test's own on a private session bus. Driven through the test
script from the tray menu's items: a USSD menu answered with a reply, a balance answered in packed
hexadecimal and shown as text, a message that arrives while the Messages window is open (told to the
desktop and listed), a delete, and a long message sent in two parts.
"""

import signal
import unittest

import harness
from notifications import NotificationCapture

ID_TRAY_MESSAGES = 32780
ID_TRAY_USSD = 32781
ID_TRAY_EXIT = 32773
IDCANCEL = 2
# The USSD window's controls.
USSD_CODE, USSD_SEND, USSD_STATE, USSD_ANSWER, USSD_REPLY, USSD_REPLY_SEND = 1101, 1103, 1104, 1105, 1106, 1107
# The Messages window's controls.
SMS_LIST, SMS_NOTICE, SMS_DELETE, SMS_TO, SMS_TEXT, SMS_SEND = 1121, 1122, 1123, 1124, 1126, 1127

# In the stick's store at power-on: "Hi" from an alphanumeric sender (27.005 PDU mode).
STORED = "0891945102000000F0040ED0D637396C7EBBCB00003221133295950A02C834"
STORED_ROW = "Vodafone | 2023-12-31 23:59 (UTC-05:00) | Stick | Hi"
# Delivered while the Messages window is open (23.040's SMS-DELIVER example).
DELIVERED = "07911326040000F0040B911346610089F60000208062917314080CC8F71D14969741F977FD07"
DELIVERED_ROW = "+31641600986 | 2002-08-26 19:37 (UTC+00:00) | SIM | How are you?"
# 200 characters of the default alphabet: two concatenated parts of 153 and 47.
LONG_TEXT = "Top-up confirmation " * 10


def script(shots):
    return [
        "wait:1019=vodafone ES",
        f"command:{ID_TRAY_USSD}",
        f"type:{USSD_CODE}=*101#", f"click:{USSD_SEND}",
        f"wait:{USSD_STATE}=The network is waiting for your reply.",
        f"type:{USSD_REPLY}=1", f"click:{USSD_REPLY_SEND}",
        f"wait:{USSD_ANSWER}=1 GB BOOKED. OK",
        f"type:{USSD_CODE}=*100#", f"click:{USSD_SEND}",
        f"wait:{USSD_ANSWER}=Balance: 5.00 EUR. Bundle BOOKED until 31.12.",
        f"shot:ussd={shots}/e2e-ussd-window.png",
        f"click:{IDCANCEL}",
        f"command:{ID_TRAY_MESSAGES}",
        f"wait:{SMS_LIST}={STORED_ROW}",
        "mark:listed",
        f"wait:{SMS_LIST}={STORED_ROW}\n{DELIVERED_ROW}",
        f"shot:messages={shots}/e2e-messages-window.png",
        f"select:{SMS_LIST}=0", f"click:{SMS_DELETE}",
        f"wait:{SMS_LIST}={DELIVERED_ROW}",
        f"type:{SMS_TO}=+4917612345678", f"type:{SMS_TEXT}={LONG_TEXT}", f"click:{SMS_SEND}",
        f"wait:{SMS_NOTICE}=The message has been sent.",
        f"click:{IDCANCEL}",
        "mark:closed",
        f"command:{ID_TRAY_EXIT}",
    ]


class Messages(unittest.TestCase, NotificationCapture):
    def test_ussd_and_messages_from_the_tray_menu(self):
        harness.require("dbus-run-session")
        harness.require_module("/usr/bin/python3", "dbus")
        program = harness.Program(ARGS.build)
        self.addCleanup(program.close)
        address = self.start_service(program)
        stick = program.start_stick("huawei", "--stored", "ME", STORED, "--deliver", DELIVERED)
        steps = script(ARGS.build)
        program.start([], steps, env={**program.real_mode_env(), "DBUS_SESSION_BUS_ADDRESS": address})

        program.wait_mark("mark listed")
        stick.send_signal(signal.SIGUSR1)
        told = self.wait_for(program, "New message from +31641600986")
        self.assertEqual(told["body"], "How are you?")
        self.assertEqual(told["application"], "Tovisk")
        harness.check_clean_exit(self, program, harness.step_line(steps, steps[-1]), harness.BOUND)
        # Told once, while the window was open: the message watch stays out of the window's way.
        self.assertEqual([n["summary"] for n in self.received()], ["New message from +31641600986"])

        stick.send_signal(signal.SIGTERM)
        sent = [line.split()[1] for line in stick.stdout.read().splitlines() if line.startswith("sent ")]
        stick.wait(timeout=harness.BOUND)
        self.assertEqual(len(sent), 2, sent)
        # After the service centre's octets, an SMS-SUBMIT with a user data header (23.040 9.2.3.23):
        # the concatenation of two parts, 1 and 2, under one reference.
        references = set()
        for number, pdu in enumerate(sent, start=1):
            tpdu = pdu[2 + 2 * int(pdu[0:2], 16):]
            self.assertEqual(int(tpdu[0:2], 16) & 0x43, 0x41, pdu)
            header = tpdu.index("050003")
            references.add(tpdu[header + 6:header + 8])
            self.assertEqual(tpdu[header + 8:header + 12], f"02{number:02X}", pdu)
        self.assertEqual(len(references), 1, sent)


if __name__ == "__main__":
    ARGS = harness.arguments()
    harness.run_tests()
