#!/usr/bin/env bash
# Installs a build with the prefix /usr into a scratch root and checks what lands there: exactly
# the expected files (tests/dist/installed-files.txt), none writable by group or others, and the
# desktop entry and AppStream description valid as a software centre reads them.
# Usage: check_installed_files.sh BUILD_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

DESTDIR="$root" cmake --install "$build" --prefix /usr >/dev/null

expected=$(grep -v '^#' "$here/installed-files.txt" | sort)
actual=$(cd "$root" && find . -type f -o -type l | sed 's|^\.||' | sort)
if [ "$expected" != "$actual" ]; then
    echo "installed files differ from tests/dist/installed-files.txt (< expected, > installed):" >&2
    diff <(echo "$expected") <(echo "$actual") >&2 || true
    exit 1
fi

writable=$(find "$root" -perm /022 ! -type l)
if [ -n "$writable" ]; then
    echo "installed with group or other write permission:" >&2
    echo "$writable" >&2
    exit 1
fi

desktop-file-validate "$root/usr/share/applications/tovisk.desktop"
appstreamcli validate --no-net --pedantic "$root"/usr/share/metainfo/*.metainfo.xml >/dev/null \
    || { appstreamcli validate --no-net --pedantic "$root"/usr/share/metainfo/*.metainfo.xml >&2; exit 1; }
# groff's warnings name what a man reader would trip over.
warnings=$(LC_ALL=C.UTF-8 groff -man -Tutf8 -ww -z "$root/usr/share/man/man1/tovisk.1" 2>&1)
if [ -n "$warnings" ]; then
    echo "$warnings" >&2
    exit 1
fi
echo "installed files as expected"
