// Every sample program under examples/ does what its comments promise.
#include <gtest/gtest.h>

#include <bitset>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/loader/test_file_loader.h"
#include "core/machine/instruction_cycle.h"
#include "core/machine/operations.h"
#include "core/text/search_text.h"

namespace vorn {
namespace {

namespace fs = std::filesystem;

const fs::path kExamples = fs::path(VORN_SOURCE_DIR) / "examples";
// Turns a sample that never halts into a failed test instead of an endless one.
constexpr std::uint64_t kStepBound = 100000;

// The state expected after the halt. sak is the cell after the halt instruction, and cells lists
// only the words worth checking.
struct Promise {
    const char* file;
    std::vector<std::pair<int, Word>> cells;  // cell, word after the run
    Word r1, r2;
    std::uint8_t rp, sak;
};

// Lets GoogleTest name the sample when it prints a parameter.
void PrintTo(const Promise& p, std::ostream* os) {
    *os << p.file;
}

// The list is built on first use, so it is ready when the tests are instantiated as well as when
// they run.
const std::vector<Promise>& Promises() {
    static const std::vector<Promise> promises{
        {"sum_array.dat", {{32, 156}, {2, 5}}, 156, 0, kFlagZ, 26},
        {"subroutine.dat", {{34, 25}, {35, 17}, {36, 17}, {kLinkCell, 21}}, 17, 0, 0, 23},
        {"muldiv.dat", {{67, 5535}, {68, 790}, {69, 5}, {73, -5536}, {75, 1}, {77, 1}}, 1, -5536, kFlagC, 33},
        {"shifts.dat", {{66, 4660}, {67, 18}, {69, -250}, {70, -500}}, 4660, -500, kFlagS, 23},
        {"search_target.dat", {{40, 1234}, {100, 1234}, {150, 1234}, {200, 1234}}, 1234, 0, 0, 13},
    };
    return promises;
}

// Loads a sample into a fresh state; a load that shows any message fails the test.
MachineState Loaded(const std::string& file) {
    MachineState state;
    std::string error;
    const LoaderHooks hooks{[&error](const std::string& text) { error += text; }, [](bool) {}, [] {}};
    LoadTestFile(state, (kExamples / file).string(), hooks);
    // An EXPECT, because the fatal ASSERT macros can't be used in a function that returns a value.
    EXPECT_EQ(error, "") << file;
    return state;
}

// Runs to the halt one step at a time, noting every operation code executed.
bool RunNotingOperations(MachineState& state, std::bitset<kOperationCount>& executed) {
    for (std::uint64_t i = 0; i < kStepBound; ++i) {
        const bool halted = ExecuteStep(state);
        // RK still holds the instruction just executed. Noting it before the return makes the halt
        // count as well. Bits are only added, so one set can gather several programs.
        executed.set(OperationCode(state.RK));
        if (halted) return true;
    }
    // The bound was reached without a halt.
    return false;
}

class ExampleProgram : public ::testing::TestWithParam<Promise> {};

TEST_P(ExampleProgram, LeavesWhatItsCommentsPromise) {
    const Promise& p = GetParam();
    std::ifstream in(kExamples / p.file);
    std::string firstLine;
    std::getline(in, firstLine);
    // A file that can't be opened leaves the line empty and fails here too.
    EXPECT_TRUE(firstLine.starts_with("#")) << "a sample opens with its description";

    MachineState state = Loaded(p.file);
    std::bitset<kOperationCount> executed;
    ASSERT_TRUE(RunNotingOperations(state, executed));
    for (const auto& [cell, word] : p.cells) EXPECT_EQ(state.Memory[cell], word) << "cell " << cell;
    EXPECT_EQ(state.R[0], p.r1);
    EXPECT_EQ(state.R[1], p.r2);
    EXPECT_EQ(state.RP, p.rp);
    EXPECT_EQ(state.SAK, p.sak);
    EXPECT_EQ(state.Memory[0], 0);
}

// Test names may not contain a dot, so "sum_array.dat" becomes "sum_array".
INSTANTIATE_TEST_SUITE_P(Samples, ExampleProgram, ::testing::ValuesIn(Promises()),
                         [](const auto& info) { return fs::path(info.param.file).stem().string(); });

TEST(Examples, EverySampleIsCheckedAndTogetherTheyExecuteAllSixteenOperations) {
    std::set<std::string> checked;
    std::bitset<kOperationCount> executed;
    for (const Promise& p : Promises()) {
        checked.insert(p.file);
        MachineState state = Loaded(p.file);
        // The result is not needed here: the test above already requires each sample to halt.
        RunNotingOperations(state, executed);
    }
    for (const auto& entry : fs::directory_iterator(kExamples)) {
        // Looks from the folder to the list, so a .dat file added without a promise fails.
        if (entry.path().extension() == ".dat") {
            EXPECT_TRUE(checked.count(entry.path().filename().string())) << entry.path() << " has no promise";
        }
    }
    // No single sample has to use every operation; only the union over all of them must be
    // complete.
    EXPECT_TRUE(executed.all()) << "operation codes executed: " << executed;
}

TEST(Examples, SearchTargetIsFoundWhereItsCommentsSay) {
    MachineState state = Loaded("search_target.dat");
    using Cells = std::vector<std::uint8_t>;
    // The same number in four bases: 4d2 is 4 * 256 + 13 * 16 + 2 = 1234, and 103102 in base 4 is
    // 1024 + 3 * 64 + 16 + 2 = 1234.
    for (const auto& [text, base] : {std::pair{"1234", 10}, {"4d2", 16}, {"2322", 8}, {"103102", 4}})
        EXPECT_EQ(std::get<std::uint16_t>(ConvertSearchWord(text, base)), 1234) << text;
    // Cell 150 is missing because the program writes it only when it runs; the search after the
    // run finds it.
    EXPECT_EQ(FindWord(state.Memory, 1234, 0), (Cells{40, 100, 200}));
    // The leading 0 makes this an octal literal, 668 in decimal, so it finds a different cell than
    // 1234 does.
    EXPECT_EQ(FindWord(state.Memory, 01234, 0), (Cells{41}));
    EXPECT_EQ(FindWord(state.Memory, 0xFFFF, 0), (Cells{42}));
    // The search begins at cell 101, so the hits in 40 and 100 are left out.
    EXPECT_EQ(FindWord(state.Memory, 1234, 101), (Cells{200}));
    RunProgramFor(state, kStepBound);
    EXPECT_EQ(FindWord(state.Memory, 1234, 0), (Cells{40, 100, 150, 200}));
}

}  // namespace
}  // namespace vorn
