#!/usr/bin/env bash
# Installs what is missing, builds the emulator and starts it in examples/,
# so that its test file list offers the sample programs. Without a display it
# says so and shows the headless runner vorn-cli on a sample program instead.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh
cmake --preset default
cmake --build --preset default
root=$PWD
cd examples
if [ -x "$root/build/default/ui/vorn" ]; then
    if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ] || [ -n "${QT_QPA_PLATFORM:-}" ]; then
        exec "$root/build/default/ui/vorn"
    fi
    echo "run.sh: нет графического экрана (DISPLAY и WAYLAND_DISPLAY не заданы): запустите" \
        "xvfb-run -a scripts/run.sh или пользуйтесь vorn-cli; ниже vorn-cli выполняет sum_array.dat." >&2
fi
exec "$root/build/default/cli/vorn-cli" load sum_array.dat run
