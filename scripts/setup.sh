#!/usr/bin/env bash
# Installs every Debian package that building, testing and running Tovisk needs (with the argument
# "package", also what building its Debian package needs).
# Idempotent: when everything is present it only checks and returns.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config make
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev fonts-liberation2 libudev-dev libxcb1-dev ppp tzdata libsecret-1-dev
  # The storage-mode ids' pack is gzip'ed; the udev source is tested on umockdev's faked devices.
  zlib1g-dev umockdev libumockdev-dev
  # The new-profile assistant: the providers' database, its polkit action (checked with xmllint), pkexec.
  mobile-broadband-provider-info libxml2-utils pkexec polkitd
  clang libclang-rt-14-dev clang-tidy clang-format lld
  python3 xauth xvfb
  # End-to-end tests: a window manager and a tray host under Xvfb, pointer clicks, window lists,
  # screenshots, and the accessibility bus read as a screen reader does.
  openbox tint2 xdotool x11-utils imagemagick dbus at-spi2-core python3-pyatspi python3-dbus python3-gi
  # What an install puts on a desktop, checked as a software centre reads it.
  desktop-file-utils appstream groff-base
  # The real pppd run as an unprivileged caller in a private mount namespace (setpriv, unshare).
  util-linux
  # The question to the message bus, against a private bus where a helper owns a name.
  python3-dbus
  # The remembered password's tests: a real keyring on a private session bus.
  gnome-keyring
)
# "setup.sh package": also Debian's tools that build, check and try out the package.
if [ "${1:-}" = "package" ]; then
  packages+=(debhelper dpkg-dev lintian mmdebstrap)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then
    sudo="sudo"
  else
    echo "setup: need root or sudo to install: ${missing[*]}" >&2
    exit 1
  fi
fi

echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
# Another apt (a desktop's automatic updates at boot) may hold the lock: wait for it, up to 5 minutes.
apt_wait=(-o DPkg::Lock::Timeout=300)
if ! $sudo apt-get "${apt_wait[@]}" update -qq; then
  echo "setup: 'apt-get update' failed; check the network and the apt sources" >&2
  exit 1
fi
if ! $sudo apt-get "${apt_wait[@]}" install -y -qq --no-install-recommends "${missing[@]}"; then
  echo "setup: 'apt-get install' failed for: ${missing[*]}" >&2
  exit 1
fi
