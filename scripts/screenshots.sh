#!/usr/bin/env bash
# Remakes the pictures of the student's guide (docs/guide/images) from the
# real windows: builds vorn-screenshots, starts a virtual X server (Xvfb) with
# a window manager for the title bars, and lets it drive the windows in a
# folder of the sample programs. Run it whenever a window changes.
#
# The folder shows in the pictures as a student's own, /home/student/vorn:
# the run has a mount namespace of its own (unshare, as any user), in which
# /home is a fresh one that holds the machine's homes and that folder.
# Every picture made is checked: one that is blank or of one colour, or a
# picture of the guide that was not made again, fails the script by name.
#
# Usage: scripts/screenshots.sh [BUILD_DIR]     (default: build/default)
set -euo pipefail
cd "$(dirname "$0")/.."

# The least number of colours of a picture that shows a window.
min_colours=16
student=/home/student

# Inside the namespace: the student's folder, then the X server.
if [ "${1:-}" = --inside ]; then
    work=$2 shots=$3 images=$4
    mkdir "$work/homes"
    mount --rbind /home "$work/homes"
    mount -t tmpfs -o mode=755 tmpfs /home
    for home in "$work/homes"/*/; do
        name=$(basename "$home")
        if [ "$name" != student ] && [ -d "$home" ]; then
            mkdir "/home/$name"
            mount --rbind "$home" "/home/$name"
        fi
    done
    mkdir -p "$student/vorn"
    cp -r "$work/samples/." "$student/vorn/"
    export HOME=$student
    exec xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
        openbox >/dev/null 2>&1 &
        manager=$!
        # The window manager is up once it names itself on the root window.
        for _ in $(seq 100); do
            xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
            sleep 0.1
        done
        status=0
        "$1" "$2" "$3" || status=$?
        kill "$manager" 2>/dev/null || true
        exit "$status"
    ' _ "$shots" "$images" "$student/vorn"
fi

scripts/deps.sh xvfb xauth openbox x11-utils imagemagick
build=${1:-build/default}
if [ ! -f "$build/CMakeCache.txt" ]; then cmake --preset default; fi
cmake --build "$build" --target vorn-screenshots -j3

work=$(mktemp -d "${TMPDIR:-/tmp}/vorn-screenshots.XXXXXX")
trap 'rm -rf "$work"' EXIT
samples=$work/samples
mkdir "$samples"
cp examples/*.dat "$samples"/
cp docs/guide/*.vasm "$samples"/ 2>/dev/null || true
cp examples/tasks/max.vtask "$samples"/
# A test file and a source with mistakes, for the pictures of the error boxes.
printf 'SA 8\n010014\n019\n' >"$samples/broken.dat"
printf '        .ORG 16\n        LDD  R1, N\n        ADD  R3, N\nN:      .WORD 5\n' >"$samples/broken.vasm"
# A first try at the task max.vtask: it starts from 0 and compares by the
# sign of the difference, so it fails on negative numbers and on overflow.
cat >"$samples/max_first_try.vasm" <<'EOF'
; Наибольшее из десяти чисел: первая попытка.
        .BASE  1, ARRAY
        .BASE  2, 0
        .EQU   INDEX, 2
        .START MAIN
        .ORG   9
MAX:    .WORD  0
COUNT:  .WORD  10
ONE:    .WORD  1
        .ORG   16
MAIN:   LD     R1, 0
        ST     R1, MAX
        ST     R1, INDEX
LOOP:   LD     R1, MAX
        SUB    R1, ARRAY(INDEX)
        JS     TAKE
NEXT:   LD     R2, INDEX
        ADD    R2, ONE
        ST     R2, INDEX
        SUB    R2, COUNT
        JZ     DONE
        JMP    LOOP
TAKE:   LD     R1, ARRAY(INDEX)
        ST     R1, MAX
        JMP    NEXT
DONE:   HLT
        .ORG   48
ARRAY:  .WORD  3, 1, 4, 1, 5, 9, 2, 6, 5, 3
EOF

images=$PWD/docs/guide/images
mkdir -p "$images"
marker=$work/started
touch "$marker"
unshare --mount --map-root-user bash "$0" --inside "$work" "$PWD/$build/ui/vorn-screenshots" "$images"

# Every picture made now shows a window; every picture of the guide was made.
status=0
while IFS= read -r picture; do
    if [ "$(identify -format '%k' "$picture")" -lt "$min_colours" ]; then
        echo "screenshots.sh: ${picture#"$PWD"/} is blank or of one colour" >&2
        status=1
    fi
done < <(find "$images" -name '*.png' -newer "$marker")
for name in $(grep -oh 'images/[A-Za-z0-9_]*\.png' docs/guide/*.md | sort -u); do
    if [ ! "docs/guide/$name" -nt "$marker" ]; then
        echo "screenshots.sh: docs/guide/$name was not made" >&2
        status=1
    fi
done
if [ "$status" -ne 0 ]; then exit "$status"; fi
echo "screenshots.sh: pictures in docs/guide/images"
