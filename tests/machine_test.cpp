/*
 * Checks the machine's instruction cycle by placing instruction words in memory, executing them
 * and comparing registers, flags and cells. Two tables cover single steps: one gives the address
 * registers for the operations, the other the results and flags of arithmetic, OR and shifts. The
 * later tests run a small countdown program through the unbounded, bounded, stopping and observed
 * runners. Their results are compared with one another or with plain single steps, since all of
 * them must execute the same instructions. A default MachineState serves as blank memory, in which
 * a zero word is a halt.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <tuple>
#include <vector>

#include "core/machine/instruction_cycle.h"
#include "tests/support/case_names.h"
#include "tests/support/instruction_words.h"

namespace vorn {
namespace {

using enum Operation;
using test_support::Instr;

// Clear of cells 1, 2, 8 and 15, which the fixture fills.
constexpr std::uint8_t kAt = 20;

// Leaves out memory, so tests that care about cells compare Memory separately.
auto Registers(const MachineState& s) {
    return std::make_tuple(s.RA, s.SAK, s.RS, s.RK, s.R[0], s.R[1], s.PC, s.RP);
}  // where the instruction under test stands

// One instruction at cell 20 with base cell 1 (low byte 3, a high byte that
// must be ignored), index cell 2 (low byte 5) and D = 7: effective address 15.
struct OneInstruction : ::testing::Test {
    MachineState s;
    void SetUp() override {
        s.Memory[1] = 0x1203;
        s.Memory[2] = 0x7705;
        s.Memory[15] = 0x0042;
        // The word that a return finds in the link cell; its low byte, 0x34, becomes the next
        // address.
        s.Memory[8] = 0x1234;
        // A value no instruction here computes: finding 99 in PC afterwards means that the step
        // left PC alone.
        s.PC = 99;
        s.SAK = kAt;
    }
    // Puts the instruction into cell 20 but does not set SAK, so a test that executes a second one
    // has to move SAK back to kAt first.
    bool Execute(Operation op, unsigned r = 0) {
        s.Memory[kAt] = Instr(op, r, 1, 2, 7);
        return ExecuteStep(s);
    }
};

// The register table: RA, RS, PC and SAK after one step of every operation.
struct RegisterRow {
    Operation op;
    std::uint8_t flags;  // RP before the step
    std::uint8_t ra;
    int rs;  // -1: the instruction word itself
    std::uint8_t pc;
    std::uint8_t sak;
};

class RegisterTable : public OneInstruction, public ::testing::WithParamInterface<RegisterRow> {};

TEST_P(RegisterTable, LeavesRegistersAsTheTableSays) {
    const RegisterRow row = GetParam();
    s.RP = row.flags;
    // Differs from the operand 0x42 and from the base byte 3, so RS shows which of them a step put
    // there.
    s.R[0] = 0x0101;
    const bool halted = Execute(row.op);
    const std::uint16_t w = Pattern(Instr(row.op, 0, 1, 2, 7));
    // ExecuteStep returns true for a halt and for no other operation in the table.
    EXPECT_EQ(halted, row.op == kHalt);
    EXPECT_EQ(s.RA, row.ra);
    EXPECT_EQ(s.RS, row.rs < 0 ? w : row.rs);
    EXPECT_EQ(s.PC, row.pc);
    EXPECT_EQ(s.SAK, row.sak);
    // RK holds the instruction word after the step whatever the operation, including jumps that
    // are not taken.
    EXPECT_EQ(s.RK, w);
}

// With the fixture's cells the base byte is 3 and the effective address is 3 + 5 + 7 = 15.
constexpr std::uint8_t e = 15, b = 3, next = kAt + 1;
// A halt and a jump not taken compute no address: RA stays at the instruction, RS holds its word
// and PC keeps 99. Operations on a memory operand end with RA at the effective address, while
// shifts, calls and taken jumps leave RA and RS at the base byte. Arithmetic and OR leave the base
// byte in RS too, whereas a load leaves the operand there. Jumps not taken run with both other
// flags set, so testing the wrong flag would be noticed.
INSTANTIATE_TEST_SUITE_P(
    EveryOperation, RegisterTable,
    ::testing::Values(RegisterRow{kHalt, 0, kAt, -1, 99, next},    // halt
                      RegisterRow{kLoad, 0, e, 0x42, e, next},     // load: RS is M[e]
                      RegisterRow{kStore, 0, e, 0x0101, e, next},  // store: RS is the register
                      RegisterRow{kAdd, 0, e, b, e, next}, RegisterRow{kSubtract, 0, e, b, e, next},
                      RegisterRow{kMultiply, 0, e, b, e, next}, RegisterRow{kDivide, 0, e, b, e, next},
                      RegisterRow{kOr, 0, e, b, e, next}, RegisterRow{kShiftRight, 0, b, b, e, next},
                      RegisterRow{kShiftLeft, 0, b, b, e, next}, RegisterRow{kCall, 0, b, b, e, e},  // call
                      RegisterRow{kReturn, 0, 8, 0x1234, 99, 0x34},                                  // return
                      RegisterRow{kJump, 0, b, b, e, e}, RegisterRow{kJumpIfS, kFlagS, b, b, e, e},
                      RegisterRow{kJumpIfZ, kFlagZ, b, b, e, e}, RegisterRow{kJumpIfC, kFlagC, b, b, e, e},
                      RegisterRow{kJumpIfS, kFlagZ | kFlagC, kAt, -1, 99, next},
                      RegisterRow{kJumpIfZ, kFlagS | kFlagC, kAt, -1, 99, next},
                      RegisterRow{kJumpIfC, kFlagS | kFlagZ, kAt, -1, 99, next}),
    test_support::NamedBy([](const RegisterRow& r) {
        // The flags belong in the name because each conditional jump has two rows, taken and not
        // taken.
        return std::string(Describe(r.op).mnemonic) + " RP " + std::to_string(r.flags);
    }));

// Arithmetic, OR and shifts: the selected register and RP after one step.
struct ValueRow {
    const char* name;
    Operation op;
    std::uint16_t reg;
    std::uint16_t operand;  // M[e]; for the shifts, the count goes into D instead
    std::uint8_t flags;     // RP before
    std::uint16_t result;
    std::uint8_t rp;  // RP after
};

class Operations : public ::testing::TestWithParam<ValueRow> {};

// Each row runs once with R1 and once with R2, so a mix-up of the register bit fails in one of the
// two.
TEST_P(Operations, GiveResultAndFlags) {
    const ValueRow row = GetParam();
    for (unsigned r : {0U, 1U}) {
        MachineState s;
        s.SAK = 30;
        const bool shift = row.op == kShiftRight || row.op == kShiftLeft;
        // Shift counts above 31 need the base cell: cell 3 holds count - (count % 32).
        s.Memory[3] = static_cast<Word>(shift ? row.operand & ~31U : 0);
        // Shifts use the effective address itself as the count: 255 is split into 224 in cell 3
        // and 31 in D. The other operations name no base or index and address cell 25 through D
        // alone.
        s.Memory[30] = Instr(row.op, r, shift ? 3 : 0, 0, shift ? row.operand & 31U : 25);
        s.Memory[25] = static_cast<Word>(row.operand);
        s.R[r] = static_cast<Word>(row.reg);
        // A pattern the step has no reason to touch, checked again below.
        s.R[1 - r] = 0x5555;
        s.RP = row.flags;
        EXPECT_FALSE(ExecuteStep(s));
        EXPECT_EQ(Pattern(s.R[r]), row.result) << row.name << " R" << r + 1;
        EXPECT_EQ(s.RP, row.rp) << row.name << " R" << r + 1;
        EXPECT_EQ(s.R[1 - r], 0x5555) << "the other register is untouched";
        EXPECT_EQ(s.SAK, 31);
    }
}

// RP is the sum of S = 1, Z = 2 and C = 4. Add, subtract, multiply and a completed division set
// all three anew: 0x7FFF + 1 gives 0x8000 with S and C, 5. Division by zero keeps the register and
// the other flags and adds C. OR and shifts keep C, and there S marks any result other than zero,
// so 0 OR 1 gives 1. A left shift keeps the sign bit and moves the 15 bits below it, so 0x8001 by
// 1 is 0x8002; its count is taken modulo 32, so 33 shifts by 1.
INSTANTIATE_TEST_SUITE_P(Table, Operations,
                         ::testing::Values(ValueRow{"add overflow", kAdd, 0x7FFF, 1, 0, 0x8000, 5},
                                           ValueRow{"add -1+1", kAdd, 0xFFFF, 1, 7, 0, 2},
                                           ValueRow{"add keeps flags exact", kAdd, 2, 3, 7, 5, 0},
                                           ValueRow{"sub underflow", kSubtract, 0x8000, 1, 0, 0x7FFF, 4},
                                           ValueRow{"sub to negative", kSubtract, 1, 2, 0, 0xFFFF, 1},
                                           ValueRow{"mul 256*256", kMultiply, 256, 256, 0, 0, 6},
                                           ValueRow{"mul -3*7", kMultiply, 0xFFFD, 7, 0, 0xFFEB, 1},
                                           ValueRow{"mul extremes", kMultiply, 0x8000, 0x8000, 0, 0, 6},
                                           ValueRow{"div -7/2", kDivide, 0xFFF9, 2, 0, 0xFFFD, 1},
                                           ValueRow{"div 7/-2", kDivide, 7, 0xFFFE, 0, 0xFFFD, 1},
                                           ValueRow{"div by zero sets C only", kDivide, 1234, 0, 2, 1234, 6},
                                           ValueRow{"div by zero keeps S", kDivide, 0xFFFF, 0, 1, 0xFFFF, 5},
                                           ValueRow{"div -32768/-1", kDivide, 0x8000, 0xFFFF, 0, 0x8000, 5},
                                           ValueRow{"div 1/2", kDivide, 1, 2, 1, 0, 2},
                                           ValueRow{"or zero", kOr, 0, 0, 4, 0, 6},
                                           ValueRow{"or one", kOr, 0, 1, 0, 1, 1},
                                           ValueRow{"or sign", kOr, 0x8000, 0, 4, 0x8000, 5},
                                           ValueRow{"or bits", kOr, 0x0F00, 0x00F0, 2, 0x0FF0, 1},
                                           ValueRow{"shr 8000 by 1", kShiftRight, 0x8000, 1, 0, 0xC000, 1},
                                           ValueRow{"shr 8000 by 20", kShiftRight, 0x8000, 20, 0, 0xFFFF, 1},
                                           ValueRow{"shr 4000 by 20", kShiftRight, 0x4000, 20, 5, 0, 6},
                                           ValueRow{"shr by 0", kShiftRight, 0x1234, 0, 4, 0x1234, 5},
                                           ValueRow{"shr by 255", kShiftRight, 0x8001, 255, 0, 0xFFFF, 1},
                                           ValueRow{"shr 0 by 0", kShiftRight, 0, 0, 1, 0, 2},
                                           ValueRow{"shl 4001 by 1", kShiftLeft, 0x4001, 1, 0, 2, 1},
                                           ValueRow{"shl 8001 by 1", kShiftLeft, 0x8001, 1, 0, 0x8002, 1},
                                           ValueRow{"shl 7FFF by 1", kShiftLeft, 0x7FFF, 1, 0, 0x7FFE, 1},
                                           ValueRow{"shl 1 by 16", kShiftLeft, 1, 16, 1, 0, 2},
                                           ValueRow{"shl 8001 by 16", kShiftLeft, 0x8001, 16, 0, 0x8000, 1},
                                           ValueRow{"shl 1 by 32", kShiftLeft, 1, 32, 0, 1, 1},
                                           ValueRow{"shl 1 by 33", kShiftLeft, 1, 33, 0, 2, 1},
                                           ValueRow{"shl 1 by 48", kShiftLeft, 1, 48, 4, 0, 6},
                                           ValueRow{"shl 1 by 15", kShiftLeft, 1, 15, 0, 0, 2}),
                         test_support::NamedBy([](const ValueRow& r) { return std::string(r.name); }));

// 200 + 100 + 10 = 310, which wraps to 310 - 256 = 54.
TEST_F(OneInstruction, EffectiveAddressUsesLowBytesAndWraps) {
    s.Memory[1] = 200;
    s.Memory[2] = static_cast<Word>(0xFF64);  // low byte 100
    s.Memory[kAt] = Instr(kJump, 0, 1, 2, 10);
    ExecuteStep(s);
    EXPECT_EQ(s.PC, 54);
    EXPECT_EQ(s.SAK, 54);

    s.Memory[3] = 261;  // contributes 5
    s.Memory[4] = -1;   // contributes 255
    // ComputeAddress works from RK, so the instruction is placed there directly, without a fetch.
    s.RK = Pattern(Instr(kJump, 0, 3, 4, 1));
    ComputeAddress(s);
    EXPECT_EQ(s.PC, (5 + 255 + 1) % 256);
    // RA and RS are left with the low byte of the base cell, which here happens to equal the
    // wrapped address 261 - 256 = 5.
    EXPECT_EQ(s.RA, 5);
    EXPECT_EQ(s.RS, 5);
}

TEST_F(OneInstruction, SameCellAsBaseAndIndexCountsTwice) {
    s.RK = Pattern(Instr(kJump, 0, 1, 1, 0));
    ComputeAddress(s);
    // 3 + 3 + 0: the low byte of cell 1 is added once as base and once as index.
    EXPECT_EQ(s.PC, 6);
}

TEST_F(OneInstruction, StoreWritesTheEffectiveCellButNeverCellZero) {
    s.R[1] = -2;
    Execute(kStore, 1);
    EXPECT_EQ(s.Memory[15], -2);

    s.Memory[1] = 240;
    s.Memory[2] = 11;
    // The first store moved SAK on to 21, so it has to be set back.
    s.SAK = kAt;
    s.Memory[kAt] = Instr(kStore, 1, 1, 2, 5);  // 240 + 11 + 5 wraps to cell 0
    ExecuteStep(s);
    // The write is dropped, yet RA and RS end up as for an ordinary store: address 0 and the word
    // -2 as 0xFFFE.
    EXPECT_EQ(s.Memory[0], 0);
    EXPECT_EQ(s.RA, 0);
    EXPECT_EQ(s.RS, 0xFFFE);
}

// Builds the word from a literal and so checks the layout independently of Instr. In binary 024503
// is 0010 1 001 010 00011: operation 2, the second register, base cell 1, index cell 2 and D = 3.
TEST_F(OneInstruction, StoreThroughBaseAndIndexCells) {
    // 024503: store R2 into lowbyte(M[1]) + lowbyte(M[2]) + 3.
    s.Memory[kAt] = static_cast<Word>(024503);
    s.R[1] = 4321;
    ExecuteStep(s);
    EXPECT_EQ(s.Memory[3 + 5 + 3], 4321);
}

// The call at cell 20 stores 21 in cell 8, over the fixture's 0x1234, and goes to cell 15, where
// the return then reads it back.
TEST_F(OneInstruction, CallSavesTheReturnAddressAndReturnComesBack) {
    Execute(kCall);
    EXPECT_EQ(s.Memory[8], kAt + 1);
    EXPECT_EQ(s.SAK, 15);
    s.Memory[15] = Instr(kReturn, 0, 0, 0, 0);
    ExecuteStep(s);
    EXPECT_EQ(s.SAK, kAt + 1);
}

TEST_F(OneInstruction, FlagsSurviveLoadsStoresAndJumps) {
    s.RP = kFlagC | kFlagS;
    for (Operation op : {kLoad, kStore, kCall, kReturn, kJump, kHalt}) {
        // The previous operation moved SAK, and Execute always writes to cell 20.
        s.SAK = kAt;
        Execute(op);
        EXPECT_EQ(s.RP, kFlagC | kFlagS) << "operation " << CodeOf(op);
    }
}

TEST(InstructionCycle, FetchFromLastCellWrapsToZero) {
    MachineState s;
    s.SAK = 255;
    // The flags of a new state are clear, so the jump is not taken: RA shows the instruction's own
    // cell and PC keeps its 7.
    s.Memory[255] = Instr(kJumpIfS, 0, 1, 1, 1);  // jump if S, S clear
    s.PC = 7;
    EXPECT_FALSE(ExecuteStep(s));
    EXPECT_EQ(s.SAK, 0);
    EXPECT_EQ(s.RA, 255);
    EXPECT_EQ(s.PC, 7);
}

TEST(InstructionCycle, AnyWordWithOperationZeroHalts) {
    // The operation is in the top four bits, so words below 4096 all have operation 0. The step of
    // 97 samples 43 of them, from 0 to 4074, with varied lower bits.
    for (int low = 0; low < 4096; low += 97) {
        MachineState s;
        s.Memory[0] = static_cast<Word>(low);
        EXPECT_TRUE(ExecuteStep(s));
        EXPECT_EQ(s.SAK, 1);
        EXPECT_EQ(s.RK, low);
    }
}

// A loop that counts R1 down from 5 and halts at cell 30.
MachineState CountdownProgram() {
    // Cell 30 is not written: its zero word is the halt. The load runs once; R1 then goes 4, 3, 2,
    // 1, 0, and the fifth subtraction sets Z.
    MachineState s;
    s.Memory[10] = 5;
    s.Memory[11] = 1;
    s.Memory[20] = Instr(kLoad, 0, 0, 0, 10);      // R1 := M[10]
    s.Memory[21] = Instr(kSubtract, 0, 0, 0, 11);  // R1 := R1 - 1
    s.Memory[22] = Instr(kJumpIfZ, 0, 0, 0, 30);   // if Z goto 30
    s.Memory[23] = Instr(kJump, 0, 0, 0, 21);      // goto 21
    s.SAK = 20;
    return s;
}

TEST(InstructionCycle, RunGoesUpToAndIncludingTheHalt) {
    MachineState s = CountdownProgram();
    RunProgram(s);
    EXPECT_EQ(s.R[0], 0);
    // SAK has moved past the halt in cell 30, while RA still names that cell.
    EXPECT_EQ(s.SAK, 31);
    EXPECT_EQ(s.RA, 30);
    // Cell 31 is zero as well, so this step is another halt and moves SAK on by one.
    StepProgram(s);  // a further step executes cell 31
    EXPECT_EQ(s.SAK, 32);
}

TEST(InstructionCycle, BoundedRunStopsAndCountsSteps) {
    MachineState s = CountdownProgram();
    // Load, subtract, jump not taken and jump back: one complete pass, which ends at cell 21 with
    // R1 at 4.
    const RunOutcome partial = RunProgramFor(s, 4);
    EXPECT_FALSE(partial.halted);
    EXPECT_EQ(partial.steps, 4U);
    EXPECT_EQ(s.SAK, 21);
    EXPECT_EQ(s.R[0], 4);

    // Continues from the state that the first run left, so the two step counts add up to one
    // complete run.
    const RunOutcome rest = RunProgramFor(s, 1000);
    EXPECT_TRUE(rest.halted);
    // Four passes of three instructions jump back; the fifth leaves after two. With the load and
    // the halt that makes 16.
    EXPECT_EQ(partial.steps + rest.steps, 1 + 4 * 3 + 2 + 1U);  // load, loop, last pass, halt

    MachineState whole = CountdownProgram();
    RunProgram(whole);
    EXPECT_EQ(whole.Memory, s.Memory);
    EXPECT_EQ(Registers(whole), Registers(s));
}

// The run must end by the bound alone, having executed exactly that many jumps and without
// reporting a halt.
TEST(InstructionCycle, NonHaltingProgramRunsExactlyTheBound) {
    MachineState s;
    s.SAK = 10;
    s.Memory[10] = Instr(kJump, 0, 0, 0, 10);  // goto 10
    const RunOutcome outcome = RunProgramFor(s, 1'000'000);
    EXPECT_FALSE(outcome.halted);
    EXPECT_EQ(outcome.steps, 1'000'000U);
    EXPECT_EQ(s.SAK, 10);
}

// The countdown stopped before cells of a set: 20 load, 21 subtract, 22 jump
// if Z to 30, 23 jump to 21, 30 halt.
struct StopRow {
    std::vector<int> stops;
    // Whether the cell at which the run starts is tested against the stops too. Without this test
    // a run can go on from the cell where it last stopped.
    bool checkFirst;
    std::uint64_t bound;
    RunOutcome outcome;
    std::uint8_t sak;
};

class RunUntilStops : public ::testing::TestWithParam<StopRow> {};

// The run must end before the stop cell is executed, and reaching the bound is not reported as a
// stop.
TEST_P(RunUntilStops, StopBeforeTheCellAndNeverAtTheBound) {
    const StopRow& row = GetParam();
    CellSet stops;
    for (const int cell : row.stops) stops.set(static_cast<std::size_t>(cell));
    MachineState s = CountdownProgram();
    const RunOutcome outcome = RunProgramUntil(s, row.bound, stops, row.checkFirst);
    EXPECT_EQ(outcome.halted, row.outcome.halted);
    EXPECT_EQ(outcome.stopped, row.outcome.stopped);
    EXPECT_EQ(outcome.steps, row.outcome.steps);
    EXPECT_EQ(s.SAK, row.sak);
    // Replays the same number of single steps, so a step count that does not match what was really
    // executed shows up in the registers.
    MachineState stepped = CountdownProgram();
    for (std::uint64_t i = 0; i < outcome.steps; ++i) ExecuteStep(stepped);
    EXPECT_EQ(Registers(stepped), Registers(s));
}

// Outcomes are given as halted, steps, stopped. A stop at 30 ends the run after 15 steps, one
// short of the 16 that include the halt. With a stop at 22 and a bound of 2, SAK has reached the
// stop cell, but stopped stays false. A bound of 0 executes nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, RunUntilStops,
    ::testing::Values(StopRow{{}, true, 1000, {true, 16, false}, 31},
                      StopRow{{21}, false, 1000, {false, 1, true}, 21},
                      StopRow{{20}, false, 1000, {true, 16, false}, 31},  // the first is not checked
                      StopRow{{20}, true, 1000, {false, 0, true}, 20},
                      StopRow{{22}, false, 2, {false, 2, false}, 22},  // the bound comes first
                      StopRow{{30, 31}, false, 1000, {false, 15, true}, 30},
                      StopRow{{23}, false, 0, {false, 0, false}, 20}),
    test_support::NamedBy([](const StopRow& r) {
        std::string text = "stops";
        for (const int stop : r.stops) text += " " + std::to_string(stop);
        return text + (r.checkFirst ? " first checked" : "") + " bound " + std::to_string(r.bound);
    }));

// Tells each instruction: its registers before and after, and what it wrote.
struct StepLog : StepObserver {
    std::vector<ExecutedStep> steps;
    void Executed(const ExecutedStep& step) override { steps.push_back(step); }
};

TEST(InstructionCycle, ObservedRunTellsEveryInstructionAndItsWrite) {
    MachineState s = CountdownProgram();
    // The altered loop runs 21, 22, 23, 24, 25. Cell 23 is reached on four of the five passes,
    // which gives four calls and four stores.
    s.Memory[23] = Instr(kCall, 0, 0, 0, 24);   // call 24 instead of the jump back
    s.Memory[24] = Instr(kStore, 0, 0, 0, 12);  // M[12] := R1
    s.Memory[25] = Instr(kJump, 0, 0, 0, 21);   // goto 21
    const MachineState start = s;
    StepLog log;
    CellSet none;
    const RunOutcome outcome = RunProgramObserved(s, 1000, none, true, log);
    ASSERT_TRUE(outcome.halted);
    ASSERT_EQ(log.steps.size(), outcome.steps);
    RegisterValues previous = RegistersOf(start);
    int calls = 0, stores = 0;
    for (const ExecutedStep& step : log.steps) {
        // Each step must begin with the registers that the one before it left, so a skipped or
        // repeated instruction breaks the chain.
        EXPECT_EQ(step.before, previous);
        previous = step.after;
        if (step.wrote && step.cell == kLinkCell) {
            ++calls;
            // A call also counts as a write: it puts the address after cell 23 into the link cell.
            EXPECT_EQ(step.newWord, 24);
        } else if (step.wrote) {
            ++stores;
            EXPECT_EQ(step.cell, 12);
            EXPECT_EQ(step.newWord, step.after.R1);
        }
    }
    EXPECT_EQ(previous, RegistersOf(s));
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(stores, 4);
    // Being observed must not alter the run: the same program without an observer takes as many
    // steps and leaves the same memory.
    MachineState plain = start;
    EXPECT_EQ(RunProgramFor(plain, 1000).steps, outcome.steps);
    EXPECT_EQ(plain.Memory, s.Memory);
}

// Asks the run to end once it has been told of a number of instructions.
struct StoppingObserver : StepObserver {
    std::uint64_t left;
    explicit StoppingObserver(std::uint64_t count) : left(count) {}
    void Executed(const ExecutedStep&) override {
        // The request stays with the observer, so a later run given the same one ends after its
        // first instruction.
        if (--left == 0) RequestStop();
    }
};

TEST(InstructionCycle, AnObservedRunEndsRightAfterTheInstructionItsObserverStoppedAt) {
    MachineState start = CountdownProgram();
    start.Memory[23] = Instr(kCall, 0, 0, 0, 24);   // writes the link cell
    start.Memory[24] = Instr(kStore, 0, 0, 0, 12);  // writes cell 12
    start.Memory[25] = Instr(kJump, 0, 0, 0, 21);
    CellSet none;
    // Twelve counts cover the load, two full passes of five and the next subtraction, so the run
    // is ended after each kind of instruction in the loop, both writing ones included.
    for (std::uint64_t count = 1; count <= 12; ++count) {
        SCOPED_TRACE(count);
        MachineState s = start;
        StoppingObserver observer(count);
        const RunOutcome outcome = RunProgramObserved(s, 1000, none, true, observer);
        EXPECT_TRUE(outcome.abandoned);
        // Ending at the observer's request is an outcome of its own, not mixed with a halt, a stop
        // cell or a watch.
        EXPECT_FALSE(outcome.halted || outcome.stopped || outcome.watched);
        EXPECT_EQ(outcome.steps, count);
        MachineState plain = start;
        RunProgramFor(plain, count);
        // Compares complete states, so a store or call at which the run ends must have taken full
        // effect.
        EXPECT_EQ(s, plain);
        EXPECT_EQ(RunProgramObserved(s, 1000, none, true, observer).steps, 1U)
            << "asked once, ended every time";
    }
}

// C marks a result outside -32768 to 32767, while S and Z describe the 16 bits kept: 70000 leaves
// 4464 with C alone, and -65536 leaves 0 with C and Z. The last call shows that flags from before
// do not linger.
TEST(InstructionCycle, SetFlagsGivesTheLowHalfAndMarksOverflow) {
    MachineState s;
    EXPECT_EQ(SetFlags(s, 70000), static_cast<Word>(70000 - 65536));
    EXPECT_EQ(s.RP, kFlagC);
    EXPECT_EQ(SetFlags(s, -65536), 0);
    EXPECT_EQ(s.RP, kFlagC | kFlagZ);
    EXPECT_EQ(SetFlags(s, -5), -5);
    EXPECT_EQ(s.RP, kFlagS);
}

}  // namespace
}  // namespace vorn
