#!/usr/bin/env python3
"""The helper's files against the real programs that read them.

  pppd HELPER SHIM   pppd (as root, in a private mount namespace) parses the written peer file with
                     dryrun; the peers and chat-script folders are the test's, bound over the real
                     ones inside the namespace only, and /dev there is a tmpfs holding the port.
  chat HELPER        chat runs the written chat script against a fake stick on a pseudo-terminal.

Exit 77 means the check cannot run here (pppd needs root and mount namespaces).
"""
import os
import select
import shutil
import subprocess
import sys
import tempfile
import time
import tty

SKIP = 77
PROFILE = ("action=write\nname=three\ndevice=/dev/ttyUSB0\napn=three.co.uk\n"
           "user=web\npassword=web\n")


def write_profile(helper, root):
    for folder in ("etc/ppp/peers", "etc/chatscripts", "dev"):
        os.makedirs(os.path.join(root, folder))
    os.symlink("/dev/null", os.path.join(root, "dev/ttyUSB0"))
    run = subprocess.run([helper, "--root", root], input=PROFILE, capture_output=True, text=True,
                         timeout=30, check=False)
    if run.returncode != 0:
        sys.exit("the helper refused the profile: " + run.stderr)


def check_pppd(helper, shim):
    if os.geteuid() != 0 or shutil.which("unshare") is None:
        print("pppd's dryrun needs root and unshare")
        return SKIP
    with tempfile.TemporaryDirectory() as root:
        write_profile(helper, root)
        # Everything changed below lives in the namespace: the machine's /etc/ppp is never touched.
        script = f"""set -e
mount --bind {root}/etc/ppp/peers /etc/ppp/peers
mount --bind {root}/etc/chatscripts /etc/chatscripts
mount -t tmpfs tovisk-dev /dev
mknod -m 666 /dev/null c 1 3
mknod -m 660 /dev/ttyUSB0 c 1 3
exec env LD_PRELOAD={shim} /usr/sbin/pppd call three dryrun nodetach
"""
        run = subprocess.run(["unshare", "-m", "--propagation", "private", "sh", "-c", script],
                             capture_output=True, text=True, timeout=60, check=False)
    print(run.stdout, run.stderr)
    if run.returncode != 0 and run.stderr.startswith("unshare:"):
        print("no private mount namespace here")
        return SKIP
    expected = [
        "plugin passwordfd.so\t\t# (from /etc/ppp/peers/three)",
        "noauth\t\t# (from /etc/ppp/peers/three)",
        "user web\t\t# (from /etc/ppp/peers/three)",
        "remotename three\t\t# (from /etc/ppp/peers/three)",
        "/dev/ttyUSB0\t\t# (from /etc/ppp/peers/three)",
        "460800\t\t# (from /etc/ppp/peers/three)",
        "connect /usr/sbin/chat -v -s -f /etc/chatscripts/three\t\t# (from /etc/ppp/peers/three)",
        "replacedefaultroute\t\t# (from /etc/ppp/peers/three)",
        "usepeerdns\t\t# (from /etc/ppp/peers/three)",
    ]
    missing = [line for line in expected if line not in run.stdout.splitlines()]
    if run.returncode != 0 or missing:
        print(f"pppd exited {run.returncode}; missing lines: {missing}")
        return 1
    return 0


def fake_stick(master, answers, deadline):
    """Answers each command with OK, or as `answers` says; returns the commands in order."""
    commands = []
    pending = b""
    while time.monotonic() < deadline:
        ready, _, _ = select.select([master], [], [], 0.5)
        if not ready:
            continue
        try:
            data = os.read(master, 1024)
        except OSError:
            break
        if not data:
            break
        pending += data
        while b"\r" in pending:
            line, pending = pending.split(b"\r", 1)
            command = line.strip().decode()
            if not command:
                continue
            commands.append(command)
            reply = answers.get(command, "CONNECT 7200000" if command.startswith("ATD") else "OK")
            os.write(master, f"\r\n{reply}\r\n".encode())
            if reply != "OK":
                return commands
    return commands


def chat_once(script, answers):
    master, slave = os.openpty()
    tty.setraw(slave)
    chat = subprocess.Popen(["/usr/sbin/chat", "-v", "-s", "-f", script], stdin=slave, stdout=slave,
                            stderr=subprocess.PIPE, text=True)
    os.close(slave)
    commands = fake_stick(master, answers, time.monotonic() + 60)
    try:
        _, errors = chat.communicate(timeout=60)
    finally:
        os.close(master)
    return chat.returncode, commands, errors


def check_chat(helper):
    with tempfile.TemporaryDirectory() as root:
        write_profile(helper, root)
        script = os.path.join(root, "etc/chatscripts/three")
        dial = ["AT", "ATH", "ATE1", 'AT+CGDCONT=1,"IP","three.co.uk"', "ATD*99#"]
        # A stick that connects, and one that refuses the context: chat's 8th ABORT string.
        rows = [({}, 0, dial), ({dial[3]: "ERROR"}, 11, dial[:4])]
        for answers, want_rc, want_commands in rows:
            rc, commands, errors = chat_once(script, answers)
            if rc != want_rc or commands != want_commands:
                print(f"answers {answers}: chat exited {rc}, sent {commands}\n{errors}")
                return 1
    return 0


def main():
    if sys.argv[1] == "pppd":
        return check_pppd(sys.argv[2], sys.argv[3])
    return check_chat(sys.argv[2])


if __name__ == "__main__":
    sys.exit(main())
