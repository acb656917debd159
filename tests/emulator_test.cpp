// The emulator object: what each command changed, the history and stepping
// back, breakpoints, running to a cell and the observed run.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "core/emulator/emulator.h"
#include "tests/support/emulator_fixture.h"
#include "tests/support/instruction_words.h"
#include "tests/support/machine_states.h"

namespace vorn {
namespace {

using enum Operation;
using test_support::EmulatorTest;
using test_support::Instr;
using test_support::RandomImage;

// Counts from 0 in R1 without end: cell 10 adds cell 20 (1), cell 11 stores
// R1 into cell 21, cell 12 jumps back to 10.
const std::vector<Word> kCounter = {Instr(kAdd, 0, 0, 0, 20), Instr(kStore, 0, 0, 0, 21),
                                    Instr(kJump, 0, 0, 0, 10)};
// Puts the addend 1 into cell 20. The loop is three instructions long, so n steps from cell 10
// leave SAK at 10 + n % 3, for example 11 after 100 steps and 12 after 500.
const std::string kCounterData = "SA 20\n1\n";

// --- History -----------------------------------------------------------

TEST_F(EmulatorTest, RandomProgramsSteppedBackReturnToEveryEarlierState) {
    // A fixed seed repeats the same sequence of draws on each run, so the program number in the
    // trace is enough to find a failure again.
    std::mt19937 random(20261222);
    for (int program = 0; program < 40; ++program) {
        SCOPED_TRACE(program);
        // 8 + 0..247 spans 8 to 255, so the cast to eight bits loses nothing.
        LoadImage(RandomImage(random), static_cast<std::uint8_t>(8 + random() % 248));
        const MachineState start = emulator_.State();
        const std::uint64_t n = 1 + random() % 700;
        // states[k] is the machine after k steps. The list therefore holds n + 1 entries, and i
        // steps back must give states[n - i].
        std::vector<MachineState> states{start};
        for (std::uint64_t i = 0; i < n; ++i) {
            emulator_.Step();
            states.push_back(emulator_.State());
        }
        // Each step adds one entry whatever its instruction did, and n is at most 700, far less
        // than the history holds.
        ASSERT_EQ(emulator_.HistoryDepth(), n);
        // Back one at a time through half of it, then the rest at once.
        const std::uint64_t half = n / 2;
        // For n = 1 half is 0, so this loop is skipped and the single StepBack(1) below does all
        // the work. n - half is at least 1 for each n drawn here.
        for (std::uint64_t i = 1; i <= half; ++i) {
            ASSERT_TRUE(emulator_.StepBack());
            ASSERT_EQ(emulator_.State(), states[n - i]) << "after " << i << " steps back";
        }
        ASSERT_TRUE(emulator_.StepBack(n - half));
        EXPECT_EQ(emulator_.State(), start);
        EXPECT_EQ(emulator_.HistoryDepth(), 0U);
        EXPECT_FALSE(emulator_.StepBack());
        EXPECT_EQ(emulator_.State(), start) << "a refused step back changes nothing";
    }
}

// Keeps its own list of states beside the emulator's history. Between commands states.size() - 1
// equals HistoryDepth(), which lets both be shortened by the same amount. At most 30 * 300 = 9000
// instructions are executed, so no entry drops out of the history and breaks that equality.
TEST_F(EmulatorTest, HistoryRecordsRunsAndStepsAlikeAndGoesOnAfterAStepBack) {
    std::mt19937 random(7);
    for (int program = 0; program < 20; ++program) {
        SCOPED_TRACE(program);
        LoadImage(RandomImage(random));
        MachineState reference = emulator_.State();
        std::vector<MachineState> states{reference};
        for (int command = 0; command < 30; ++command) {
            const std::uint64_t count = 1 + random() % 300;
            switch (random() % 3) {
                case 0:
                    emulator_.Step(count);
                    break;
                case 1:
                    emulator_.Run(count);
                    break;
                default:
                    // The request is capped at the depth, so it never reaches past the load. With
                    // an empty history both minimums are 0 and the list stays as it is, whatever
                    // StepBack(0) returns.
                    if (emulator_.StepBack(std::min<std::uint64_t>(count, emulator_.HistoryDepth())))
                        states.resize(states.size() - std::min<std::uint64_t>(count, states.size() - 1));
                    ASSERT_EQ(emulator_.State(), states.back());
                    // A step back executes nothing, so there is nothing to replay.
                    continue;
            }
            // Replay what the command executed on a plain machine.
            MachineState s = states.back();
            // The count asked for can't be used here, because a run may halt early. The growth of
            // the history tells how many were executed: with 101 states known and a depth of 130,
            // it is 30.
            const std::uint64_t executed = emulator_.HistoryDepth() - (states.size() - 1);
            for (std::uint64_t i = 0; i < executed; ++i) {
                ExecuteStep(s);
                states.push_back(s);
            }
            ASSERT_EQ(emulator_.State(), s);
        }
    }
}

// Executes 100,000 + 1,000,000 + 2,000,001 = 3,100,001 instructions, then goes back 1,000,000,
// which leaves the state after 2,100,001.
TEST_F(EmulatorTest, HistoryReachesBackAMillionInstructions) {
    LoadProgram(kCounter, kCounterData);
    const MachineState start = emulator_.State();
    emulator_.Step(100'000);
    const MachineState early = emulator_.State();
    emulator_.Step(1'000'000);
    // Only a lower limit is checked, so the history may keep more than a million entries.
    EXPECT_GE(emulator_.HistoryDepth(), 1'000'000U);
    emulator_.Step(2'000'001);  // the ring has wrapped
    EXPECT_GE(emulator_.HistoryDepth(), 1'000'000U);
    ASSERT_TRUE(emulator_.StepBack(1'000'000));
    // The same instruction count from the start on a plain machine.
    MachineState plain = start;
    ExecuteSteps(plain, 2'100'001);
    EXPECT_EQ(emulator_.State(), plain);
    // Both counts leave SAK at 11, so the difference has to come from the counting: 700,001
    // additions by now against 33,334 at the early state.
    EXPECT_NE(emulator_.State(), early);
}

TEST_F(EmulatorTest, ALoadStartsANewHistory) {
    LoadProgram(kCounter, kCounterData);
    emulator_.Step(50);
    ASSERT_EQ(emulator_.HistoryDepth(), 50U);
    // The 50 recorded steps belong to the previous program. Undoing them on the newly loaded
    // memory would mix two programs, so the depth must fall to 0.
    LoadProgram(kCounter);
    EXPECT_EQ(emulator_.HistoryDepth(), 0U);
    EXPECT_FALSE(emulator_.StepBack());
    emulator_.Step(3);
    EXPECT_EQ(emulator_.HistoryDepth(), 3U);
}

TEST_F(EmulatorTest, RecentInstructionsComeNewestFirst) {
    LoadProgram(kCounter, kCounterData);
    EXPECT_TRUE(emulator_.RecentInstructions(5).empty());
    emulator_.Step(4);
    // Asking for more than was executed gives what there is, here 4 of 10.
    const auto recent = emulator_.RecentInstructions(10);
    ASSERT_EQ(recent.size(), 4U);
    // The four steps ran cells 10, 11, 12 and 10 again; this is that order reversed.
    const std::uint8_t addresses[] = {10, 12, 11, 10};
    for (std::size_t i = 0; i < recent.size(); ++i) {
        EXPECT_EQ(recent[i].address, addresses[i]);
        EXPECT_EQ(recent[i].word, Pattern(kCounter[addresses[i] - 10]));
    }
    emulator_.Step(1000);
    ASSERT_EQ(emulator_.RecentInstructions(3).size(), 3U);
    EXPECT_EQ(emulator_.RecentInstructions(3)[0].address, 11);  // the 1004th: 1003 = 3 * 334 + 1
}

// --- Runs ------------------------------------------------------------------

TEST_F(EmulatorTest, RunWithHistoryEndsAsThePlainRun) {
    std::mt19937 random(99);
    for (int program = 0; program < 60; ++program) {
        SCOPED_TRACE(program);
        LoadImage(RandomImage(random), static_cast<std::uint8_t>(8 + random() % 248));
        // The copy must be taken before the run, since RunProgramFor changes the state it is given
        // and Run changes the emulator's.
        MachineState plain = emulator_.State();
        const std::uint64_t bound = 1 + random() % 5000;
        const RunOutcome expected = RunProgramFor(plain, bound);
        const RunReport report = emulator_.Run(bound);
        EXPECT_EQ(report.steps, expected.steps);
        EXPECT_EQ(report.Halted(), expected.halted);
        // With no breakpoint and no target set, a halt and the step bound are the only two ways
        // for the run to end.
        EXPECT_EQ(report.stop, expected.halted ? RunStop::kHalt : RunStop::kStepBound);
        EXPECT_EQ(emulator_.State(), plain);
        // The halting instruction counts as a step in the report and has its own history entry, so
        // it can be undone like the others.
        EXPECT_EQ(emulator_.HistoryDepth(), expected.steps);
    }
}

// One row of the table: the breakpoints set and the command given, then the stop reason, the steps
// executed and the SAK expected at the stop.
struct StopCase {
    const char* name;
    std::vector<std::uint8_t> breakpoints;
    int target;  // -1: a plain Run
    std::uint64_t maxSteps;
    RunStop stop;
    std::uint64_t steps;
    std::uint8_t sak;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// StopCase. Failures then show the row's name in place of its raw bytes.
void PrintTo(const StopCase& c, std::ostream* os) {
    *os << c.name;
}

// EmulatorTest already brings in testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class RunStops : public EmulatorTest, public ::testing::WithParamInterface<StopCase> {};

// The counter program: 10 add, 11 store, 12 jump to 10; then a halt at 13
// that it never reaches.
TEST_P(RunStops, StopWhereTheTableSays) {
    const StopCase& c = GetParam();
    LoadProgram(kCounter, kCounterData);
    for (const std::uint8_t cell : c.breakpoints) emulator_.SetBreakpoint(cell, true);
    // The target is an int so that -1 can stand for no target; it is narrowed to a cell number
    // only once it is known not to be negative.
    const RunReport report = c.target < 0
                                 ? emulator_.Run(c.maxSteps)
                                 : emulator_.RunUntil(static_cast<std::uint8_t>(c.target), c.maxSteps);
    EXPECT_EQ(report.stop, c.stop);
    EXPECT_EQ(report.steps, c.steps);
    EXPECT_EQ(emulator_.State().SAK, c.sak);
}

// Breakpoints and target are compared after a step, not before the first one. A stop cell at the
// start, 10, is therefore met only after going round through 11 and 12, in 3 steps. Where a cell
// is both target and breakpoint, the target is reported. A bound of 0 executes nothing and reports
// the bound, even with a breakpoint on the current cell.
INSTANTIATE_TEST_SUITE_P(
    Table, RunStops,
    ::testing::Values(StopCase{"NoBreakpointRunsToTheBound", {}, -1, 100, RunStop::kStepBound, 100, 11},
                      StopCase{"BreakpointAhead", {12}, -1, 100, RunStop::kBreakpoint, 2, 12},
                      StopCase{"BreakpointAtTheStartIsPassed", {10}, -1, 100, RunStop::kBreakpoint, 3, 10},
                      StopCase{"BreakpointNeverReached", {13, 200}, -1, 1000, RunStop::kStepBound, 1000, 11},
                      StopCase{"BoundBeforeTheBreakpoint", {12}, -1, 1, RunStop::kStepBound, 1, 11},
                      StopCase{"TargetAhead", {}, 11, 100, RunStop::kTargetCell, 1, 11},
                      StopCase{"TargetAtTheStartGoesRound", {}, 10, 100, RunStop::kTargetCell, 3, 10},
                      StopCase{"BreakpointBeforeTheTarget", {11}, 12, 100, RunStop::kBreakpoint, 1, 11},
                      StopCase{"TargetBeforeTheBreakpoint", {12}, 11, 100, RunStop::kTargetCell, 1, 11},
                      StopCase{"TargetThatIsABreakpoint", {12}, 12, 100, RunStop::kTargetCell, 2, 12},
                      StopCase{"TargetNeverReached", {}, 200, 500, RunStop::kStepBound, 500, 12},
                      StopCase{"BoundZero", {10}, 11, 0, RunStop::kStepBound, 0, 10}));

// Executing the halt in cell 11 moves SAK on to 12, which is a breakpoint, so two reasons to stop
// hold at once and the halt must win. Target 13 is not reached.
TEST_F(EmulatorTest, HaltComesBeforeTargetAndBreakpointsBeyondIt) {
    LoadProgram({Instr(kAdd, 0, 0, 0, 20)}, kCounterData);  // 10 add, 11 halt
    emulator_.SetBreakpoint(12, true);
    const RunReport report = emulator_.RunUntil(13, 100);
    EXPECT_EQ(report.stop, RunStop::kHalt);
    EXPECT_EQ(report.steps, 2U);
    EXPECT_EQ(emulator_.State().SAK, 12);
}

TEST_F(EmulatorTest, ContinueRunStopsAtOnceAtABreakpointAndRunOnPassesIt) {
    LoadProgram(kCounter, kCounterData);
    emulator_.SetBreakpoint(12, true);
    ASSERT_EQ(emulator_.Run(100).stop, RunStop::kBreakpoint);
    // Unlike Run, ContinueRun looks at the current cell before its first step, so a breakpoint
    // under SAK ends it with 0 steps.
    const RunReport again = emulator_.ContinueRun(100);
    EXPECT_EQ(again.stop, RunStop::kBreakpoint);
    EXPECT_EQ(again.steps, 0U);
    const RunReport on = emulator_.Run(100);  // a new run goes on from the breakpoint
    EXPECT_EQ(on.stop, RunStop::kBreakpoint);
    // From 12 the loop goes to 10, 11 and back to 12, which is 3 steps.
    EXPECT_EQ(on.steps, 3U);
}

TEST_F(EmulatorTest, ARunInSlicesStopsAsTheWholeRun) {
    for (const int target : {-1, 12}) {
        SCOPED_TRACE(target);
        LoadProgram(kCounter, kCounterData);
        // Breakpoints outlast a load, so the second round would otherwise inherit those of the
        // first.
        emulator_.ClearBreakpoints();
        // Cell 200 lies outside the loop, so a breakpoint is set without ever being hit.
        emulator_.SetBreakpoint(200, true);
        const MachineState start = emulator_.State();
        RunReport report = target < 0 ? emulator_.Run(1) : emulator_.RunUntil(12, 1);
        std::uint64_t steps = report.steps;
        for (int slice = 0; slice < 10 && report.stop == RunStop::kStepBound; ++slice) {
            // No target is passed here. The emulator has to remember the one given to RunUntil, or
            // the second round would run past cell 12.
            report = emulator_.ContinueRun(1);
            steps += report.steps;
        }
        EXPECT_EQ(report.stop, target < 0 ? RunStop::kStepBound : RunStop::kTargetCell);
        // Without a target it is the first step plus ten slices, 11 in all. With target 12 the add
        // and the store are enough.
        EXPECT_EQ(steps, target < 0 ? 11U : 2U);
        // The changes must cover all slices. In the round with the target, R1 changes in the first
        // slice and cell 21 in the second, and both have to be marked at the end.
        EXPECT_EQ(emulator_.LastChanges(), ChangesBetween(start, emulator_.State())) << "one command";
    }
}

TEST_F(EmulatorTest, BreakpointsToggleClearAndOutlastLoads) {
    emulator_.ToggleBreakpoint(40);
    emulator_.SetBreakpoint(41, true);
    // Setting a breakpoint twice is the same as setting it once, so the count below is 2; a toggle
    // would have removed it.
    emulator_.SetBreakpoint(41, true);
    EXPECT_TRUE(emulator_.IsBreakpoint(40));
    LoadProgram(kCounter);
    EXPECT_EQ(emulator_.Breakpoints().count(), 2U);
    emulator_.ToggleBreakpoint(40);
    EXPECT_FALSE(emulator_.IsBreakpoint(40));
    emulator_.ClearBreakpoints();
    EXPECT_TRUE(emulator_.Breakpoints().none());
}

// --- What changed ------------------------------------------------------------

TEST_F(EmulatorTest, EachCommandMarksWhatItChanged) {
    // A load counts as a command too: the cells it changed are marked, and the registers are not.
    Load("SA 20\n5\nSA 30\n7\n");
    EXPECT_EQ(emulator_.LastChanges().cells.count(), 2U);
    EXPECT_TRUE(emulator_.LastChanges().cells.test(20) && emulator_.LastChanges().cells.test(30));
    EXPECT_FALSE(emulator_.LastChanges().registers.any());

    LoadProgram({Instr(kLoad, 1, 0, 0, 20), Instr(kStore, 1, 0, 0, 21)});  // R2 := M[20]; M[21] := R2
    emulator_.Step();
    StateChanges changes = emulator_.LastChanges();
    EXPECT_TRUE(changes.cells.none());
    // Loading into R2 also moves the registers that take part in fetching and executing, while R1
    // and RP keep their values.
    for (const RegisterName r : {RegisterName::kRA, RegisterName::kPC, RegisterName::kSAK, RegisterName::kRS,
                                 RegisterName::kRK, RegisterName::kR2})
        EXPECT_TRUE(changes.Register(r)) << static_cast<int>(r);
    EXPECT_FALSE(changes.Register(RegisterName::kR1));
    EXPECT_FALSE(changes.Register(RegisterName::kRP));

    // Executes the store in cell 11 and the halt after it. The marks are those of this command
    // only, so R2 from the step before doesn't matter here.
    emulator_.Run(10);
    changes = emulator_.LastChanges();
    EXPECT_EQ(changes.cells.count(), 1U);
    EXPECT_TRUE(changes.cells.test(21));

    // Two steps back undo the halt and then the store, so cell 21 changes again and is marked
    // again.
    ASSERT_TRUE(emulator_.StepBack(2));
    EXPECT_TRUE(emulator_.LastChanges().cells.test(21)) << "the undone store";
    EXPECT_EQ(emulator_.LastChanges(), emulator_.LastSliceChanges());
}

TEST(ChangesBetween, MarksExactlyTheCellsAndRegistersThatDiffer) {
    std::mt19937 random(5);
    // Besides the empty set and both ends of memory, these sit on the borders of 64-cell blocks,
    // 63|64 and 127|128, where a comparison done in blocks could slip.
    const std::vector<std::vector<int>> fixed = {{}, {0}, {3, 4}, {63, 64}, {127, 128, 129}, {255}, {0, 255}};
    for (int round = 0; round < 200; ++round) {
        std::vector<int> cells = round < static_cast<int>(fixed.size()) ? fixed[round] : std::vector<int>{};
        // The first seven rounds take the fixed sets and draw nothing; later rounds draw 1 to 12
        // cells, possibly with repeats.
        for (int n = round < static_cast<int>(fixed.size()) ? 0 : 1 + random() % 12; n > 0; --n)
            cells.push_back(static_cast<int>(random() % 256));
        MachineState before;
        for (Word& w : before.Memory) w = static_cast<Word>(random());
        MachineState after = before;
        std::bitset<kMemoryCells> expected;
        for (const int cell : cells) {
            // A cell drawn twice is changed once. Flipping the same bit again would restore the
            // word while the cell was still expected to differ.
            if (expected.test(cell)) continue;
            // Flipping a single bit guarantees a difference, and over the rounds it can fall on
            // any of the 16 bits.
            after.Memory[cell] = static_cast<Word>(before.Memory[cell] ^ (1 << (random() % 16)));
            expected.set(cell);
        }
        // R[1] is the register named kR2, so the whole register mask must be exactly that one bit.
        after.R[1] = 1;
        const StateChanges changes = ChangesBetween(before, after);
        EXPECT_EQ(changes.cells, expected) << round;
        EXPECT_EQ(changes.registers.to_ulong(), 1UL << static_cast<int>(RegisterName::kR2));
    }
}

TEST_F(EmulatorTest, LoadChangesAreKnownWhenTheLoaderRefreshes) {
    const std::string name = folder_.Write("p.dat", "SA 40\n1\n").string();
    bool seen = false;
    // The last hook runs while Load is still at work, so the changes must be recorded before it is
    // called. If it were not called at all, seen would stay false and the test would fail.
    emulator_.Load(name, {[](const std::string&) {}, [](bool) {},
                          [&] { seen = emulator_.LastChanges().cells.test(40); }});
    EXPECT_TRUE(seen);
}

// --- The observed run ----------------------------------------------------------

// Applies each reported instruction to a copy of the machine.
struct Replay : StepObserver {
    MachineState state;
    std::uint64_t count = 0;
    // Stays false after the first mismatch, so one check at the end covers the whole run.
    bool consistent = true;
    // Checks the report against the copy first and updates it afterwards. The copy moves by
    // reports alone, so a missing or repeated one shows up as a mismatch in the next before
    // values.
    void Executed(const ExecutedStep& step) override {
        consistent = consistent && RegistersOf(state) == step.before;
        if (step.wrote) {
            consistent = consistent && state.Memory[step.cell] == step.oldWord;
            state.Memory[step.cell] = step.newWord;
        }
        const RegisterValues& a = step.after;
        state.RA = a.RA, state.SAK = a.SAK, state.RS = a.RS, state.RK = a.RK;
        state.R = {a.R1, a.R2}, state.PC = a.PC, state.RP = a.RP;
        ++count;
    }
};

TEST_F(EmulatorTest, AnObserverIsToldOfEveryInstruction) {
    std::mt19937 random(3);
    for (int program = 0; program < 20; ++program) {
        LoadImage(RandomImage(random));
        Replay replay;
        replay.state = emulator_.State();
        // The copy above has to be taken first, or the first report would not fit it.
        emulator_.SetStepObserver(&replay);
        emulator_.SetBreakpoint(static_cast<std::uint8_t>(random()), true);
        // The run can end at the halt, the random breakpoint or the bound, so the count is taken
        // from the report.
        const std::uint64_t steps = emulator_.Run(2000).steps;
        // Step executes all 300 whatever halts or breakpoints it meets, which is why the count
        // below adds exactly 300.
        emulator_.Step(300);
        // The observer is a local of this round, so the emulator must let go of it before the
        // round ends.
        emulator_.SetStepObserver(nullptr);
        emulator_.Step(5);
        emulator_.ClearBreakpoints();
        EXPECT_TRUE(replay.consistent);
        EXPECT_EQ(replay.count, steps + 300);
        // The five steps after the observer was removed were not reported. Undoing them brings the
        // emulator back to where the copy stopped.
        ASSERT_TRUE(emulator_.StepBack(5));
        EXPECT_EQ(replay.state, emulator_.State());
    }
}

}  // namespace
}  // namespace vorn
