// Loading speed of large test files, from disk through the whole loader.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>

#include "core/loader/test_file_loader.h"
#include "tests/support/temp_folder.h"

namespace vorn {
namespace {

constexpr std::size_t kFileBytes = std::size_t{100} << 20;

const test_support::TempFolder& Folder() {
    static const test_support::TempFolder folder;
    return folder;
}

// About 100 MB of word lines: head, six octal digits, then the line end.
std::filesystem::path MakeWordFile(const std::string& name, std::string_view head, std::string_view lineEnd) {
    std::string content;
    content.reserve(kFileBytes + 64);
    std::mt19937 random(1);
    char word[8];
    while (content.size() < kFileBytes) {
        std::snprintf(word, sizeof word, "%06o", static_cast<unsigned>(random() & 0xFFFFU));
        content.append(head).append(word).append(lineEnd);
    }
    return Folder().Write(name, content);
}

void LoadFile(benchmark::State& run, const std::filesystem::path& file) {
    const std::string name = file.string();
    const auto size = static_cast<std::int64_t>(std::filesystem::file_size(file));
    bool whole = false;
    const LoaderHooks hooks{[&](const std::string&) { whole = false; }, [&](bool on) { whole = on; }, [] {}};
    MachineState state;
    for (auto _ : run) {
        LoadTestFile(state, name, hooks);
        benchmark::DoNotOptimize(state.Memory.data());
    }
    if (!whole) {
        run.SkipWithError("the file did not load");
    }
    run.SetBytesProcessed(run.iterations() * size);
}

void BM_LoadOctalWordLines(benchmark::State& run) {
    static const auto file = MakeWordFile("words.dat", "", "\n");
    LoadFile(run, file);
}

void BM_LoadOctalWordLinesCrLf(benchmark::State& run) {
    static const auto file = MakeWordFile("words-crlf.dat", "", "\r\n");
    LoadFile(run, file);
}

// Text in Cyrillic before the word takes the general path of lines that are
// not ASCII: decoding, upper-casing, the keyword search.
void BM_LoadWordLinesAfterCyrillicText(benchmark::State& run) {
    static const auto file = MakeWordFile("words-cyrillic.dat", "слово ", "\n");
    LoadFile(run, file);
}

BENCHMARK(BM_LoadOctalWordLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadOctalWordLinesCrLf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadWordLinesAfterCyrillicText)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vorn
