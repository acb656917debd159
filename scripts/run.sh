#!/usr/bin/env bash
# Installs what is missing, builds the emulator and starts it in examples/,
# so that its test file list offers the sample programs.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh
cmake --preset default
cmake --build --preset default
root=$PWD
cd examples
if [ -x "$root/build/default/ui/vorn" ]; then
    exec "$root/build/default/ui/vorn"
fi
exec "$root/build/default/cli/vorn-cli" load sum_array.dat run
