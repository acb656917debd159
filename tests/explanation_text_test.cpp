// The explanation of the next instruction: every operation, with the numbers
// of the state it finds.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/text/explanation_text.h"
#include "tests/support/instruction_words.h"

namespace vorn {
namespace {

using enum Operation;
using test_support::Instr;

// Compares the text that ExplainInstruction gives for the instruction at SAK, word for word, with
// the expected one. Each row of the table becomes one parameterised test, which builds a
// MachineState around the row's instruction word, R1, operand and flags. The base, index, link and
// operand cells sit at the same places for all rows, so the numbers in a text can be worked out
// from its row. A second test builds its own states to follow the effective address past 255.
struct ExplanationCase {
    const char* name;
    Word word;         // at cell 20; base cell 1 holds 32, index cell 2 holds 5
    Word r1, operand;  // R1, and M[40]
    // The flags before the instruction. Add starts with all three set and expects 0 for each, so
    // its text must give the flags of the result, not those found. The jumps not taken set only
    // flags they do not test, so mistaking one of those for the tested flag changes the text.
    std::uint8_t rp;
    std::string text;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ExplanationCase; a failure then shows the case name.
void PrintTo(const ExplanationCase& c, std::ostream* os) {
    *os << c.name;
}

// Empty, because the test body builds the state. The prefix EveryOperation keeps these tests in a
// suite apart from the plain TEST of the same name below.
class Explanation : public ::testing::TestWithParam<ExplanationCase> {};

TEST_P(Explanation, TellsWhatTheInstructionWillDo) {
    const ExplanationCase& c = GetParam();
    MachineState s;
    s.SAK = 20;
    s.Memory[20] = c.word;
    s.Memory[1] = 0x0120;  // only the low byte, 32, counts
    s.Memory[2] = 5;
    s.Memory[8] = 0x0133;  // the link cell: low byte 51
    s.Memory[40] = c.operand;
    // R2 is negative in every row: Store must print it signed, and Subtract reaches -2 - 7 = -9.
    s.R = {c.r1, -2};
    s.RP = c.rp;
    // Deliberately far from SAK: the texts expect 21 as the following cell, that is SAK + 1, so an
    // explanation that started from PC would fail.
    s.PC = 99;
    EXPECT_EQ(ExplainInstruction(s), c.text);
}

constexpr std::uint8_t kAll = kFlagS | kFlagZ | kFlagC;
// The address part for the operand [1, 2, 3]: the low byte of M[1], then M[2], then the
// displacement. It is a plain pointer, so the rows wrap it in std::string before joining it to
// literals.
const char* const kEa = "ИА = 32 + 5 + 3 = 40";

// Several rows sit on an edge. 256 * 256 = 65536 leaves 0 in the word, with C and Z set; -7 / 2
// gives -3, cut toward zero, where rounding down would give -4. After OR and the shifts S is 1 for
// the positive results 15, 3 and 6, while Add gives S = 0 for 19. The shift count 33 acts as 33 -
// 32 = 1, so 3 becomes 6.
INSTANTIATE_TEST_SUITE_P(
    EveryOperation, Explanation,
    ::testing::Values(
        ExplanationCase{"Halt", Instr(kHalt, 0, 0, 0, 0), 12, 7, 0, "HLT: останов; SAK := 21"},
        ExplanationCase{"Load", Instr(kLoad, 0, 1, 2, 3), 12, 7, 0,
                        "LD R1, [1, 2, 3]: " + std::string(kEa) + "; R1 := M[40] (7)"},
        ExplanationCase{"Store", Instr(kStore, 1, 1, 2, 3), 12, 7, 0,
                        "ST R2, [1, 2, 3]: " + std::string(kEa) + "; M[40] := R2 (-2)"},
        ExplanationCase{"StoreToCellZero", Instr(kStore, 0, 0, 0, 0), 12, 7, 0,
                        "ST R1, 0: ИА = 0 + 0 + 0 = 0; в ячейку 0 запись не выполняется"},
        ExplanationCase{"Add", Instr(kAdd, 0, 1, 2, 3), 12, 7, kAll,
                        "ADD R1, [1, 2, 3]: " + std::string(kEa) +
                            "; R1 := 12 + M[40] (7) = 19; флаги C = 0, Z = 0, S = 0"},
        ExplanationCase{"AddOverflow", Instr(kAdd, 0, 1, 2, 3), 32767, 1, 0,
                        "ADD R1, [1, 2, 3]: " + std::string(kEa) +
                            "; R1 := 32767 + M[40] (1) = 32768, в слове -32768; флаги C = 1, Z = 0, S = 1"},
        ExplanationCase{"Subtract", Instr(kSubtract, 1, 1, 2, 3), 12, 7, 0,
                        "SUB R2, [1, 2, 3]: " + std::string(kEa) +
                            "; R2 := -2 - M[40] (7) = -9; флаги C = 0, Z = 0, S = 1"},
        ExplanationCase{"Multiply", Instr(kMultiply, 0, 1, 2, 3), 256, 256, 0,
                        "MUL R1, [1, 2, 3]: " + std::string(kEa) +
                            "; R1 := 256 * M[40] (256) = 65536, в слове 0; флаги C = 1, Z = 1, S = 0"},
        ExplanationCase{"Divide", Instr(kDivide, 0, 1, 2, 3), -7, 2, 0,
                        "DIV R1, [1, 2, 3]: " + std::string(kEa) +
                            "; R1 := -7 / M[40] (2) = -3; флаги C = 0, Z = 0, S = 1"},
        ExplanationCase{"DivideByZero", Instr(kDivide, 0, 1, 2, 3), 12, 0, 0,
                        "DIV R1, [1, 2, 3]: " + std::string(kEa) +
                            "; M[40] (0) - деление на ноль: R1 не меняется; C := 1"},
        ExplanationCase{"Or", Instr(kOr, 0, 1, 2, 3), 12, 3, kFlagC,
                        "OR R1, [1, 2, 3]: " + std::string(kEa) +
                            "; R1 := 12 OR M[40] (3) = 15; флаги Z = 0, S = 1, C не меняется"},
        ExplanationCase{
            "ShiftRight", Instr(kShiftRight, 0, 0, 0, 2), 12, 7, 0,
            "SHR R1, 2: ИА = 0 + 0 + 2 = 2; R1 := 12 >> 2 = 3; флаги Z = 0, S = 1, C не меняется"},
        ExplanationCase{"ShiftLeftModulo32", Instr(kShiftLeft, 0, 1, 0, 1), 3, 7, 0,
                        "SHL R1, [1, 0, 1]: ИА = 32 + 0 + 1 = 33; R1 := 3 << 1 (33 по модулю 32) = 6; "
                        "флаги Z = 0, S = 1, C не меняется"},
        ExplanationCase{"Call", Instr(kCall, 0, 0, 0, 30), 12, 7, 0,
                        "CALL 30: M[8] := 21 (адрес возврата); ИА = 0 + 0 + 30 = 30; SAK := 30"},
        ExplanationCase{"Return", Instr(kReturn, 0, 0, 0, 0), 12, 7, 0,
                        "RET: SAK := младший байт M[8] (307) = 51"},
        ExplanationCase{"Jump", Instr(kJump, 0, 1, 2, 3), 12, 7, 0,
                        "JMP [1, 2, 3]: " + std::string(kEa) + "; SAK := 40"},
        ExplanationCase{"JumpIfSTaken", Instr(kJumpIfS, 0, 1, 2, 3), 12, 7, kFlagS,
                        "JS [1, 2, 3]: S = 1, переход будет: " + std::string(kEa) + "; SAK := 40"},
        ExplanationCase{"JumpIfSNotTaken", Instr(kJumpIfS, 0, 1, 2, 3), 12, 7, kFlagZ | kFlagC,
                        "JS [1, 2, 3]: S = 0, перехода не будет: SAK := 21"},
        ExplanationCase{"JumpIfZTaken", Instr(kJumpIfZ, 0, 0, 0, 24), 12, 7, kFlagZ,
                        "JZ 24: Z = 1, переход будет: ИА = 0 + 0 + 24 = 24; SAK := 24"},
        ExplanationCase{"JumpIfZNotTaken", Instr(kJumpIfZ, 0, 0, 0, 24), 12, 7, kFlagS,
                        "JZ 24: Z = 0, перехода не будет: SAK := 21"},
        ExplanationCase{"JumpIfCTaken", Instr(kJumpIfC, 0, 0, 2, 31), 12, 7, kAll,
                        "JC 31(2): C = 1, переход будет: ИА = 0 + 5 + 31 = 36; SAK := 36"},
        ExplanationCase{"JumpIfCNotTaken", Instr(kJumpIfC, 0, 0, 2, 31), 12, 7, kFlagS | kFlagZ,
                        "JC 31(2): C = 0, перехода не будет: SAK := 21"}));

// The note comes only where the sum passes 255, not at 255 itself.
TEST(Explanation, WrappedEffectiveAddressSaysSo) {
    struct Row {
        std::uint8_t base, index, displacement;
        const char* text;
    };
    // The sums are 254, 255, 256, 310 and 286. The third is the first to wrap, to 0; the last
    // wraps without an index cell, 286 - 256 = 30.
    const Row rows[] = {
        {200, 44, 10, "JMP [1, 2, 10]: ИА = 200 + 44 + 10 = 254; SAK := 254"},
        {200, 45, 10, "JMP [1, 2, 10]: ИА = 200 + 45 + 10 = 255; SAK := 255"},
        {200, 46, 10, "JMP [1, 2, 10]: ИА = 200 + 46 + 10 = 0 (по модулю 256); SAK := 0"},
        {200, 100, 10, "JMP [1, 2, 10]: ИА = 200 + 100 + 10 = 54 (по модулю 256); SAK := 54"},
        {255, 0, 31, "JMP [1, 0, 31]: ИА = 255 + 0 + 31 = 30 (по модулю 256); SAK := 30"},
    };
    for (const Row& row : rows) {
        MachineState s;
        s.SAK = 20;
        // An index of 0 is encoded as index field 0, so the text shows [1, 0, 31] and the index
        // part of the sum is 0.
        s.Memory[20] = Instr(kJump, 0, 1, row.index == 0 ? 0 : 2, row.displacement);
        s.Memory[1] = row.base;
        s.Memory[2] = row.index;
        EXPECT_EQ(ExplainInstruction(s), row.text);
    }
}

}  // namespace
}  // namespace vorn
