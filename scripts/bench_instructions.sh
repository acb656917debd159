#!/usr/bin/env bash
# Instructions per timed iteration of the window benchmarks, counted by
# callgrind: repeatable under any load, the figure to compare before and
# after a change. Usage: scripts/bench_instructions.sh BENCH FILTER [SECONDS]
# e.g. scripts/bench_instructions.sh ui_step_bench 'BM_MainWindowStepWithDebuggerLoop$'
# The profile stays in build/callgrind/ for callgrind_annotate --inclusive=yes.
# With CACHES=1 the caches are simulated too, and the misses per iteration
# of the first-level instruction and data caches and of the last level are
# given: on a slow machine the wall time follows them as much as the count.
set -euo pipefail
cd "$(dirname "$0")/.."
bench="build/default/bench/$1"
out="build/callgrind/$1.$(echo "$2" | tr -c 'A-Za-z0-9_' '_').out"
mkdir -p build/callgrind
caches=()
[[ "${CACHES:-}" == 1 ]] && caches=(--cache-sim=yes)
log=$(QT_QPA_PLATFORM=offscreen valgrind --tool=callgrind "${caches[@]}" --collect-atstart=no --callgrind-out-file="$out" \
    "$bench" --benchmark_filter="$2" --benchmark_min_time="${3:-3}" 2>&1 >/dev/null)
counted=$(grep -o 'timed iterations counted: [0-9]*' <<<"$log" | tail -1 | grep -o '[0-9]*$')
if [[ -z "$counted" || "$counted" == 0 ]]; then
    echo "$2: no timed iteration past the twentieth ran under callgrind; give more seconds than ${3:-3}" >&2
    exit 1
fi
read -r -a collected <<<"$(grep -o 'Collected : [0-9 ]*' <<<"$log" | cut -d: -f2)"
echo "$2: $((collected[0] / counted)) instructions per iteration ($counted iterations; profile $out)"
if [[ ${#caches[@]} -gt 0 ]]; then
    # Ir Dr Dw I1mr D1mr D1mw ILmr DLmr DLmw
    echo "  misses per iteration: I1 $((collected[3] / counted)), D1 $(((collected[4] + collected[5]) / counted))," \
        "last level $(((collected[6] + collected[7] + collected[8]) / counted))"
fi
