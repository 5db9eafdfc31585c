#!/usr/bin/env bash
# Builds the Debian package tovisk_<version>_<arch>.deb from the committed tree, with Debian's own
# tooling (debhelper, through dpkg-buildpackage), without network access, and checks it: lintian
# with no error or warning, exactly the files of tests/dist/installed-files.txt (and debhelper's
# /usr/share/doc/tovisk/), none writable by users, and the version of the program's version block.
# The package and the build's logs land in build-package/.
#
# Usage: scripts/package.sh [--as-version VERSION]
#   --as-version  builds the same tree as another version (an older one, to test upgrades).
set -euo pipefail
cd "$(dirname "$0")/.."
as_version=""
if [ "${1:-}" = "--as-version" ] && [ -n "${2:-}" ]; then
    as_version=$2
elif [ $# -gt 0 ]; then
    sed -n '2,9s/^# \{0,1\}//p' "$0" >&2
    exit 2
fi
bash scripts/setup.sh package

# The version block's product version, as "tovisk --version" prints it.
version=$(sed -n '/kVersion = {/,/};/p' src/res/Resources.cpp | grep -o '{[0-9, ]*}' | sed -n 2p \
          | tr -d '{} ' | tr ',' '.')
changelog_version=$(dpkg-parsechangelog -l dist/debian/changelog -S Version)
if [ "$version" != "$changelog_version" ]; then
    echo "package: the version block says $version, dist/debian/changelog $changelog_version;" \
         "add a changelog entry for $version" >&2
    exit 1
fi
if [ -n "$(git status --porcelain -- . ':!build*')" ]; then
    echo "package: uncommitted changes are left out; the package is built from HEAD" >&2
fi

out=$PWD/build-package
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out" "$work/tovisk"
git archive HEAD | tar -x -C "$work/tovisk"
cp -r dist/debian "$work/tovisk/debian"
if [ -n "$as_version" ]; then
    { printf 'tovisk (%s) bookworm; urgency=medium\n\n  * The same tree, built as %s.\n\n' \
          "$as_version" "$as_version"
      printf ' -- Tovisk Developers <dev@tovisk.invalid>  %s\n\n' "$(date -R)"
      cat dist/debian/changelog; } >"$work/tovisk/debian/changelog"
    version=$as_version
fi

# A private network namespace proves that the build fetches nothing; without the right to make one
# (not root, no user namespaces) the build runs as it is.
offline=()
if unshare -n true 2>/dev/null; then
    offline=(unshare -n)
fi
echo "package: building tovisk $version"
(cd "$work/tovisk" && "${offline[@]}" dpkg-buildpackage -b -us -uc -j"$(nproc)") \
    >"$out/build.log" 2>&1 || { tail -40 "$out/build.log" >&2; exit 1; }
arch=$(dpkg-architecture -qDEB_HOST_ARCH)
deb=tovisk_${version}_${arch}.deb
cp "$work/$deb" "$out/"
cp "$work"/tovisk_"${version}"_"${arch}".changes "$work"/tovisk_"${version}"_"${arch}".buildinfo "$out/"
cp "$work"/tovisk-dbgsym_"${version}"_"${arch}".deb "$out/" 2>/dev/null || true

echo "package: lintian"
lintian --fail-on error,warning --info "$out/$deb" | tee "$out/lintian.log"

# debhelper compresses manual pages and adds the package's changelog and copyright.
expected=$( (grep -v '^#' tests/dist/installed-files.txt | sed 's|^/usr/share/man/.*|&.gz|'
             printf '%s\n' /usr/share/doc/tovisk/changelog.gz /usr/share/doc/tovisk/copyright) | sort)
listing=$(dpkg-deb -c "$out/$deb")
actual=$(awk '$1 !~ /^d/ { sub(/^\./, "", $6); print $6 }' <<<"$listing" | sort)
if [ "$expected" != "$actual" ]; then
    echo "package: its files differ from tests/dist/installed-files.txt (< expected, > packaged):" >&2
    diff <(echo "$expected") <(echo "$actual") >&2 || true
    exit 1
fi
writable=$(awk '$1 ~ /^.....w|^........w/ { print $6 }' <<<"$listing")
if [ -n "$writable" ]; then
    echo "package: writable by group or others: $writable" >&2
    exit 1
fi

dpkg-deb -x "$out/$deb" "$work/contents"
printed=$("$work/contents/usr/bin/tovisk" --version)
if [ "$printed" != "Tovisk ${version%%~*}" ]; then
    echo "package: the packaged program prints '$printed' for version $version" >&2
    exit 1
fi
echo "package: $out/$deb"
