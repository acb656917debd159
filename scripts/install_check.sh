#!/usr/bin/env bash
# Installs a build into a staging folder and checks what a user gets from it:
# the installed vorn-cli runs the installed sample programs, the installed
# vorn-asm assembles their sources to them, the syntax highlighting
# definition is well-formed, the desktop entry
# and the icon are valid, the manual pages render without warnings, and the
# Debian package builds with its files and its Qt dependencies.
#
# Usage: scripts/install_check.sh [BUILD_DIR]     (default: build/default)
# CMAKE and CPACK name other cmake and cpack programs than those on the PATH.
set -euo pipefail
cmake=${CMAKE:-cmake}
cpack=${CPACK:-cpack}

build=$(cd "${1:-build/default}" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/vorn-install-check.XXXXXX")
trap 'rm -rf "$work"' EXIT

passes=0
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
pass() { echo "ok: $*"; passes=$((passes + 1)); }
# check DESCRIPTION COMMAND...: the command must succeed.
check() {
    local what=$1
    shift
    if "$@"; then pass "$what"; else fail "$what"; fi
}
quietly() { "$@" >/dev/null; }
fails() { ! "$@"; }
# glib_entry_command ENTRY: the command line of the entry as GLib reads it, or
# nothing when GLib refuses the entry.
glib_entry_command() {
    PATH="$root/bin:$PATH" /usr/bin/python3 - "$1" <<'PY'
import sys
import gi
gi.require_version("Gio", "2.0")
from gi.repository import Gio
try:
    info = Gio.DesktopAppInfo.new_from_filename(sys.argv[1])
except TypeError:  # refused: the constructor gives no object
    info = None
print(info.get_commandline() if info else "")
PY
}
# no_output COMMAND...: the command must succeed and print nothing.
no_output() { local out; out=$("$@" 2>&1) && [ -z "$out" ] || { printf '%s\n' "$out" >&2; return 1; }; }
# render PAGE: formats a manual page, plain or compressed, with every warning on.
render() { zcat -f "$1" | groff -k -man -Tutf8 -ww -z; }

gui=false
if grep -qx 'VORN_BUILD_GUI:BOOL=ON' "$build/CMakeCache.txt"; then gui=true; fi
# Manual pages are compressed when the build found gzip.
man=.1
gz=
if grep -q '^VORN_GZIP:FILEPATH=/' "$build/CMakeCache.txt"; then man=.1.gz; gz=.gz; fi

stage=$work/stage
root=$stage/usr
if ! DESTDIR=$stage "$cmake" --install "$build" --prefix /usr >"$work/install.log" 2>&1; then
    cat "$work/install.log" >&2
    echo "install_check: $cmake --install failed" >&2
    exit 1
fi
examples=$root/share/vorn/examples
pages=(vorn-cli vorn-asm)
syntax=share/org.kde.syntax-highlighting/syntax/vorn-asm.xml
files=(bin/vorn-cli bin/vorn-asm share/vorn/examples/sum_array.dat share/vorn/examples/sum_array.vasm
       share/man/man1/vorn-cli$man share/man/man1/vorn-asm$man share/doc/vorn/assembler.md "$syntax"
       share/doc/vorn/copyright share/doc/vorn/changelog.Debian$gz share/doc/vorn/guide/index.md)
if $gui; then
    pages+=(vorn)
    files+=(bin/vorn share/applications/vorn.desktop share/icons/hicolor/scalable/apps/vorn.svg
            share/man/man1/vorn$man share/mime/packages/vorn.xml)
fi
for f in "${files[@]}"; do
    check "installed $f" test -s "$root/$f"
done

# The installed runner, started outside the source and build trees.
runs_to_halt() { (cd "$work" && "$root/bin/vorn-cli" --max-steps 1000000 load "$1" run >/dev/null); }
for dat in "$examples"/*.dat; do
    check "vorn-cli runs $(basename "$dat") to its halt" runs_to_halt "$dat"
done
# sum_is_156 USR: the vorn-cli of USR leaves the promised sum of its sample.
sum_is_156() {
    (cd "$work" && "$1/bin/vorn-cli" load "$1/share/vorn/examples/sum_array.dat" run) >"$work/dump.txt" &&
        awk -F'\t' '$1 == "20 (32)" && $9 == "156" { found = 1 } END { exit !found }' "$work/dump.txt" &&
        grep -q 'R1(10)=156;' "$work/dump.txt"
}
check "sum_array.dat leaves 156 in cell 32 and R1" sum_is_156 "$root"

# The installed assembler makes of each installed source exactly the test
# file installed beside it.
assembles_to_its_dat() {
    (cd "$work" && "$root/bin/vorn-asm" "$1" -o "$work/assembled.dat") && cmp -s "$work/assembled.dat" "${1%.vasm}.dat"
}
for vasm in "$examples"/*.vasm; do
    check "vorn-asm assembles $(basename "$vasm") to the installed .dat" assembles_to_its_dat "$vasm"
done
check "every installed sample has its source" \
    test "$(ls "$examples"/*.vasm | wc -l)" -eq "$(ls "$examples"/*.dat | wc -l)"
check "syntax highlighting definition is well-formed" xmllint --noout "$root/$syntax"
check "syntax highlighting definition claims .vasm" grep -qF 'extensions="*.vasm"' "$root/$syntax"
# The highlighter of KSyntaxHighlighting, where it is installed
# (apt-get install libkf5syntaxhighlighting-tools), finds the definition.
if command -v kate-syntax-highlighter >/dev/null; then
    check "kate-syntax-highlighter finds the Vorn definition" \
        grep -qx 'Vorn Assembler' <<<"$(XDG_DATA_DIRS="$root/share" kate-syntax-highlighter --list 2>/dev/null)"
fi

if $gui; then
    check "installed vorn finds all its libraries" fails grep 'not found' <<<"$(ldd "$root/bin/vorn")"
    entry=$root/share/applications/vorn.desktop
    check "desktop entry validates" no_output desktop-file-validate "$entry"
    exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
    icon_name=$(sed -n 's/^Icon=//p' "$entry")
    check "desktop entry starts an installed program ($exec_name)" test -x "$root/bin/$exec_name"
    check "desktop entry names the installed icon ($icon_name)" \
        test -f "$root/share/icons/hicolor/scalable/apps/$icon_name.svg"
    check "icon is well-formed SVG" xmllint --noout "$root/share/icons/hicolor/scalable/apps/vorn.svg"
    check "desktop entry passes the file it opens (%f)" grep -qx 'Exec=vorn %f' "$entry"
    # GLib's own parser, which desktops built on GLib use for their menus, takes
    # the entry (with the installed program on PATH, as TryExec wants it).
    check "GLib loads the desktop entry" test "$(glib_entry_command "$entry")" = "vorn %f"
    mime=$root/share/mime/packages/vorn.xml
    check "MIME type file is well-formed" xmllint --noout "$mime"
    # The types the entry claims are those the package defines: the assembler
    # source, nothing for .dat.
    claimed=$(sed -n 's/^MimeType=//p' "$entry" | tr ';' '\n' | sed '/^$/d')
    defined=$(grep -o 'mime-type type="[^"]*"' "$mime" | sed 's/.*="//; s/"$//')
    check "desktop entry claims the package's MIME type ($claimed)" test "$claimed" = "$defined"
    check "MIME type globs .vasm" grep -qF '<glob pattern="*.vasm"/>' "$mime"
    check "MIME type claims no .dat" fails grep -qF '<glob pattern="*.dat"' "$mime"
    # --help and --version work with no display at all.
    without_display() {
        env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$root/bin/vorn" "$1" | grep -q "$2"
    }
    check "installed vorn --help works without a display" without_display --help '^Использование: vorn \[ФАЙЛ\]'
    check "installed vorn --version works without a display" without_display --version '^vorn .* [0-9]'
fi

for page in "${pages[@]}"; do
    file=$root/share/man/man1/$page$man
    check "man page $page(1) renders without warnings" no_output render "$file"
    check "man page $page(1) names the installed examples" zgrep -q "/usr/share/vorn/examples" "$file"
    check "man page $page(1) has a whatis line" quietly lexgrog "$file"
done

# The Debian package, made in the temporary folder.
if "$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$work/deb" >"$work/cpack.log" 2>&1; then
    pass "cpack makes the Debian package"
    deb=$(ls "$work"/deb/*.deb)
    dpkg-deb --info "$deb" >"$work/info.txt"
    dpkg-deb --contents "$deb" >"$work/contents.txt"
    # The package names of the Depends line, one a line.
    sed -n 's/^ Depends: //p' "$work/info.txt" | tr ',' '\n' | awk '{ print $1 }' >"$work/depends.txt"
    needed=(libc6 libstdc++6)
    if $gui; then needed+=(libqt6core6 libqt6widgets6 qt6-qpa-plugins qt6-translations-l10n); fi
    for p in "${needed[@]}"; do
        check "package depends on $p" grep -qxF "$p" "$work/depends.txt"
    done
    check "package section is education" grep -qx ' Section: education' "$work/info.txt"
    check "package has a maintainer" grep -qE '^ Maintainer: .+ <.+@.+>$' "$work/info.txt"
    for f in "${files[@]}"; do
        check "package holds /usr/$f" awk -v f="./usr/$f" '$NF == f { found = 1 } END { exit !found }' \
            "$work/contents.txt"
    done
    # What the package unpacks to: stripped programs that still work.
    dpkg-deb -x "$deb" "$work/unpacked"
    for f in "${files[@]}"; do
        if [[ $f == bin/* ]]; then
            check "packaged $f is stripped" grep -q ', stripped' <<<"$(file -b "$work/unpacked/usr/$f")"
        fi
    done
    check "packaged vorn-cli leaves 156 in cell 32 and R1" sum_is_156 "$work/unpacked/usr"
    check "package's copyright file names the MIT (Expat) licence" \
        grep -qx 'License: Expat' "$work/unpacked/usr/share/doc/vorn/copyright"
    # lintian, where it is installed (apt-get install lintian): no errors.
    if command -v lintian >/dev/null; then
        lintian --allow-root "$deb" >"$work/lintian.txt" 2>&1 || true
        check "lintian reports no error" fails grep '^E: ' "$work/lintian.txt"
        grep '^[EW]: ' "$work/lintian.txt" >&2 || true
    fi
else
    cat "$work/cpack.log" >&2
    fail "cpack makes the Debian package"
fi

echo "install_check: $passes passed, $failures failed"
[ "$failures" -eq 0 ]
