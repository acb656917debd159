#!/usr/bin/env bash
# Instructions per timed iteration of the window benchmarks, counted by
# callgrind: repeatable under any load, the figure to compare before and
# after a change. Usage: scripts/bench_instructions.sh BENCH FILTER [SECONDS]
# e.g. scripts/bench_instructions.sh ui_step_bench 'BM_MainWindowStepWithDebuggerLoop$'
# The profile stays in build/callgrind/ for callgrind_annotate --inclusive=yes.
set -euo pipefail
cd "$(dirname "$0")/.."
bench="build/default/bench/$1"
out="build/callgrind/$1.$(echo "$2" | tr -c 'A-Za-z0-9_' '_').out"
mkdir -p build/callgrind
log=$(QT_QPA_PLATFORM=offscreen valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file="$out" \
    "$bench" --benchmark_filter="$2" --benchmark_min_time="${3:-3}" 2>&1 >/dev/null)
counted=$(grep -o 'timed iterations counted: [0-9]*' <<<"$log" | tail -1 | grep -o '[0-9]*$')
total=$(grep -o 'Collected : [0-9]*' <<<"$log" | grep -o '[0-9]*$')
echo "$2: $((total / counted)) instructions per iteration ($counted iterations; profile $out)"
