#!/usr/bin/env bash
# Builds the web page into build/web/: the core in WebAssembly with Debian's
# emscripten (the `web` preset, in build/wasm/), vorn-cli.js for Node, and the
# page bundled with esbuild; then serves build/web/ on localhost and prints
# the address. `scripts/web.sh --no-serve` only builds. PORT chooses the port
# (8080; 0 takes a free one).
set -euo pipefail
cd "$(dirname "$0")/.."

serve=1
[ "${1:-}" = "--no-serve" ] && serve=0

scripts/web_deps.sh
# Debian's emscripten finds its JavaScript tools among Debian's node modules.
export NODE_PATH=/usr/share/nodejs
cmake --preset web -DVORN_WARNINGS_AS_ERRORS="${VORN_WARNINGS_AS_ERRORS:-OFF}" >/dev/null
cmake --build --preset web
node web/tools/build.mjs build/wasm build/web

if [ "$serve" = 1 ]; then
    exec node web/tools/serve.mjs build/web
fi
