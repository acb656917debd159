// vorn-cli check's work on one core: a class of 1,000 submissions, the
// sample tasks' solutions, each through ten cases.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/asm/assembler.h"
#include "core/asm/debug_info.h"
#include "core/asm/test_file_writer.h"
#include "core/task/task_reader.h"
#include "core/task/task_runner.h"
#include "tests/support/temp_folder.h"

namespace vorn {
namespace {

namespace fs = std::filesystem;

constexpr int kSubmissions = 1000;
constexpr std::size_t kCases = 10;
const char* const kSamples[] = {"sum", "max", "mult", "sort", "bits"};

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A sample task with its cases repeated up to ten.
Task TenCases(const std::string& name) {
    Task task =
        *ReadTaskFile((fs::path(VORN_SOURCE_DIR) / "examples/tasks" / (name + ".vtask")).string()).task;
    for (std::size_t i = 0; task.cases.size() < kCases; ++i) {
        TaskCase copy = task.cases[i];
        copy.name += " " + std::to_string(i);
        task.cases.push_back(copy);
    }
    return task;
}

struct Class {
    std::vector<Task> tasks;                                       // one a sample
    std::vector<std::pair<std::size_t, std::string>> submissions;  // task, file
};

// The solutions as files, a fifth of the class each: sources, or test
// files with their debug information beside them.
const Class& MakeClass(bool sources) {
    static const test_support::TempFolder folder;
    static Class classes[2];
    Class& c = classes[sources ? 1 : 0];
    if (!c.submissions.empty()) return c;
    for (const std::string name : kSamples) c.tasks.push_back(TenCases(name));
    for (int i = 0; i < kSubmissions; ++i) {
        const std::size_t task = static_cast<std::size_t>(i) % c.tasks.size();
        const std::string source =
            ReadAll(fs::path(VORN_SOURCE_DIR) / "examples/tasks" / (std::string(kSamples[task]) + ".vasm"));
        const std::string stem = "s" + std::to_string(i) + (sources ? "v" : "d");
        if (sources) {
            c.submissions.emplace_back(task, folder.Write(stem + ".vasm", source).string());
            continue;
        }
        const AssemblyResult assembled = Assemble(source, [](const SourceError&) {});
        folder.Write(stem + ".vdbg", DebugInfoText(DebugInfoOf(*assembled.program, stem + ".vasm")));
        c.submissions.emplace_back(task,
                                   folder.Write(stem + ".dat", TestFileText(*assembled.program)).string());
    }
    return c;
}

void CheckClass(benchmark::State& run, bool sources) {
    const Class& c = MakeClass(sources);
    int points = 0;
    for (auto _ : run) {
        points = 0;
        for (const auto& [task, file] : c.submissions)
            points += CheckSubmission(c.tasks[task], ProgramFromFile(file)).points;
        benchmark::DoNotOptimize(points);
    }
    int most = 0;
    for (const auto& [task, file] : c.submissions) most += c.tasks[task].MaxPoints();
    if (points != most) run.SkipWithError("a sample solution failed a case");
    run.counters["submissions"] = kSubmissions;
    run.counters["cases"] = static_cast<double>(kSubmissions * kCases);
}

// Sources assembled in memory, each once for its ten cases.
void BM_CheckClassOfSources(benchmark::State& run) {
    CheckClass(run, true);
}
BENCHMARK(BM_CheckClassOfSources)->Unit(benchmark::kMillisecond);

// Test files, their labels read from the debug information beside them.
void BM_CheckClassOfTestFiles(benchmark::State& run) {
    CheckClass(run, false);
}
BENCHMARK(BM_CheckClassOfTestFiles)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vorn
