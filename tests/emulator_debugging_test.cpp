// The emulator's debugging commands: hand edits recorded in the history,
// watchpoints in every way of running, back to the last writer, and the
// statistics of the last run.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/emulator/emulator.h"
#include "core/emulator/hand_input.h"
#include "tests/support/emulator_fixture.h"
#include "tests/support/machine_states.h"

namespace vorn {
namespace {

using test_support::EmulatorTest;
using enum Operation;
using test_support::Instr;
using test_support::RandomImage;

// The cell that the instruction just executed wrote, read from the state it
// left: a store writes the cell of its effective address unless that is
// cell 0, a call writes the link cell.
std::optional<std::uint8_t> CellWritten(const MachineState& after) {
    // Valid only right after an instruction: it reads the operation from RK and the effective
    // address from PC, and a hand edit can change either of them. Operation 2 is the store and 10
    // the call.
    const unsigned operation = OperationCode(after.RK);
    if (operation == 2 && after.PC != 0) return after.PC;
    if (operation == 10) return kLinkCell;
    return std::nullopt;
}

std::int32_t ValueOf(const MachineState& s, RegisterName name) {
    return RegisterValue(RegistersOf(s), name);
}

// The cast keeps the low eight bits, so every cell from 0 to 255 can come up.
std::uint8_t RandomCell(std::mt19937& random) {
    return static_cast<std::uint8_t>(random());
}

// --- Hand edits ------------------------------------------------------------

class HandEdits : public EmulatorTest {
protected:
    // One random event: an instruction (twice as often as each kind of
    // edit), a cell edit or a register edit. Keeps states and the
    // instructions executed up to date.
    void RandomEvent(std::mt19937& random) {
        // Values 2 and 3 both fall to the default, which makes an instruction twice as likely as
        // either edit.
        switch (random() % 4) {
            case 0:
                emulator_.SetCell(RandomCell(random), static_cast<Word>(random()));
                break;
            case 1:
                emulator_.SetRegister(static_cast<RegisterName>(random() % kRegisterCount),
                                      static_cast<std::uint16_t>(random()));
                break;
            default: {
                const MachineState& s = emulator_.State();
                // Recorded before the step, because the instruction moves SAK and may overwrite
                // its own cell.
                executed_.push_back({s.SAK, Pattern(s.Memory[s.SAK])});
                emulator_.Step();
            }
        }
        // The starting state is put in by the test, so the entry at index n is the state after n
        // events.
        states_.push_back(emulator_.State());
    }

    void Events(std::mt19937& random, int count) {
        for (int i = 0; i < count; ++i) RandomEvent(random);
    }

    // Steps back count events, checking each state on the way.
    void BackOneByOne(std::uint64_t count) {
        // Needs more than count states in the list: after each pop the last one left is the state
        // the emulator must have returned to.
        for (std::uint64_t i = 0; i < count; ++i) {
            ASSERT_TRUE(emulator_.StepBack());
            states_.pop_back();
            ASSERT_EQ(emulator_.State(), states_.back()) << "after " << i + 1 << " steps back";
        }
    }

    std::vector<MachineState> states_;
    // Oldest first, and not shortened by a step back, so it matches the emulator's history only
    // until the first one.
    std::vector<ExecutedInstruction> executed_;
};

// Edits and instructions mixed, across many checkpoints: every step back
// undoes exactly one event, also after a jump back and new events from there.
TEST_F(HandEdits, RandomEditsAndInstructionsSteppedBackReturnToEveryEarlierState) {
    std::mt19937 random(20261222);
    for (int program = 0; program < 20; ++program) {
        SCOPED_TRACE(program);
        // The start lies between 8 and 255, as the remainder is at most 247.
        LoadImage(RandomImage(random), static_cast<std::uint8_t>(8 + random() % 248));
        states_ = {emulator_.State()};
        executed_.clear();
        Events(random, 700);
        // Edits count in the history just as instructions do.
        ASSERT_EQ(emulator_.HistoryDepth(), 700U);

        const auto recent = emulator_.RecentInstructions(200);
        // About half of the 700 events are instructions, but the number is random, so the expected
        // size is capped by what was really executed.
        ASSERT_EQ(recent.size(), std::min<std::size_t>(200, executed_.size()));
        for (std::size_t i = 0; i < recent.size(); ++i) {
            // The emulator lists the newest instruction first and executed_ the oldest first,
            // hence the index counted from the end. Edits appear in neither list.
            EXPECT_EQ(recent[i].address, executed_[executed_.size() - 1 - i].address) << i;
            EXPECT_EQ(recent[i].word, executed_[executed_.size() - 1 - i].word) << i;
        }

        // A jump of 1 to 500 leaves at least 200 of the 700 events to step back through later.
        const std::uint64_t jump = 1 + random() % 500;
        ASSERT_TRUE(emulator_.StepBack(jump));
        // Drops the states of the undone events. After a jump of 500 there remain 201 states, and
        // with the 300 new events 501.
        states_.resize(states_.size() - jump);
        ASSERT_EQ(emulator_.State(), states_.back());
        Events(random, 300);  // the undone edits must not come back
        BackOneByOne(states_.size() - 1);
        // The number of steps back above used up every event since the load, so no further one is
        // possible.
        EXPECT_FALSE(emulator_.StepBack());
    }
}

// One hand edit, a predicate on the state it must leave, and the single mark it should make. At
// most one of the two indexes is set; both are -1 when the value was there already.
struct EditCase {
    const char* name;
    HandEdit edit;
    std::function<bool(const MachineState&)> holds;
    int cell;       // the cell marked as changed, or -1
    int register_;  // the register marked as changed, or -1
};

void PrintTo(const EditCase& c, std::ostream* os) {
    *os << c.name;
}

class EditValues : public EmulatorTest, public ::testing::WithParamInterface<EditCase> {};

// Each edit takes the width of what it writes and marks what it changed.
TEST_P(EditValues, EditWritesTheValueAndMarksIt) {
    const EditCase& c = GetParam();
    LoadProgram({Instr(kLoad, 0, 0, 0, 20)}, "SA 20\n5\n");
    // The load instruction fills R1 and leaves marks of its own. The counts below then show that
    // the marks of an edit replace those of the command before it.
    emulator_.Step();
    const MachineState before = emulator_.State();
    emulator_.Edit(c.edit);
    EXPECT_TRUE(c.holds(emulator_.State()));
    const StateChanges& changes = emulator_.LastChanges();
    EXPECT_EQ(changes.cells.count(), c.cell < 0 ? 0U : 1U);
    if (c.cell >= 0) {
        EXPECT_TRUE(changes.cells.test(static_cast<std::size_t>(c.cell)));
    }
    EXPECT_EQ(changes.registers.count(), c.register_ < 0 ? 0U : 1U);
    if (c.register_ >= 0) {
        EXPECT_TRUE(changes.registers.test(static_cast<std::size_t>(c.register_)));
    }
    // Holds for the edit that changed nothing too: it is still an event of the history, and one
    // step back undoes it and not the instruction before.
    ASSERT_TRUE(emulator_.StepBack());
    EXPECT_EQ(emulator_.State(), before);
}

// Values are cut to the width of their target: 300 becomes 44 in the eight bits of SAK (300 -
// 256), and 0xFFFB reads as -5 in a cell. Register marks are numbered RA 0, PC 1, SAK 2, RS 3, RK
// 4, R1 5, R2 6, RP 7.
INSTANTIATE_TEST_SUITE_P(
    Table, EditValues,
    ::testing::Values(
        EditCase{"CellNegative", HandEdit::Cell(48, 0xFFFB), [](auto& s) { return s.Memory[48] == -5; }, 48,
                 -1},
        EditCase{"CellZero", HandEdit::Cell(0, 7), [](auto& s) { return s.Memory[0] == 7; }, 0, -1},
        EditCase{"CellLast", HandEdit::Cell(255, 0x8000), [](auto& s) { return s.Memory[255] == -32768; },
                 255, -1},
        EditCase{"SameValueChangesNothing", HandEdit::Cell(20, 5), [](auto& s) { return s.Memory[20] == 5; },
                 -1, -1},
        EditCase{"R1", HandEdit::Register(RegisterName::kR1, 7), [](auto& s) { return s.R[0] == 7; }, -1, 5},
        EditCase{"R2Negative", HandEdit::Register(RegisterName::kR2, 0xFFFF),
                 [](auto& s) { return s.R[1] == -1; }, -1, 6},
        EditCase{"SakCutToEightBits", HandEdit::Register(RegisterName::kSAK, 300),
                 [](auto& s) { return s.SAK == 44; }, -1, 2},
        EditCase{"RaCutToEightBits", HandEdit::Register(RegisterName::kRA, 0x1234),
                 [](auto& s) { return s.RA == 0x34; }, -1, 0},
        EditCase{"PcCutToEightBits", HandEdit::Register(RegisterName::kPC, 0x1FF),
                 [](auto& s) { return s.PC == 0xFF; }, -1, 1},
        EditCase{"RsWhole", HandEdit::Register(RegisterName::kRS, 0xABCD),
                 [](auto& s) { return s.RS == 0xABCD; }, -1, 3},
        EditCase{"RkWhole", HandEdit::Register(RegisterName::kRK, 0x1234),
                 [](auto& s) { return s.RK == 0x1234; }, -1, 4},
        EditCase{"RpKeepsTheThreeFlags", HandEdit::Register(RegisterName::kRP, 0xFF),
                 [](auto& s) { return s.RP == (kFlagS | kFlagZ | kFlagC); }, -1, 7}));

TEST_F(EmulatorTest, ALoadAfterEditsStartsANewHistory) {
    LoadProgram({Instr(kLoad, 0, 0, 0, 20)});
    emulator_.SetCell(30, 1);
    emulator_.Step();
    emulator_.SetRegister(RegisterName::kR2, 9);
    // Two edits and one instruction.
    ASSERT_EQ(emulator_.HistoryDepth(), 3U);
    LoadProgram({Instr(kLoad, 0, 0, 0, 20)});
    EXPECT_EQ(emulator_.HistoryDepth(), 0U);
    EXPECT_TRUE(emulator_.RecentInstructions(5).empty());
    emulator_.Step();
    ASSERT_TRUE(emulator_.StepBack());
    EXPECT_FALSE(emulator_.StepBack()) << "the edits before the load are gone";
    EXPECT_EQ(emulator_.State().Memory[30], 1) << "a load keeps the cells it does not write";
}

// --- Watchpoints -------------------------------------------------------------

// What a run should do, found by single steps: the stop and its figures.
struct ExpectedStop {
    RunStop stop = RunStop::kStepBound;
    std::uint64_t steps = 0;
    // Have a meaning only when the stop is a watchpoint: the cell written, and the address of the
    // instruction that wrote it.
    std::uint8_t cell = 0, writer = 0;
    MachineState state;
};

// The model that the emulator's runs are compared with. It works on its own copy of the state, so
// the emulator stays at the start. A target of -1 matches no cell address and means that there is
// none.
ExpectedStop SingleSteps(MachineState s, std::uint64_t maxSteps, const CellSet& watches, int target) {
    ExpectedStop e;
    while (e.steps < maxSteps) {
        // Taken before the step, since executing moves SAK on and the writer's address would be
        // lost.
        const std::uint8_t at = s.SAK;
        const bool halted = ExecuteStep(s);
        ++e.steps;
        const auto written = CellWritten(s);
        // Tested before the target and without regard to the bound, so a watched write by the very
        // last step allowed still counts as a watchpoint stop.
        if (!halted && written && watches[*written]) {
            e.stop = RunStop::kWatchpoint, e.cell = *written, e.writer = at;
            break;
        }
        if (halted) {
            e.stop = RunStop::kHalt;
            break;
        }
        // The target counts only while steps remain: reaching it with the last one is reported as
        // the step bound. It is not looked at before the first step either, so a run starting on
        // its target leaves it first.
        if (e.steps < maxSteps && target == s.SAK) {
            e.stop = RunStop::kTargetCell;
            break;
        }
    }
    e.state = s;
    return e;
}

// The first cell that single steps write, if any before a halt.
std::optional<std::uint8_t> FirstWrite(MachineState s, std::uint64_t maxSteps) {
    for (std::uint64_t i = 0; i < maxSteps; ++i) {
        // A halt ends the search, as the runs compared with it stop there too.
        if (ExecuteStep(s)) return std::nullopt;
        if (const auto cell = CellWritten(s)) return cell;
    }
    return std::nullopt;
}

class CountingObserver : public StepObserver {
public:
    void Executed(const ExecutedStep&) override { ++count; }
    std::uint64_t count = 0;
};

// The ways of running, as the faces call them: a plain run, run to a cell,
// a run in slices as the progress dialog and the animation make it, and
// an observed (traced) run.
enum class Way { kRun, kRunUntil, kSlices, kObserved };

// Carries out one run in the given way and returns a single report for it, with the steps of all
// its slices. The target matters only to the run to a cell.
RunReport RunThe(Way way, Emulator& emulator, std::uint64_t maxSteps, int target) {
    switch (way) {
        case Way::kRun:
            return emulator.Run(maxSteps);
        case Way::kRunUntil:
            return emulator.RunUntil(static_cast<std::uint8_t>(target), maxSteps);
        case Way::kSlices: {
            // Slices of 3 and then 5 steps, the last one cut to what is left: a bound of 10 gives
            // 3, 5 and 2.
            RunReport report = emulator.Run(std::min<std::uint64_t>(3, maxSteps));
            std::uint64_t steps = report.steps;
            // A slice that used up its own bound also reports kStepBound, so only the total tells
            // whether the whole run is over. Any other stop ends the loop at once.
            while (report.stop == RunStop::kStepBound && steps < maxSteps) {
                report = emulator.ContinueRun(std::min<std::uint64_t>(5, maxSteps - steps));
                steps += report.steps;
            }
            // The last report counts its own slice alone, so the total replaces its figure.
            report.steps = steps;
            return report;
        }
        case Way::kObserved: {
            CountingObserver observer;
            emulator.SetStepObserver(&observer);
            const RunReport report = emulator.Run(maxSteps);
            // The observer lives only in this block, so the emulator must let go of its pointer
            // before the block ends.
            emulator.SetStepObserver(nullptr);
            EXPECT_EQ(observer.count, report.steps);
            return report;
        }
    }
    return {};
}

// On random programs, every way of running stops right after the first
// instruction that wrote a watched cell, as single steps find it.
TEST_F(EmulatorTest, WatchpointsStopEveryRunAfterTheFirstWrite) {
    std::mt19937 random(1912);
    int watched = 0;
    for (int program = 0; program < 200; ++program) {
        SCOPED_TRACE(program);
        const MemoryArray image = RandomImage(random);
        const auto start = static_cast<std::uint8_t>(8 + random() % 248);
        LoadImage(image, start);
        const std::uint64_t maxSteps = 1 + random() % 3000;
        // Watchpoints outlast a load, so those of the previous program would otherwise still be
        // set.
        emulator_.ClearWatchpoints();
        emulator_.SetWatchpoint(RandomCell(random), true);
        // A random cell is seldom written. In three of four programs that write at all before a
        // halt, the first cell written is watched as well, so that enough runs really stop at a
        // watchpoint.
        if (const auto first = FirstWrite(emulator_.State(), maxSteps); first && random() % 4 != 0)
            emulator_.SetWatchpoint(*first, true);
        // Takes the four ways in turn, 50 programs for each.
        const Way way = static_cast<Way>(program % 4);
        const int target = way == Way::kRunUntil ? RandomCell(random) : -1;
        // Worked out before the run, while the emulator is still in the starting state.
        const ExpectedStop expected =
            SingleSteps(emulator_.State(), maxSteps, emulator_.Watchpoints(), target);
        watched += expected.stop == RunStop::kWatchpoint;

        const RunReport report = RunThe(way, emulator_, maxSteps, target);
        EXPECT_EQ(report.stop, expected.stop);
        EXPECT_EQ(report.steps, expected.steps);
        EXPECT_EQ(emulator_.State(), expected.state);
        if (expected.stop == RunStop::kWatchpoint) {
            EXPECT_EQ(report.cell, expected.cell);
            EXPECT_EQ(report.writer, expected.writer);
        }
        // The history starts empty at the load, and setting watchpoints adds no event, so its
        // depth equals the steps of the run.
        EXPECT_EQ(emulator_.HistoryDepth(), expected.steps);
    }
    // Guards the test itself: if the random programs hardly ever met a watchpoint, the comparisons
    // above would pass and prove little.
    EXPECT_GT(watched, 60) << "too few runs met a watchpoint to show anything";
}

struct WatchCase {
    const char* name;
    std::vector<Word> program;  // from cell 10, a halt after it
    std::string data;
    std::vector<std::uint8_t> watches;
    RunStop stop;
    // The halt is counted, so a program of one instruction that runs to its end has 2.
    std::uint64_t steps;
    std::uint8_t cell, writer;
};

void PrintTo(const WatchCase& c, std::ostream* os) {
    *os << c.name;
}

class WatchStops : public EmulatorTest, public ::testing::WithParamInterface<WatchCase> {};

TEST_P(WatchStops, StopWhereTheTableSays) {
    const WatchCase& c = GetParam();
    LoadProgram(c.program, c.data);
    for (const std::uint8_t cell : c.watches) emulator_.SetWatchpoint(cell, true);
    const RunReport report = emulator_.Run(100);
    EXPECT_EQ(report.stop, c.stop);
    EXPECT_EQ(report.steps, c.steps);
    // For the other stops the table's cell and writer are only fillers and are not compared.
    if (c.stop == RunStop::kWatchpoint) {
        EXPECT_EQ(report.cell, c.cell);
        EXPECT_EQ(report.writer, c.writer);
    }
}

const Word kLoad20 = Instr(kLoad, 0, 0, 0, 20);
const Word kStore20 = Instr(kStore, 0, 0, 0, 20);
const Word kStore21 = Instr(kStore, 0, 0, 0, 21);

// Programs start at cell 10, so the second instruction is at 11. In the first case cell 20 holds
// 5, is loaded and stored back unchanged, and the run still stops, after 2 steps with 11 as the
// writer. The cases that end in a halt show what is no write: a read, a fetch, or a store whose
// address is cell 0.
INSTANTIATE_TEST_SUITE_P(
    Table, WatchStops,
    ::testing::Values(
        WatchCase{"StoreOfTheSameValueIsAWrite",
                  {kLoad20, kStore20},
                  "SA 20\n5\n",
                  {20},
                  RunStop::kWatchpoint,
                  2,
                  20,
                  11},
        WatchCase{"SecondStoreWhenTheFirstIsUnwatched",
                  {kStore21, kStore20},
                  "",
                  {20},
                  RunStop::kWatchpoint,
                  2,
                  20,
                  11},
        WatchCase{
            "StoreToCellZeroWritesNothing", {Instr(kStore, 0, 0, 0, 0)}, "", {0}, RunStop::kHalt, 2, 0, 0},
        WatchCase{"CallWritesTheLinkCell",
                  {Instr(kCall, 0, 0, 0, 20)},
                  "SA 20\n0\n",
                  {8},
                  RunStop::kWatchpoint,
                  1,
                  8,
                  10},
        WatchCase{"ReadsAreNoWrites",
                  {kLoad20, Instr(kAdd, 0, 0, 0, 20)},
                  "SA 20\n5\n",
                  {20},
                  RunStop::kHalt,
                  3,
                  0,
                  0},
        WatchCase{"UnwatchedWritesRunOn", {kStore21}, "", {20}, RunStop::kHalt, 2, 0, 0},
        WatchCase{"WatchOnTheInstructionItselfIsNoWrite", {kLoad20}, "", {10}, RunStop::kHalt, 2, 0, 0}));

TEST_F(EmulatorTest, ARunGoesOnPastTheWatchpointItStoppedAt) {
    LoadProgram({Instr(kAdd, 0, 0, 0, 20), kStore21, Instr(kJump, 0, 0, 0, 10)}, "SA 20\n1\n");
    emulator_.SetWatchpoint(21, true);
    for (int round = 1; round <= 3; ++round) {
        const RunReport report = emulator_.Run(100);
        EXPECT_EQ(report.stop, RunStop::kWatchpoint);
        // The first run executes 10 and 11. Later ones start after the store, at 12, and need the
        // jump, the add and the store again.
        EXPECT_EQ(report.steps, round == 1 ? 2U : 3U);
        EXPECT_EQ(emulator_.State().Memory[21], round);
    }
    // The same three instructions, 12, 10 and 11, now pass the watched store and bring cell 21 to
    // 4.
    emulator_.Step(3);  // steps do not stop at watchpoints
    EXPECT_EQ(emulator_.State().Memory[21], 4);
    emulator_.ToggleWatchpoint(21);
    EXPECT_FALSE(emulator_.IsWatchpoint(21));
    // With its only watchpoint gone, the endless loop runs into the bound.
    EXPECT_EQ(emulator_.Run(100).stop, RunStop::kStepBound);
}

TEST_F(EmulatorTest, WatchpointsOutlastLoads) {
    emulator_.ToggleWatchpoint(40);
    emulator_.SetWatchpoint(41, true);
    LoadProgram({kStore20});
    EXPECT_EQ(emulator_.Watchpoints().count(), 2U);
    emulator_.ClearWatchpoints();
    EXPECT_TRUE(emulator_.Watchpoints().none());
}

// --- Back to the writer ------------------------------------------------------

// A register, or a cell: mostly one that single steps from s write.
WriteTarget PickTarget(std::mt19937& random, MachineState s, int steps) {
    // Of the registers, only these three are drawn; the Writers table below shows that the others
    // give no writer.
    const RegisterName registers[] = {RegisterName::kR1, RegisterName::kR2, RegisterName::kRP};
    if (random() % 3 == 0) return WriteTarget::Register(registers[random() % 3]);
    std::vector<std::uint8_t> written;
    for (int i = 0; i < steps; ++i) {
        // Goes on through halts, as Step does, so the copy follows the path of the emulator until
        // the hand edit comes in.
        ExecuteStep(s);
        if (const auto cell = CellWritten(s)) written.push_back(*cell);
    }
    // Now and then any cell at all, so that targets without a writer are tried too. Otherwise a
    // cell written often is also drawn often, since the list keeps its repeats.
    if (written.empty() || random() % 4 == 0) return WriteTarget::Cell(RandomCell(random));
    return WriteTarget::Cell(written[random() % written.size()]);
}

// On random programs with edits among the instructions, back to the writer
// lands exactly before the last instruction that wrote the cell (or changed
// the register), as a replay of every event finds it; stepping forward from
// there reaches the same state again.
TEST_F(EmulatorTest, BackToTheWriterLandsBeforeTheLastWrite) {
    std::mt19937 random(4711);
    int found = 0;
    for (int program = 0; program < 60; ++program) {
        SCOPED_TRACE(program);
        LoadImage(RandomImage(random), static_cast<std::uint8_t>(8 + random() % 248));
        const int events = 1 + static_cast<int>(random() % 1500);
        const WriteTarget target = PickTarget(random, emulator_.State(), events);
        const bool isRegister = target.isRegister;
        // The entry at an index is the state before the event of that number, and the last entry
        // is the state now.
        std::vector<MachineState> states{emulator_.State()};
        std::optional<std::size_t> last;  // the event of the last write
        // Exactly one event is an edit of the target, put anywhere among the instructions.
        const int editAt = static_cast<int>(random() % events);
        for (int event = 0; event < events; ++event) {
            const MachineState before = emulator_.State();
            if (event == editAt) {
                // A hand edit of the target itself is no writer.
                if (isRegister)
                    emulator_.SetRegister(target.reg, static_cast<std::uint16_t>(random()));
                else
                    emulator_.SetCell(target.cell, static_cast<Word>(random()));
            } else {
                emulator_.Step();
                const MachineState& after = emulator_.State();
                // The two kinds of target differ: a register counts as written only when its value
                // changed, a cell also when the same value was stored again.
                const bool wrote = isRegister ? ValueOf(after, target.reg) != ValueOf(before, target.reg)
                                              : CellWritten(after) == target.cell;
                // The state after this event is not yet in the list, so the last index is the
                // number of the event itself.
                if (wrote) last = states.size() - 1;
            }
            states.push_back(emulator_.State());
        }
        const MachineState end = emulator_.State();
        ASSERT_EQ(emulator_.BackToWrite(target), last.has_value());
        if (!last) {
            EXPECT_EQ(emulator_.State(), end) << "nothing changes";
            EXPECT_EQ(emulator_.HistoryDepth(), static_cast<std::uint64_t>(events));
            continue;
        }
        ++found;
        ASSERT_EQ(emulator_.State(), states[*last]);
        // Landing before event 7, say, leaves the events 0 to 6 in the history, which is a depth
        // of 7.
        ASSERT_EQ(emulator_.HistoryDepth(), *last);
        // Stepping forward repeats instructions but not the hand edit. Only when the edit lies
        // before the landing point does the replay have to end in the same state.
        if (static_cast<int>(*last) > editAt) {
            emulator_.Step(events - *last);
            EXPECT_EQ(emulator_.State(), end);
        }
    }
    EXPECT_GT(found, 20);
}

struct WriterCase {
    const char* name;
    WriteTarget target;
    // How many events to step back in order to stand just before the writer, so 1 means that the
    // last event wrote it.
    std::optional<std::uint64_t> distance;  // none: no writer in the history
};

void PrintTo(const WriterCase& c, std::ostream* os) {
    *os << c.name;
}

class Writers : public EmulatorTest, public ::testing::WithParamInterface<WriterCase> {};

// The counter (10 add cell 20 to R1, 11 store R1 into cell 21, 12 jump to
// 10), 31 instructions into its run, cell 22 edited by hand.
TEST_P(Writers, FindWhatTheTableSays) {
    const WriterCase& c = GetParam();
    LoadProgram({Instr(kAdd, 0, 0, 0, 20), kStore21, Instr(kJump, 0, 0, 0, 10)}, "SA 20\n1\n");
    // Ten full rounds of the three instructions. With the edit as event 31 and one more add as
    // event 32, the last store is event 29, and 4 steps back stand before it.
    emulator_.Step(30);
    emulator_.SetCell(22, 4);
    emulator_.Step();
    const MachineState end = emulator_.State();
    // Asking for the distance must not move the machine: the step back below starts from the same
    // place.
    EXPECT_EQ(emulator_.LastWriteDistance(c.target), c.distance);
    EXPECT_EQ(emulator_.BackToWrite(c.target), c.distance.has_value());
    // 31 instructions and one edit make 32 events, and nothing is taken off when there is no
    // writer.
    EXPECT_EQ(emulator_.HistoryDepth(), 32 - c.distance.value_or(0));
    if (!c.distance) {
        EXPECT_EQ(emulator_.State(), end);
    }
}

// An edit by hand and a read are no writers. The registers that are not offered give no answer
// even where, like SAK, they change with nearly every instruction.
INSTANTIATE_TEST_SUITE_P(
    Table, Writers,
    ::testing::Values(WriterCase{"StoredCell", WriteTarget::Cell(21), 4},
                      WriterCase{"CellOnlyRead", WriteTarget::Cell(20), std::nullopt},
                      WriterCase{"CellEditedByHandOnly", WriteTarget::Cell(22), std::nullopt},
                      WriterCase{"LinkCellWithoutACall", WriteTarget::Cell(8), std::nullopt},
                      WriterCase{"R1ChangedByTheAdd", WriteTarget::Register(RegisterName::kR1), 1},
                      WriterCase{"R2NeverChanged", WriteTarget::Register(RegisterName::kR2), std::nullopt},
                      WriterCase{"RpNeverChanged", WriteTarget::Register(RegisterName::kRP), std::nullopt},
                      WriterCase{"RaIsNotOffered", WriteTarget::Register(RegisterName::kRA), std::nullopt},
                      WriterCase{"SakIsNotOffered", WriteTarget::Register(RegisterName::kSAK), std::nullopt},
                      WriterCase{"PcIsNotOffered", WriteTarget::Register(RegisterName::kPC), std::nullopt},
                      WriterCase{"RsIsNotOffered", WriteTarget::Register(RegisterName::kRS), std::nullopt},
                      WriterCase{"RkIsNotOffered", WriteTarget::Register(RegisterName::kRK), std::nullopt}));

TEST_F(EmulatorTest, BackToTheWriterReachesAcrossTheWholeHistoryAndNoFurther) {
    // 10 stores R1 into cell 20 once, 11 jumps to itself for ever.
    LoadProgram({kStore20, Instr(kJump, 0, 0, 0, 11)});
    // The store is the first event of all, so the distance equals the whole number of steps.
    emulator_.Step(1'000'001);
    EXPECT_EQ(emulator_.LastWriteDistance(WriteTarget::Cell(20)), 1'000'001U);
    // Old events fall out of a long history. Once the store has gone, the cell counts as never
    // written, though it still holds what was stored.
    emulator_.Step(100'000);  // the store has left the history
    EXPECT_FALSE(emulator_.LastWriteDistance(WriteTarget::Cell(20)));
    EXPECT_FALSE(emulator_.BackToWrite(WriteTarget::Cell(20)));
}

// --- Statistics of the last run ---------------------------------------------

TEST_F(EmulatorTest, StatisticsCountTheLastRunAndOnlyIt) {
    LoadProgram({Instr(kAdd, 0, 0, 0, 20), kStore21, Instr(kJump, 0, 0, 0, 10)}, "SA 20\n1\n");
    EXPECT_FALSE(emulator_.LastRunStatistics());
    emulator_.Run(7);
    // A new run starts its counts afresh, so the 7 instructions before it are not added.
    emulator_.Run(2);
    auto statistics = emulator_.LastRunStatistics();
    ASSERT_TRUE(statistics);
    EXPECT_EQ(statistics->instructions, 2U);
    emulator_.Step(5);  // steps are no run
    ASSERT_EQ(emulator_.LastRunStatistics()->instructions, 2U);

    emulator_.Run(1);
    // One step and four slices of two make 9 instructions. Slices add to the statistics of the run
    // they continue.
    for (int slice = 0; slice < 4; ++slice) emulator_.ContinueRun(2);
    statistics = emulator_.LastRunStatistics();
    EXPECT_EQ(statistics->instructions, 9U);
    OperationCounts expected{};
    // Nine instructions in a row are three full rounds of the loop wherever they begin: three adds
    // (3), three stores (2) and three jumps (12).
    expected[3] = expected[2] = expected[12] = 3;
    EXPECT_EQ(statistics->operations, expected);
}

// --- The text of a hand edit --------------------------------------------------

struct InputCase {
    const char* text;
    std::optional<std::uint16_t> value;
    // Counted from 1 at the first character typed, leading blanks included; 0 when nothing but
    // blanks was given.
    std::size_t column;  // of the error
};

void PrintTo(const InputCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class CellInputs : public ::testing::TestWithParam<InputCase> {};

// Cells 0 to 7 as the bases: cell 3 holds 64, so that 70 is 3 + 6.
TEST_P(CellInputs, GiveTheWordOrTheErrorWhereTyped) {
    const InputCase& c = GetParam();
    MachineState state;
    state.Memory[3] = 64;
    const HandInput input = CellInput(c.text, state);
    EXPECT_EQ(input.value, c.value) << input.error;
    // Exactly one of the two is given: a value with no error text, or an error text with no value.
    EXPECT_EQ(input.value.has_value(), input.error.empty()) << input.error;
    if (!c.value) {
        EXPECT_EQ(input.column, c.column) << input.error;
    }
}

// Numbers from -32768 to 65535 fit a word, and a leading zero makes them octal. The error column
// is where the offending part begins: 2 for the number in " 08", 8 for the address in "LD R1, 200"
// and 4 for the register in "LD R3, 5".
INSTANTIATE_TEST_SUITE_P(
    Table, CellInputs,
    ::testing::Values(InputCase{"5", 5, 0}, InputCase{"-5", 0xFFFB, 0}, InputCase{"  7 ", 7, 0},
                      InputCase{"0234", 0234, 0}, InputCase{"-0100000", 0x8000, 0},
                      InputCase{"65535", 0xFFFF, 0}, InputCase{"-32768", 0x8000, 0}, InputCase{"0", 0, 0},
                      InputCase{"LD R1, 24", 010030, 0}, InputCase{"ld r1, 24", 010030, 0},
                      InputCase{"LD R1, 70", 0x1306, 0}, InputCase{"ST R2, [1, 2, 3]", 024503, 0},
                      InputCase{"HLT", 0, 0}, InputCase{"JMP 17(2)", 0xC051, 0},
                      InputCase{"65536", std::nullopt, 1}, InputCase{"-32769", std::nullopt, 1},
                      InputCase{" 08", std::nullopt, 2}, InputCase{"", std::nullopt, 0},
                      InputCase{"   ", std::nullopt, 0}, InputCase{"LD R1, 200", std::nullopt, 8},
                      InputCase{"LD R3, 5", std::nullopt, 4}, InputCase{"FOO", std::nullopt, 1},
                      InputCase{"5x", std::nullopt, 1}));

// Typed text is held to the register's range and refused outside it, whereas HandEdit::Register
// cuts a value that is too wide. The address registers take 0 to 255 and RP 0 to 7, while R2 takes
// a negative number as its 16-bit pattern and RK also an instruction.
TEST(RegisterInputs, KeepToWhatTheRegisterHolds) {
    const MachineState state;
    EXPECT_EQ(RegisterInput("255", RegisterName::kSAK, state).value, 255);
    EXPECT_EQ(RegisterInput("0377", RegisterName::kRA, state).value, 255);
    EXPECT_FALSE(RegisterInput("256", RegisterName::kPC, state).value);
    EXPECT_FALSE(RegisterInput("-1", RegisterName::kSAK, state).value);
    EXPECT_FALSE(RegisterInput("HLT", RegisterName::kSAK, state).value) << "no instruction in an address";
    EXPECT_EQ(RegisterInput("7", RegisterName::kRP, state).value, 7);
    EXPECT_FALSE(RegisterInput("8", RegisterName::kRP, state).value);
    EXPECT_EQ(RegisterInput("-1", RegisterName::kR2, state).value, 0xFFFF);
    EXPECT_EQ(RegisterInput("LD R1, 24", RegisterName::kRK, state).value, 010030);
}

}  // namespace
}  // namespace vorn
