#!/usr/bin/env bash
# Installs what is missing, checks the formatting of every C++ source
# (scripts/format_check.sh), builds everything and runs every test: the
# ordinary build and the page (the core compiled with em++, C++ exceptions on,
# into build/web/; its tests carry the ctest label web), then the sanitizer
# build of the whole suite and a short run
# of every fuzz target (scripts/hardening.sh). Every build here makes
# compiler warnings errors.
set -euo pipefail
cd "$(dirname "$0")/.."

export VORN_WARNINGS_AS_ERRORS=ON
scripts/deps.sh
scripts/format_check.sh
cmake --preset default -DVORN_WARNINGS_AS_ERRORS=ON
cmake --build --preset default
scripts/web.sh --no-serve
VORN_REQUIRE_WEB=1 ctest --preset default
scripts/hardening.sh
