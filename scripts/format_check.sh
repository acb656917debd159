#!/usr/bin/env bash
# Checks that every C++ source of the tree, as it stands, is formatted as
# .clang-format says: the files git knows and the new ones it does not ignore
# (every file under the tree but the build folders when this is no git
# checkout). Lists the files that are not and fails.
#   scripts/format_check.sh         check
#   scripts/format_check.sh --fix   format them in place instead
set -euo pipefail
cd "$(dirname "$0")/.."

fix=false
[ "${1:-}" = "--fix" ] && fix=true

command -v clang-format >/dev/null || scripts/deps.sh

list_sources() {
    if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        git ls-files -z --cached --others --exclude-standard -- '*.cpp' '*.h'
    else
        find . \( -path ./build -o -path './build-*' -o -path ./.git \) -prune -o \
            -type f \( -name '*.cpp' -o -name '*.h' \) -print0
    fi
}

mapfile -d '' sources < <(list_sources)
existing=()
for f in "${sources[@]}"; do [ -f "$f" ] && existing+=("$f"); done

if $fix; then
    printf '%s\0' "${existing[@]}" | xargs -0 -r clang-format -i
    exit 0
fi

unformatted=()
for f in "${existing[@]}"; do
    clang-format --dry-run --Werror "$f" >/dev/null 2>&1 || unformatted+=("$f")
done
if [ ${#unformatted[@]} -ne 0 ]; then
    echo "Not formatted as .clang-format says (scripts/format_check.sh --fix formats them):" >&2
    printf '  %s\n' "${unformatted[@]}" >&2
    printf '%s\0' "${unformatted[@]}" | xargs -0 clang-format --dry-run 2>&1 | head -n 40 >&2
    exit 1
fi
echo "Formatting: ${#existing[@]} C++ files clean"
