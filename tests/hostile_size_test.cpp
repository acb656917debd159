// Test files of hundreds of megabytes and millions of lines: each loads in
// full, and on Linux a load takes memory within a small multiple of the
// file's longest line, measured in a child process. Each test takes seconds.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>

#ifdef __linux__
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "core/loader/test_file_loader.h"
#include "tests/support/loader_doubles.h"
#include "tests/support/machine_states.h"
#include "tests/support/sanitizer.h"
#include "tests/support/temp_folder.h"

namespace vorn {
namespace {

namespace fs = std::filesystem;
using test_support::HookLog;
using test_support::SeededState;
using test_support::TempFolder;
using test_support::WriteRepeated;

constexpr std::size_t kMiB = std::size_t{1} << 20;

// Ten million lines: each cell ends holding its own number, whatever the
// length of the file, and an error on the last line keeps all of it.
TEST(HostileSizeTest, TenMillionLinesLoadAndAnErrorAfterThemKeepsThem) {
    std::string cycle;  // 256 lines: the words 0 to 255, in octal
    for (int cell = 0; cell < kMemoryCells; ++cell) {
        char octal[8];
        std::snprintf(octal, sizeof octal, "%o\n", cell);
        cycle += octal;
    }
    constexpr std::size_t kCycles = 10000000 / kMemoryCells + 1;
    TempFolder folder;
    MachineState expected = SeededState();
    for (int cell = 0; cell < kMemoryCells; ++cell) expected.Memory[cell] = static_cast<Word>(cell);
    for (const std::string tail : {"", "9\n"}) {
        MachineState state = SeededState();
        const fs::path file = WriteRepeated(folder.Path() / "long.dat", cycle, kCycles * cycle.size(), tail);
        HookLog log;
        LoadTestFile(state, file.string(), log.Hooks());
        if (tail.empty()) {
            EXPECT_EQ(log.events, test_support::WholeFileRead());
        } else {
            EXPECT_EQ(log.events, test_support::Stopped("Ошибка в восьмеричном числе 9"));
        }
        EXPECT_EQ(state.Memory, expected.Memory);
    }
}

TEST(HostileSizeTest, LineOf200MegabytesLoads) {
    TempFolder folder;
    const std::string tail = "\nsa 20 " + std::string(kMiB, 'x') + "\n7\n";
    const fs::path file = WriteRepeated(folder.Path() / "wide.dat", "abc # ", 200 * kMiB, tail);
    MachineState state = SeededState();
    HookLog log;
    LoadTestFile(state, file.string(), log.Hooks());
    EXPECT_EQ(log.events, test_support::WholeFileRead());
    EXPECT_EQ(state.Memory[20], 7);
}

#if defined(__linux__) && !defined(VORN_ADDRESS_SANITIZER)
long PeakRssKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// How much the peak resident memory of a fresh child process grows while it
// loads file, in bytes; none when the child could not report it.
std::optional<std::size_t> LoadPeakGrowth(const fs::path& file) {
    int channel[2];
    if (pipe(channel) != 0) return std::nullopt;
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        std::ofstream("/proc/self/clear_refs") << "5";  // peak := what is resident now
        const long before = PeakRssKilobytes();
        MachineState state;
        LoadTestFile(state, file.string(), {});
        const long grown = (PeakRssKilobytes() - before) * 1024;
        const bool sent = write(channel[1], &grown, sizeof grown) == sizeof grown;
        _exit(sent ? 0 : 1);
    }
    close(channel[1]);
    long grown = -1;
    const bool received = child > 0 && read(channel[0], &grown, sizeof grown) == sizeof grown;
    close(channel[0]);
    int status = 0;
    if (child > 0) waitpid(child, &status, 0);
    if (!received || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return static_cast<std::size_t>(grown);
}

struct MemoryCase {
    const char* name;
    std::string piece;  // repeated to fill the file
    std::size_t size;   // bytes of the repeated part
    std::string tail;
    std::size_t longestLine;  // bytes
};

// Reading keeps the line and its processed form; a section line's message
// quotes the processed line once more.
constexpr std::size_t kLongestLineCopies = 5;

void PrintTo(const MemoryCase& row, std::ostream* out) {
    *out << row.name;
}

class LoadMemoryTest : public ::testing::TestWithParam<MemoryCase> {};

TEST_P(LoadMemoryTest, StaysWithinASmallMultipleOfTheLongestLine) {
    const MemoryCase& row = GetParam();
    TempFolder folder;
    const fs::path file = WriteRepeated(folder.Path() / "big.dat", row.piece, row.size, row.tail);
    const auto grown = LoadPeakGrowth(file);
    ASSERT_TRUE(grown.has_value());
    const std::size_t bound = kLongestLineCopies * row.longestLine + 16 * kMiB;
    EXPECT_LE(*grown, bound) << "grew by " << *grown / kMiB << " MiB";
}

const MemoryCase kMemoryCases[] = {
    {"SectionLineOf200Megabytes", "sa ", 200 * kMiB, "1\n", 200 * kMiB},
    {"QuotedLineOf200Megabytes", "ra ", 200 * kMiB, "\n", 200 * kMiB},
    {"Utf8LineOf200Megabytes", "ёж ", 200 * kMiB, "\n", 200 * kMiB},
    {"Cp1251LineOf200Megabytes", "\xb8\xe6 ", 200 * kMiB, "\n", 200 * kMiB},
    {"TenMillionShortLines", "7\nsa 20\nx\n", 10000000 / 3 * 11, "", 7},
};

INSTANTIATE_TEST_SUITE_P(Files, LoadMemoryTest, ::testing::ValuesIn(kMemoryCases),
                         [](const auto& info) { return std::string(info.param.name); });
#endif

}  // namespace
}  // namespace vorn
