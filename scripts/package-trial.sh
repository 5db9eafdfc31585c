#!/usr/bin/env bash
# Tries the package out the way a Debian 12 user meets it, in a throwaway root made by mmdebstrap
# from Debian's mirror: installs the previous build, starts it (--version, and --demo on the
# offscreen platform), upgrades to the current build, checks that the udev rule and the polkit
# action are where their services read them, purges it, and checks that no file of the package is
# left. Run by hand (as root, it takes minutes and needs the mirror) before a release; the last
# output is kept in docs/package-trial.txt.
#
# Usage: scripts/package-trial.sh
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "$(id -u)" -ne 0 ]; then
    echo "package-trial: run as root (mmdebstrap's root mode mounts /dev and /proc in the root)" >&2
    exit 1
fi

# The previous build is the same tree under a lower version, so the upgrade runs every
# maintainer script the way a real one does.
current=$(dpkg-parsechangelog -l dist/debian/changelog -S Version)
previous="${current}~prev"
bash scripts/package.sh --as-version "$previous"
bash scripts/package.sh
arch=$(dpkg-architecture -qDEB_HOST_ARCH)

debs=$(mktemp -d)
trap 'rm -rf "$debs"' EXIT
cp "build-package/tovisk_${previous}_${arch}.deb" "$debs/previous.deb"
cp "build-package/tovisk_${current}_${arch}.deb" "$debs/current.deb"
cat >"$debs/inside.sh" <<'INSIDE'
set -eu
export DEBIAN_FRONTEND=noninteractive
say() { printf '\n== %s\n' "$*"; }
started() {  # the program's --version, then its demo for a few seconds on the offscreen platform
    tovisk --version
    status=0
    QT_QPA_PLATFORM=offscreen timeout -s TERM 8 tovisk --demo >/tmp/demo.out 2>&1 || status=$?
    head -1 /tmp/demo.out
    # timeout says 124 when it had to send SIGTERM; the program itself then ended by it.
    [ "$status" -eq 124 ] || { echo "the demo ended on its own with status $status"; cat /tmp/demo.out; exit 1; }
    grep -q "Info : Initializing main dialog" "$HOME"/.local/state/tovisk/demo/Log.txt
    echo "demo ran; its log: $(wc -l <"$HOME"/.local/state/tovisk/demo/Log.txt) lines"
}
placed() {  # where udev and polkit read them
    ls -l /usr/lib/udev/rules.d/70-tovisk-modems.rules
    ls -l /usr/share/polkit-1/actions/ | grep -i tovisk || echo "(no polkit action in this build)"
}

say "install the previous build"
apt-get install -y -q /tmp/debs/previous.deb >/tmp/apt.out || { cat /tmp/apt.out; exit 1; }
dpkg-query -W tovisk
started
placed

say "upgrade to the current build"
apt-get install -y -q /tmp/debs/current.deb >/tmp/apt.out || { cat /tmp/apt.out; exit 1; }
dpkg-query -W tovisk
started
placed
dpkg -L tovisk >/tmp/files

say "purge"
apt-get purge -y -q tovisk >/tmp/apt.out || { cat /tmp/apt.out; exit 1; }
left=0
while read -r path; do
    if [ -e "$path" ] && [ ! -d "$path" ]; then
        echo "left behind: $path"
        left=1
    fi
done </tmp/files
if [ "$left" -ne 0 ]; then exit 1; fi
echo "no file of the package left; the demo's own folder stays: $(ls -d "$HOME"/.local/state/tovisk/demo)"
INSIDE

mmdebstrap --variant=apt --mode=root --include=ca-certificates \
    --customize-hook='mkdir -p "$1/tmp/debs"' \
    --customize-hook="copy-in $debs/previous.deb $debs/current.deb $debs/inside.sh /tmp/debs" \
    --customize-hook='chroot "$1" sh /tmp/debs/inside.sh' \
    bookworm /dev/null 2>&1 | tee docs/package-trial.txt
echo "package-trial: passed"
