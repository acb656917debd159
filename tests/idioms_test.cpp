// The programs of the guide's page of idioms (examples/idioms): each one, as
// the page shows it, assembles without a warning, loads as its test file and
// leaves the promised result for every input, the edge cases included.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/asm/assembler.h"
#include "core/asm/test_file_writer.h"
#include "core/loader/test_file_loader.h"
#include "core/machine/instruction_cycle.h"
#include "core/machine/machine_state.h"

namespace vorn {
namespace {

namespace fs = std::filesystem;

// Runs the guide's idiom programs on the machine and ties their sources to the guide page. Each
// row of Cases names a program, the words to put into its labelled cells and the values expected
// afterwards. The parameterised test assembles the source, passes the result through the test file
// text and the loader, sets the inputs, runs to the halt and reads the results back by label. A
// second test uses the same table to check that folder, page and table name the same programs.
const fs::path kIdioms = fs::path(VORN_SOURCE_DIR) / "examples" / "idioms";
const fs::path kPage = fs::path(VORN_SOURCE_DIR) / "docs" / "guide" / "idioms.md";
// Turns a program that never halts into a failed test instead of a hanging one.
constexpr std::uint64_t kStepBound = 100000;

// A value named as the programs name it: a label, or the flag C.
using Named = std::vector<std::pair<std::string, int>>;

struct Case {
    // The file name without .vasm, which Assembled adds. It also becomes part of the test name,
    // where GoogleTest accepts only letters, digits and underscores.
    std::string file;
    Named inputs;   // words put into labelled cells after the load
    Named results;  // what the run leaves
};

// Puts the inputs beside the file name, since many rows share one program and differ only in them.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.file;
    for (const auto& [name, value] : c.inputs) *os << " " << name << "=" << value;
}

// The one table behind both tests: a program in the folder without a row here fails the page test.
// A row's position is part of its test name, so a row inserted in the middle renames those after
// it.
const std::vector<Case>& Cases() {
    // Rows with no inputs run on the data assembled into the program. In compare, 30000 - (-30000)
    // = 60000 does not fit a signed word and would wrap to -5536, so the sign of the plain
    // difference would give the wrong answer. Negating -32768 leaves -32768 and sets C. With N =
    // 100, far must reach 100 * 101 / 2 = 5050.
    static const std::vector<Case> cases{
        // The difference overflows in either direction, or does not.
        {"compare", {{"A", 30000}, {"B", -30000}}, {{"RES", 1}}},
        {"compare", {{"A", -30000}, {"B", 30000}}, {{"RES", -1}}},
        {"compare", {{"A", 32767}, {"B", -32768}}, {{"RES", 1}}},
        {"compare", {{"A", -32768}, {"B", 32767}}, {{"RES", -1}}},
        {"compare", {{"A", 0}, {"B", -32768}}, {{"RES", 1}}},
        {"compare", {{"A", -32768}, {"B", -32768}}, {{"RES", 0}}},
        {"compare", {{"A", 3}, {"B", 7}}, {{"RES", -1}}},
        {"compare", {{"A", 7}, {"B", 3}}, {{"RES", 1}}},
        {"compare", {{"A", -5}, {"B", -5}}, {{"RES", 0}}},
        {"sign", {{"X", -7}}, {{"RES", -1}}},
        {"sign", {{"X", 0}}, {{"RES", 0}}},
        {"sign", {{"X", 1}}, {{"RES", 1}}},
        {"sign", {{"X", -32768}}, {{"RES", -1}}},
        {"sign", {{"X", 32767}}, {{"RES", 1}}},
        {"negate", {{"X", 1234}}, {{"RES", -1234}, {"C", 0}}},
        {"negate", {{"X", -1}}, {{"RES", 1}, {"C", 0}}},
        {"negate", {{"X", 0}}, {{"RES", 0}, {"C", 0}}},
        {"negate", {{"X", 32767}}, {{"RES", -32767}, {"C", 0}}},
        {"negate", {{"X", -32768}}, {{"RES", -32768}, {"C", 1}}},
        {"negatives", {}, {{"COUNT", 3}}},
        {"negatives", {{"N", 1}}, {{"COUNT", 0}}},
        {"negatives", {{"N", 4}}, {{"COUNT", 2}}},
        {"low_bit", {{"X", -3}}, {{"BIT", 1}}},
        {"low_bit", {{"X", -1}}, {{"BIT", 1}}},
        {"low_bit", {{"X", 4}}, {{"BIT", 0}}},
        {"low_bit", {{"X", 0}}, {{"BIT", 0}}},
        {"low_bit", {{"X", 32767}}, {{"BIT", 1}}},
        {"low_bit", {{"X", -32768}}, {{"BIT", 0}}},
        {"nested_calls", {{"X", 5}}, {{"RES", 20}}},
        {"nested_calls", {{"X", -3}}, {{"RES", -12}}},
        {"far", {}, {{"SUM", 55}}},
        {"far", {{"N", 1}}, {{"SUM", 1}}},
        {"far", {{"N", 100}}, {{"SUM", 5050}}},
    };
    return cases;
}

// Binary mode keeps line ends as they are, which the exact comparison with the page relies on. A
// file that cannot be opened gives an empty string, so callers check for that.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Any warning fails the test, as does a missing program. The checks are EXPECT because ASSERT
// cannot be used in a function that returns a value; after a failure the caller gets an empty
// program.
AssembledProgram Assembled(const std::string& file) {
    const std::string source = ReadAll(kIdioms / (file + ".vasm"));
    EXPECT_FALSE(source.empty()) << file;
    std::string errors;
    AssemblyResult result = Assemble(source, [&errors](const SourceError& e) {
        errors += std::to_string(e.line) + ":" + std::to_string(e.column) + ": " + e.message + "\n";
    });
    EXPECT_TRUE(result.program) << errors;
    for (const SourceError& w : result.warnings)
        ADD_FAILURE() << file << ".vasm:" << w.line << ":" << w.column << ": " << w.message;
    return result.program.value_or(AssembledProgram{});
}

// Labels are matched exactly. An unknown one fails the test and gives cell 0, so the caller can
// carry on without dereferencing the end iterator.
std::uint8_t CellOf(const AssembledProgram& program, const std::string& label) {
    const auto found = std::find_if(program.labels.begin(), program.labels.end(),
                                    [&label](const ProgramLabel& l) { return l.name == label; });
    EXPECT_NE(found, program.labels.end()) << "no label " << label;
    return found == program.labels.end() ? 0 : found->cell;
}

class IdiomProgram : public ::testing::TestWithParam<Case> {};

TEST_P(IdiomProgram, LeavesItsResult) {
    const Case& c = GetParam();
    const AssembledProgram program = Assembled(c.file);
    MachineState state;
    std::string loadError;
    // Only the message hook matters here: its text is collected, and an empty string afterwards
    // means the load reported nothing.
    const LoaderHooks hooks{[&loadError](const std::string& text) { loadError += text; }, [](bool) {}, [] {}};
    LoadTestFileText(state, TestFileText(program), hooks);
    ASSERT_EQ(loadError, "");
    // Inputs go in after the load, which would otherwise overwrite them with the program's own
    // data.
    for (const auto& [label, value] : c.inputs)
        state.Memory[CellOf(program, label)] = static_cast<Word>(value);

    // ASSERT, so that cells of an unfinished run are not compared as results.
    ASSERT_TRUE(RunProgramFor(state, kStepBound).halted) << "no halt within " << kStepBound << " steps";
    for (const auto& [name, value] : c.results) {
        // The name C in the results means the flag, read as 0 or 1; any other name is looked up as
        // a label.
        const int actual = name == "C" ? ((state.RP & kFlagC) != 0) : state.Memory[CellOf(program, name)];
        EXPECT_EQ(actual, value) << name;
    }
}

// The index keeps names unique where a program has several rows, as in compare_0 and compare_1.
INSTANTIATE_TEST_SUITE_P(Page, IdiomProgram, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.file + "_" + std::to_string(info.index); });

// The page shows every program exactly as the test runs it, and every
// program of the folder is run.
TEST(IdiomPage, ShowsEveryCheckedProgramWordForWord) {
    const std::string page = ReadAll(kPage);
    ASSERT_FALSE(page.empty());
    std::set<std::string> checked;
    for (const Case& c : Cases()) checked.insert(c.file);
    std::set<std::string> present;
    for (const auto& entry : fs::directory_iterator(kIdioms)) {
        const std::string name = entry.path().stem().string();
        present.insert(name);
        EXPECT_EQ(entry.path().extension(), ".vasm") << entry.path();
        EXPECT_TRUE(checked.count(name)) << entry.path() << " is never run";
        // The page must hold the whole file between bare code fences, with nothing after the
        // opening one. The file has to end in a newline, or the closing fence would not start its
        // own line.
        const std::string block = "```\n" + ReadAll(entry.path()) + "```\n";
        EXPECT_NE(page.find(block), std::string::npos)
            << "the page does not show " << entry.path() << " as it is";
        EXPECT_NE(page.find("examples/idioms/" + name + ".vasm"), std::string::npos) << name;
    }
    // The opposite direction of the loop above: a row whose source file is gone from the folder.
    for (const std::string& name : checked) EXPECT_TRUE(present.count(name)) << name << ".vasm is missing";
}

}  // namespace
}  // namespace vorn
