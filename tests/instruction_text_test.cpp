// The instruction texts of the disassembler.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/text/instruction_text.h"
#include "tests/support/case_names.h"

namespace vorn {
namespace {

struct TextCase {
    std::uint16_t word;  // written in octal below, as the test files hold words
    const char* text;
};

class InstructionTextTable : public ::testing::TestWithParam<TextCase> {};

TEST_P(InstructionTextTable, NamesOperationRegisterAndOperand) {
    EXPECT_EQ(InstructionText(GetParam().word), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Words, InstructionTextTable,
    ::testing::Values(TextCase{0, "HLT"}, TextCase{0'004'000, "HLT R2"}, TextCase{0'000'003, "HLT [0, 0, 3]"},
                      TextCase{0'007'777, "HLT R2, [7, 7, 31]"}, TextCase{0'130'000, "RET"},
                      TextCase{0'130'440, "RET [1, 1, 0]"}, TextCase{0'134'000, "RET R2"},
                      TextCase{0'011'400, "LD R1, [3, 0, 0]"}, TextCase{0'014'002, "LD R2, 2"},
                      TextCase{0'024'503, "ST R2, [1, 2, 3]"}, TextCase{0'030'500, "ADD R1, [1, 2, 0]"},
                      TextCase{0'030'101, "ADD R1, 1(2)"}, TextCase{0'045'401, "SUB R2, [3, 0, 1]"},
                      TextCase{0'051'401, "MUL R1, [3, 0, 1]"}, TextCase{0'061'402, "DIV R1, [3, 0, 2]"},
                      TextCase{0'071'401, "OR R1, [3, 0, 1]"}, TextCase{0'104'010, "SHR R2, 8"},
                      TextCase{0'110'010, "SHL R1, 8"}, TextCase{0'120'030, "CALL 24"},
                      TextCase{0'140'021, "JMP 17"}, TextCase{0'144'021, "JMP R2, 17"},
                      TextCase{0'150'035, "JS 29"}, TextCase{0'160'030, "JZ 24"},
                      TextCase{0'170'030, "JC 24"}, TextCase{0'177'777, "JC R2, [7, 7, 31]"}),
    test_support::NamedBy([](const TextCase& c) { return std::string(c.text); }));

TEST(InstructionText, EveryWordHasItsOwnText) {
    std::set<std::string> texts;
    for (unsigned w = 0; w <= 0xFFFF; ++w) texts.insert(InstructionText(static_cast<std::uint16_t>(w)));
    EXPECT_EQ(texts.size(), 65536U);
}

// With a word in cell 0 the machine adds M[0] to an operand without an index
// cell as well: a B = 0 operand reads as the address reached.
struct CellZeroTextCase {
    std::uint16_t word;
    std::uint8_t cellZero;
    const char* text;
};

class InstructionTextWithCellZero : public ::testing::TestWithParam<CellZeroTextCase> {};

TEST_P(InstructionTextWithCellZero, ShowsTheCellReached) {
    EXPECT_EQ(InstructionText(GetParam().word, GetParam().cellZero), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Words, InstructionTextWithCellZero,
    ::testing::Values(CellZeroTextCase{0'140'023, 5, "JMP 29"},            // 5 + 5 + 19
                      CellZeroTextCase{0'030'101, 5, "ADD R1, 6(2)"},      // 5 + 1, then M[2]
                      CellZeroTextCase{0'140'002, 255, "JMP 0"},           // modulo 256
                      CellZeroTextCase{0'011'400, 5, "LD R1, [3, 0, 0]"},  // a base cell: the fields
                      CellZeroTextCase{0'000'003, 5, "HLT [0, 0, 3]"},     // no operand
                      CellZeroTextCase{0'110'010, 100, "SHL R1, 208"}),
    test_support::NamedBy([](const CellZeroTextCase& c) {
        return std::string(c.text) + " M0 " + std::to_string(c.cellZero);
    }));

TEST(InstructionText, AfterItsCellZeroEveryWordHasItsOwnText) {
    for (const unsigned cellZero : {1U, 5U, 128U, 255U}) {
        std::set<std::string> texts;
        for (unsigned w = 0; w <= 0xFFFF; ++w)
            texts.insert(InstructionText(static_cast<std::uint16_t>(w), static_cast<std::uint8_t>(cellZero)));
        EXPECT_EQ(texts.size(), 65536U) << cellZero;
    }
}

// With the program's names an operand names the cell it reaches: through
// cells 0 to 7 as they stand, with an index cell the cell it counts from.
TEST(LabelledInstructionText, NamesTheCellReachedByItsLabel) {
    CellNames names;
    names[17] = "LOOP";
    names[33] = "TABLE";
    names[40] = "FROM";
    names[41] = "TO";
    names[8] = "EIGHT";
    BaseCells bases{};
    bases[1] = 30;
    bases[3] = 40;
    const struct {
        std::uint16_t word;
        std::uint8_t cellZero;
        const char* text;
    } cases[] = {
        {0'011'400, 0, "LD R1, FROM"},      // M[3] + M[0] + 0
        {0'045'401, 0, "SUB R2, TO"},       // M[3] + 1
        {0'024'503, 0, "ST R2, TABLE(2)"},  // M[1] + 3, then M[2]
        {0'030'101, 0, "ADD R1, 1(2)"},     // no label at cell 1
        {0'140'021, 0, "JMP LOOP"},
        {0'120'021, 0, "CALL LOOP"},
        {0'140'021, 5, "JMP 27"},     // 5 + 5 + 17: no label there
        {0'011'400, 1, "LD R1, TO"},  // 40 + 1
        {0'110'010, 0, "SHL R1, 8"},  // a count, never a cell
        {0'130'000, 0, "RET"},
        {0'014'002, 0, "LD R2, 2"},
    };
    for (const auto& c : cases) {
        bases[0] = c.cellZero;
        EXPECT_EQ(LabelledInstructionText(c.word, bases, names), c.text) << c.text;
    }
    // Without names it is the plain text of every word.
    bases[0] = 5;
    for (unsigned w = 0; w <= 0xFFFF; w += 7)
        ASSERT_EQ(LabelledInstructionText(static_cast<std::uint16_t>(w), bases, CellNames{}),
                  InstructionText(static_cast<std::uint16_t>(w), 5));
}

}  // namespace
}  // namespace vorn
