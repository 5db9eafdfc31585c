#!/usr/bin/env bash
# Remakes the README's pictures, docs/main-window.png and docs/traffic-window.png, from the real
# program: the demo, connected for two minutes, saved through the test build's automation seam.
# Usage: scripts/screenshots.sh [BUILD_DIR]   (a build with tests, such as the test command's)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

steps=(
    "wait:1019!=NA" "wait:1029!=NA" "type:1005=web" "type:1006=web"
    "click:1000" "wait:1048=Connected" "pause:120000"
    "shot:main=$PWD/docs/main-window.png" "shot:traffic=$PWD/docs/traffic-window.png"
    "answer:yes" "command:32773"
)
script=$(IFS=';'; echo "${steps[*]}")
XDG_STATE_HOME="$work" QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" TOVISK_TEST_MARKS="$work/marks" \
    TOVISK_TEST_SCRIPT="$script" "$build/src/tovisk" --demo >/dev/null
grep -q '^done$' "$work/marks" || { cat "$work/marks" >&2; exit 1; }
echo "docs/main-window.png and docs/traffic-window.png remade"
