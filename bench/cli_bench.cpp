// vorn-cli as a whole process, beside a C++ hello-world process: start-up,
// loading a small test file, running it and writing the dump; a trace of ten
// million instructions into a file; --each over ten thousand small files.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/process.h"
#include "tests/support/temp_folder.h"

namespace {

// Starts program with args again and again, its output going to /dev/null.
void Process(benchmark::State& state, const char* program, const std::vector<std::string>& args,
             int status = 0) {
    for (auto _ : state) {
        if (vorn::test_support::RunProcess(program, args, "/dev/null", "/dev/null") != status) {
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

// Counts in R1 without end: add, store, jump; --max-steps ends it (status 3).
constexpr const char* kCounter = "SA 10\n030024\n020025\n140012\nSA 20\n1\nRA 10\n";
constexpr std::uint64_t kTraceLines = 10'000'000;

void BM_VornCliTraceToFile(benchmark::State& state) {
    const vorn::test_support::TempFolder folder;
    const std::string counter = folder.Write("counter.dat", kCounter).string();
    const std::string trace = "--trace=" + (folder.Path() / "trace.txt").string();
    Process(state, VORN_CLI_PATH, {trace, "--max-steps", std::to_string(kTraceLines), "load", counter, "run"},
            3);
    state.counters["lines/s"] = benchmark::Counter(static_cast<double>(kTraceLines * state.iterations()),
                                                   benchmark::Counter::kIsRate);
}

// Ten thousand copies of a sample program, each run and checked.
void BM_VornCliEach10000Files(benchmark::State& state) {
    const vorn::test_support::TempFolder folder;
    std::vector<std::string> args{"--each"};
    const std::string program = VORN_SOURCE_DIR "/examples/sum_array.dat";
    for (int i = 0; i < 10'000; ++i) {
        args.push_back((folder.Path() / ("f" + std::to_string(i) + ".dat")).string());
        std::filesystem::copy_file(program, args.back());
    }
    args.insert(args.end(), {"--", "run", "expect", "M32=156"});
    Process(state, VORN_CLI_PATH, args);
}

BENCHMARK(BM_HelloWorldProcess)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VornCliLoadRunProcess)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VornCliTraceToFile)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VornCliEach10000Files)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
