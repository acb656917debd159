#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the
# ordinary build, then the sanitizer build of the whole suite and a short run
# of every fuzz target (scripts/hardening.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh
cmake --preset default
cmake --build --preset default
ctest --preset default
scripts/hardening.sh
