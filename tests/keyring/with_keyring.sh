#!/bin/sh
# Runs a command beside a gnome-keyring-daemon of its own, unlocked with a throwaway password, in a
# home and runtime folder of its own. Meant to run inside dbus-run-session, whose bus it uses.
set -eu
folder=$(mktemp -d "${TMPDIR:-/tmp}/tovisk-keyring-XXXXXX")
trap 'kill "$keyring" 2>/dev/null || true; rm -rf "$folder"' EXIT
mkdir -m 700 "$folder/runtime"
export HOME="$folder" XDG_RUNTIME_DIR="$folder/runtime" XDG_DATA_HOME="$folder/data" TOVISK_TEST_KEYRING=running
# The daemon reads the login password on stdin and unlocks (or creates) its login keyring with it.
printf 'throwaway' | gnome-keyring-daemon --foreground --unlock --components=secrets >"$folder/keyring.out" 2>&1 &
keyring=$!
# Until it owns the Secret Service's name on the bus (at most 10 s).
i=0
until dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q 'boolean true'; do
    i=$((i + 1))
    if [ "$i" -gt 100 ]; then
        echo "with_keyring: gnome-keyring-daemon did not come up" >&2
        cat "$folder/keyring.out" >&2
        exit 1
    fi
    sleep 0.1
done
"$@"
