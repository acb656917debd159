#!/usr/bin/env bash
# Installs what the page's build and tests need, when missing: Debian's
# emscripten, Node.js with npm and Chromium, then the npm packages of web/
# from the lock file (npm ci). Uses sudo when not run as root.
set -euo pipefail
cd "$(dirname "$0")/.."

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
missing=()
command -v em++ >/dev/null || missing+=(emscripten)
command -v node >/dev/null || missing+=(nodejs)
command -v npm >/dev/null || missing+=(npm)
command -v chromium >/dev/null || missing+=(chromium)
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    $sudo apt-get update -q
    $sudo apt-get install -y -q -o DPkg::Lock::Timeout=900 --no-install-recommends "${missing[@]}"
fi

# npm ci empties node_modules first: only when the lock file changed.
if ! cmp -s web/package-lock.json web/node_modules/.package-lock.json 2>/dev/null &&
    ! cmp -s web/package-lock.json web/node_modules/.vorn-lock; then
    (cd web && npm ci --no-audit --no-fund --loglevel=error)
    cp web/package-lock.json web/node_modules/.vorn-lock
fi
