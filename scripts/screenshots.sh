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

# The windows as a desktop shows them: on an X server of its own with openbox managing them, when
# Xvfb and openbox are installed; otherwise on the offscreen platform.
platform=${QT_QPA_PLATFORM:-offscreen}
display=${DISPLAY:-}
if [ -z "${QT_QPA_PLATFORM:-}" ] && command -v Xvfb >/dev/null && command -v openbox >/dev/null; then
    exec 3> "$work/display"
    Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    exec 3>&-
    trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
    display=":$(cat "$work/display")"
    DISPLAY="$display" HOME="$work" openbox >/dev/null 2>&1 &
    platform=xcb
fi
mkdir -m 700 "$work/runtime"
DISPLAY="$display" HOME="$work" XDG_RUNTIME_DIR="$work/runtime" XDG_STATE_HOME="$work" \
    QT_QPA_PLATFORM="$platform" TOVISK_TEST_MARKS="$work/marks" \
    TOVISK_TEST_SCRIPT="$script" "$build/src/tovisk" --demo >/dev/null
grep -q '^done$' "$work/marks" || { cat "$work/marks" >&2; exit 1; }
echo "docs/main-window.png and docs/traffic-window.png remade"
