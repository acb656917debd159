#!/bin/sh
# Runs one test file of the page with Node's test runner; 77 (skipped) when
# the page is not built and VORN_REQUIRE_WEB is not set.
cd "$(dirname "$0")/.." || exit 1
build=${VORN_WEB_BUILD:-../build/web}
if [ ! -e "$build/vorn-core.wasm" ] || [ ! -e "$build/vorn-cli.js" ] || [ ! -d node_modules ]; then
    [ -n "${VORN_REQUIRE_WEB:-}" ] && { echo "the page is not built: scripts/web.sh --no-serve" >&2; exit 1; }
    exit 77
fi
exec node --test --test-reporter=tap "test/$1"
