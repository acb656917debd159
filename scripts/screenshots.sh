#!/usr/bin/env bash
# Remakes the pictures of the student's guide (docs/guide/images) from the
# real windows: builds vorn-screenshots, starts a virtual X server (Xvfb) with
# a window manager for the title bars, and lets it drive the windows in a
# temporary folder of the sample programs. Run it whenever a window changes.
#
# Usage: scripts/screenshots.sh [BUILD_DIR]     (default: build/default)
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh xvfb xauth openbox
build=${1:-build/default}
if [ ! -f "$build/CMakeCache.txt" ]; then cmake --preset default; fi
cmake --build "$build" --target vorn-screenshots

samples=$(mktemp -d "${TMPDIR:-/tmp}/vorn-screenshots.XXXXXX")
trap 'rm -rf "$samples"' EXIT
cp examples/*.dat "$samples"/
cp docs/guide/*.vasm "$samples"/ 2>/dev/null || true
# A test file and a source with mistakes, for the pictures of the error boxes.
printf 'SA 8\n010014\n019\n' >"$samples/broken.dat"
printf '        .ORG 16\n        LDD  R1, N\n        ADD  R3, N\nN:      .WORD 5\n' >"$samples/broken.vasm"

images=$PWD/docs/guide/images
mkdir -p "$images"
shots=$PWD/$build/ui/vorn-screenshots
# Inside the X server: the window manager, then the pictures.
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
    openbox >/dev/null 2>&1 &
    manager=$!
    sleep 1
    status=0
    "$1" "$2" "$3" || status=$?
    kill "$manager"
    exit "$status"
' _ "$shots" "$images" "$samples"
echo "screenshots.sh: pictures in docs/guide/images"
