// vorn-cli as a whole process, beside a C++ hello-world process: start-up,
// loading a small test file, running it and writing the dump.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "tests/support/process.h"

namespace {

// Starts program with args again and again, its output going to /dev/null.
void Process(benchmark::State& state, const char* program, const std::vector<std::string>& args) {
    for (auto _ : state) {
        if (vorn::test_support::RunProcess(program, args, "/dev/null", "/dev/null") != 0) {
            state.SkipWithError("the process failed");
            break;
        }
    }
}

void BM_HelloWorldProcess(benchmark::State& state) {
    Process(state, HELLO_WORLD_PATH, {});
}

void BM_VornCliLoadRunProcess(benchmark::State& state) {
    Process(state, VORN_CLI_PATH, {"load", VORN_SOURCE_DIR "/examples/sum_array.dat", "run"});
}

BENCHMARK(BM_HelloWorldProcess)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VornCliLoadRunProcess)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
