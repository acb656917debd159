#!/usr/bin/env bash
# The hardening run: the whole test suite built with AddressSanitizer and
# UndefinedBehaviorSanitizer (widget tests included, offscreen), then a short
# run of every fuzz target from its seed inputs. Any finding, a failed test
# or a fuzz target that stops on an input, fails it with a non-zero status.
#
#   scripts/hardening.sh               everything
#   FUZZ_SECONDS=300 scripts/hardening.sh   longer fuzz runs (default 60 s each)
#   scripts/hardening.sh fuzz          the fuzz runs only
#   scripts/hardening.sh sanitize      the sanitizer test run only
#
# Builds in build/sanitize and build/fuzz; what a fuzz target stops on is
# kept in build/fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."

fuzz_seconds=${FUZZ_SECONDS:-60}
what=${1:-all}

scripts/deps.sh clang libclang-rt-14-dev

sanitizer_tests() {
    cmake --preset sanitize -DVORN_WARNINGS_AS_ERRORS="${VORN_WARNINGS_AS_ERRORS:-OFF}"
    cmake --build --preset sanitize
    ctest --preset sanitize
}

# Largest input each target is given, in bytes.
declare -A max_len=(
    [fuzz_loader]=16384
    [fuzz_search_word]=64
    [fuzz_cli_arguments]=512
    [fuzz_instruction_cycle]=526
    [fuzz_assembler]=16384
)

# A fresh working corpus for every target: the committed seeds, the sample
# programs for the loader, and the sample programs as loaded machine images
# for the instruction cycle.
prepare_corpora() {
    local root=$1
    rm -rf "$root"
    for target in "${!max_len[@]}"; do
        mkdir -p "$root/$target"
        local seeds="fuzz/corpus/${target#fuzz_}"
        if [ -d "$seeds" ]; then cp "$seeds"/* "$root/$target/"; fi
    done
    cp examples/*.dat "$root/fuzz_loader/"
    cp examples/*.vasm "$root/fuzz_assembler/"
    build/fuzz/fuzz/machine_seeds "$root/fuzz_instruction_cycle" examples/*.dat
}

# Runs one target; prints libFuzzer's run count and gives its exit status.
run_fuzzer() {
    local target=$1 corpus=$2 findings=$3 log=$3/$1.log
    local status=0
    build/fuzz/fuzz/"$target" -max_total_time="$fuzz_seconds" -max_len="${max_len[$target]}" \
        -rss_limit_mb=2048 -timeout=20 -print_final_stats=1 \
        -artifact_prefix="$findings/$target-" "$corpus" >"$log" 2>&1 || status=$?
    local runs
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    echo "$target: ${fuzz_seconds} s, ${runs:-?} inputs, exit status $status"
    if [ "$status" -ne 0 ]; then
        echo "--- $target stopped on an input; the end of its log ($log):"
        tail -n 40 "$log"
    fi
    return "$status"
}

fuzz_runs() {
    cmake --preset fuzz -DVORN_WARNINGS_AS_ERRORS="${VORN_WARNINGS_AS_ERRORS:-OFF}"
    cmake --build --preset fuzz
    local corpora=build/fuzz/corpus findings=build/fuzz/findings
    prepare_corpora "$corpora"
    rm -rf "$findings" && mkdir -p "$findings"
    local failed=0
    for target in fuzz_loader fuzz_search_word fuzz_cli_arguments fuzz_instruction_cycle fuzz_assembler; do
        run_fuzzer "$target" "$corpora/$target" "$findings" || failed=1
    done
    return "$failed"
}

case "$what" in
    all) sanitizer_tests; fuzz_runs ;;
    sanitize) sanitizer_tests ;;
    fuzz) fuzz_runs ;;
    *) echo "usage: scripts/hardening.sh [all|sanitize|fuzz]" >&2; exit 2 ;;
esac
echo "hardening: no findings"
