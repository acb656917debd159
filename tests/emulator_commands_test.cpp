// The emulator object's commands as both faces call them: a load through the
// hooks, runs with a bound, steps, and the word search with each of its
// outcomes.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "core/emulator/emulator.h"
#include "core/support/overloaded.h"
#include "tests/support/loader_doubles.h"
#include "tests/support/machine_states.h"
#include "tests/support/temp_folder.h"

namespace vorn {
namespace {

using test_support::HookLog;

// Cell 8 adds cell 20 to R1, cell 9 stores R1 into cell 21, cell 10 halts;
// cell 11 jumps back to cell 8.
constexpr const char* kProgram = "SA 8\n030024\n020025\n0\n0140010\nSA 20\n5\nRA 8\n";

class EmulatorTest : public ::testing::Test {
protected:
    std::vector<std::string> Load(const std::string& content) {
        HookLog log;
        emulator_.Load(folder_.Write("program.dat", content).string(), log.Hooks());
        return log.events;
    }

    test_support::TempFolder folder_;
    Emulator emulator_;
};

TEST_F(EmulatorTest, StartsAllZeroAndLoadsThroughTheHooks) {
    EXPECT_EQ(emulator_.State(), MachineState{});
    ASSERT_EQ(Load(kProgram), test_support::WholeFileRead());
    EXPECT_EQ(emulator_.State().SAK, 8);
    EXPECT_EQ(emulator_.State().Memory[20], 5);
    EXPECT_EQ(Load("SA 30\n1\n9\n"), test_support::Stopped("Ошибка в восьмеричном числе 9"));
    EXPECT_EQ(emulator_.State().Memory[30], 1);  // what the lines before stored stays
    EXPECT_EQ(emulator_.State().Memory[20], 5);  // and so does the earlier file
}

TEST_F(EmulatorTest, RunStopsAtTheHaltOrItsBound) {
    ASSERT_EQ(Load(kProgram), test_support::WholeFileRead());
    const RunReport bounded = emulator_.Run(2);
    EXPECT_EQ(bounded.stop, RunStop::kStepBound);
    EXPECT_EQ(bounded.steps, 2U);
    EXPECT_EQ(emulator_.State().SAK, 10);
    const RunReport halted = emulator_.Run(1000);
    EXPECT_TRUE(halted.Halted());
    EXPECT_EQ(halted.steps, 1U);  // the halt counts
    EXPECT_EQ(emulator_.State().Memory[21], 5);
    EXPECT_EQ(emulator_.State().SAK, 11);
    EXPECT_EQ(emulator_.Run(0).steps, 0U);
}

TEST_F(EmulatorTest, StepsGoOnThroughHalts) {
    ASSERT_EQ(Load(kProgram), test_support::WholeFileRead());
    emulator_.Step();
    EXPECT_EQ(emulator_.State().SAK, 9);
    emulator_.Step(5);  // 9, the halt at 10, the jump at 11, then 8 and 9 again
    EXPECT_EQ(emulator_.State().SAK, 10);
    EXPECT_EQ(emulator_.State().R[0], 10);
    EXPECT_EQ(emulator_.State().Memory[21], 10);
}

// The outcome of a search as one comparable text.
std::string Describe(const SearchOutcome& outcome) {
    return std::visit(Overloaded{
                          [](const SearchSkipped&) { return std::string("skipped"); },
                          [](const SearchFound& found) {
                              std::string text = "found";
                              for (const std::uint8_t cell : found.cells) text += " " + std::to_string(cell);
                              return text + ": " + found.text;
                          },
                          [](const SearchRefused& refused) { return "refused: " + refused.message; },
                          [](const SearchFailed& failed) { return "failed: " + failed.message; },
                      },
                      outcome);
}

struct SearchCase {
    const char* name;
    SearchWord word;
    std::uint8_t start;
    std::string outcome;  // as Describe gives it; a failure by its start only
};

void PrintTo(const SearchCase& row, std::ostream* out) {
    *out << row.name;
}

class EmulatorSearchTest : public EmulatorTest, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(EmulatorSearchTest, GivesTheOutcomeOfTheRequest) {
    ASSERT_EQ(Load("SA 20\n177777\n5\nSA 255\n177777\n"), test_support::WholeFileRead());
    const SearchCase& row = GetParam();
    const std::string outcome = Describe(emulator_.Search(row.word, row.start));
    if (row.outcome.starts_with("failed")) {
        EXPECT_TRUE(outcome.starts_with(row.outcome)) << outcome;
    } else {
        EXPECT_EQ(outcome, row.outcome);
    }
}

const SearchCase kSearches[] = {
    {"EmptyTextIsSkipped", {"", 16}, 0, "skipped"},
    {"FoundFromTheStart",
     {"ffff", 16},
     0,
     "found 20 255: Искомое слово найдено по адресам:\n\r14 (20)\n\rFF (255)"},
    {"FoundFromALaterStart", {"177777", 8}, 21, "found 255: Искомое слово найдено по адресам:\n\rFF (255)"},
    {"NotFound", {"12", 4}, 0, "found: В памяти не найдено указанное слово"},
    {"DigitOfNoBaseIsRefused", {"19", 8}, 0, "refused: Неправильное число 19 в 8 системе счисления"},
    {"WordTooLargeIsRefused",
     {"65536", 10},
     0,
     "refused: Неправильное двухбайтовое слово 65536 в 10 системе счисления"},
    {"NoNumberFails", {"12a", 10}, 0, "failed: "},
};

INSTANTIATE_TEST_SUITE_P(Requests, EmulatorSearchTest, ::testing::ValuesIn(kSearches),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vorn
