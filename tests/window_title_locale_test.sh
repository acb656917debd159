#!/usr/bin/env bash
# The program on a machine with no Russian locale (the C library finds only
# C.UTF-8) and a user whose environment names ru_RU.UTF-8, on a real X server
# (Xvfb): tools that find a window by its title find the main window and the
# open dialog, both title properties read right, and the open dialog's texts
# are Russian.
#   window_title_locale_test.sh VORN UI_START_UP_TEST
# Skips (status 77) only when Xvfb is not installed; scripts/deps.sh installs
# it with xdotool and xprop.
set -euo pipefail
vorn=$1
start_up_test=$2

if ! command -v Xvfb >/dev/null; then
    echo "SKIPPED: Xvfb is not installed (scripts/deps.sh installs xvfb, xdotool and x11-utils)"
    exit 77
fi
for tool in xdotool xprop; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (scripts/deps.sh installs it)"; exit 1; }
done

work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# The user's folders of its own, so that what another run of the program left
# there (a recovery file offered back at the start) stands in no test's way.
for folder in XDG_DATA_HOME XDG_CONFIG_HOME XDG_STATE_HOME; do
    mkdir -p "$work/$folder"
    export "$folder=$work/$folder"
done

# The C library looks for locales in this folder alone: C.UTF-8 and nothing else.
mkdir "$work/locales"
c_utf8=$(find /usr/lib/locale -maxdepth 1 -iname 'C.utf8' -print -quit)
[ -n "$c_utf8" ] || { echo "FAIL: no C.UTF-8 locale under /usr/lib/locale"; exit 1; }
ln -s "$c_utf8" "$work/locales/C.utf8"
export LOCPATH=$work/locales
unset LANGUAGE LC_CTYPE LC_MESSAGES
export LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8
[ "$(locale charmap 2>/dev/null)" != "UTF-8" ] || { echo "FAIL: ru_RU.UTF-8 is still found"; exit 1; }

# Every wait below ends by this time, well inside the test's TIMEOUT of 300 s
# in ctest, so that the script itself says what it waited for.
deadline=$((SECONDS + 200))
left() {
    local seconds=$((deadline - SECONDS))
    echo $((seconds > 1 ? seconds : 1))
}
give_up() {
    echo "FAIL: waited $((SECONDS - start)) s, to the script's own limit, for $1"
    if [ -s "$work/vorn.log" ]; then
        echo "--- the program's errors:"
        tail -n 40 "$work/vorn.log"
    fi
    exit 1
}
start=$SECONDS

# A display of its own: Xvfb writes its number once it accepts clients.
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1366x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
exec 4<>"$work/display"
read -r -t "$(left)" number <&4 || { tail -n 20 "$work/xvfb.log"; give_up "Xvfb to accept clients"; }
exec 4<&-
export DISPLAY=:$number QT_QPA_PLATFORM=xcb

# What the X11 tools say, read in a locale that exists; none waits past the limit.
x11() { LC_ALL=C.UTF-8 timeout "$(left)" "$@"; }
failed=0
window=""
# The window titled exactly TITLE shows it in both properties; its id in $window.
expect_titles() {
    local ids properties
    window=""
    # A window that goes away while xdotool walks the tree (BadWindow) fails
    # the search: search again while time is left.
    ids=""
    while [ -z "$ids" ] && [ "$SECONDS" -lt "$deadline" ]; do
        ids=$(x11 xdotool search --sync --name "^$1\$" 2>/dev/null) || ids=""
    done
    [ -n "$ids" ] || give_up "a window titled «$1» (xdotool search --sync --name)"
    window=$(head -n 1 <<<"$ids")
    properties=$(x11 xprop -id "$window" WM_NAME _NET_WM_NAME) || give_up "the title properties of «$1» (xprop)"
    for property in WM_NAME _NET_WM_NAME; do
        if ! grep -qE "^$property\([A-Z0-9_]+\) = \"$1\"\$" <<<"$properties"; then
            echo "FAIL: $property of «$1» reads: $(grep "^$property" <<<"$properties" || echo nothing)"
            failed=1
        fi
    done
}

# In the sanitizer build, what the system's libraries do on X11 alone (the
# widget tests run offscreen) is let pass: libxkbcommon-x11 hands strndup
# names that are not terminated within the length it gives, which strict
# string checks report although strndup reads no further, and libdbus keeps
# a buffer to the end of the process.
echo "interceptor_via_lib:libxkbcommon-x11" >"$work/asan.supp"
echo "leak:libdbus-1" >"$work/lsan.supp"
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}suppressions=$work/asan.supp
export LSAN_OPTIONS=${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$work/lsan.supp

cd "$work"
"$vorn" 2>"$work/vorn.log" &
pids+=($!)
expect_titles "Эмулятор машины Vorn"
# The open dialog: the first entry of the first menu, by keys.
x11 xdotool windowfocus --sync "$window" || give_up "the keyboard focus on the main window (xdotool windowfocus --sync)"
x11 xdotool key F10 Return || give_up "the keys F10 and Return to reach the program (xdotool key)"
expect_titles "Открыть"

# Its texts, read inside the program's process in the same environment.
status=0
VORN_KEEP_LOCALE=1 timeout "$(left)" "$start_up_test" openDialogTextsAreRussian >"$work/dialog.log" 2>&1 ||
    status=$?
if [ "$status" -eq 124 ]; then
    cat "$work/dialog.log"
    give_up "the open dialog's texts ($start_up_test openDialogTextsAreRussian)"
fi
[ "$status" -eq 0 ] || { cat "$work/dialog.log"; failed=1; }

[ "$failed" -eq 0 ] && echo "PASS: titles and the open dialog right with only C.UTF-8"
exit "$failed"
