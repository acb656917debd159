// What the emulator tells its listeners: one change per command, of the
// command's kind, heard after the command; nothing for a command that changed
// nothing or a load that failed; a run in slices as one command; how a run
// ended, and which changes the windows mark meanwhile.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/emulator/emulator.h"
#include "tests/support/temp_folder.h"

namespace vorn {
namespace {

using Kinds = std::vector<EmulatorChange>;

// Cell 8 adds cell 20 to R1, cell 9 stores R1 into cell 21, cell 10 jumps
// back to cell 8: it never halts.
const char kCountingLoop[] = "SA 8\n030024\n020025\n0140010\nSA 20\n1\nRA 8\n";
// Cell 8 adds cell 20 to R1, cell 9 halts.
const char kAddAndHalt[] = "SA 8\n030024\n0\nSA 20\n1\nRA 8\n";

// An emulator whose one listener records every change it hears and the
// state it was told of.
class EmulatorChangesTest : public ::testing::Test {
protected:
    // The state is copied inside the callback, so shown_ holds what a listener could see at the
    // moment of the call. A change announced too early would leave it different from the
    // emulator's state.
    EmulatorChangesTest() {
        emulator_.Subscribe([this](EmulatorChange kind) {
            heard_.push_back(kind);
            shown_ = emulator_.State();
        });
    }

    // Loads text as a test file; true when it loaded without a message.
    bool Load(const std::string& text) {
        // The counter gives each load a file name of its own within the fixture's folder.
        const std::string name = folder_.Write("f" + std::to_string(files_++) + ".dat", text).string();
        bool failed = false;
        // The outcome is taken from the message hook: a text that isn't empty marks the load as
        // failed.
        emulator_.Load(name,
                       {[&failed](const std::string& m) { failed = !m.empty(); }, [](bool) {}, nullptr});
        return !failed;
    }
    // What the listener heard since the last call.
    Kinds Heard() { return std::exchange(heard_, {}); }

    Emulator emulator_;
    MachineState shown_;
    test_support::TempFolder folder_;
    int files_ = 0;
    Kinds heard_;
};

TEST_F(EmulatorChangesTest, EachCommandIsHeardOnceWithItsKindAndTheStateAfterIt) {
    // One command, or a few in sequence, run on a freshly loaded program, with the exact list of
    // changes the listener should hear.
    struct Row {
        const char* name;
        const char* program;
        std::function<void(Emulator&)> command;
        Kinds heard;
    };
    // The counting loop never halts, so its runs end at a bound or a target cell. A slice that
    // continues a run is heard as its own kind, a refused step back and a search are not heard,
    // and each of three breakpoint calls is heard separately.
    const std::vector<Row> rows = {
        {"step", kCountingLoop, [](Emulator& e) { e.Step(); }, {EmulatorChange::kStep}},
        {"five steps", kCountingLoop, [](Emulator& e) { e.Step(5); }, {EmulatorChange::kStep}},
        {"run to the halt", kAddAndHalt, [](Emulator& e) { e.Run(100); }, {EmulatorChange::kRun}},
        {"run to a cell", kCountingLoop, [](Emulator& e) { e.StartRun(10, 100); }, {EmulatorChange::kRun}},
        {"a run and its slice",
         kCountingLoop,
         [](Emulator& e) {
             e.Run(2);
             e.ContinueRun(2);
         },
         {EmulatorChange::kRun, EmulatorChange::kRunSlice}},
        {"step back",
         kCountingLoop,
         [](Emulator& e) {
             e.Step(3);
             e.StepBack();
         },
         {EmulatorChange::kStep, EmulatorChange::kStepBack}},
        {"step back with no history", kCountingLoop, [](Emulator& e) { e.StepBack(); }, {}},
        {"breakpoints", kCountingLoop,
         [](Emulator& e) {
             e.SetBreakpoint(9, true);
             e.ToggleBreakpoint(10);
             e.ClearBreakpoints();
         },
         Kinds(3, EmulatorChange::kBreakpoints)},
        {"search",
         kCountingLoop,
         [](Emulator& e) {
             e.Search({"1", 10}, 0);
         },
         {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(Load(row.program));
        // Taking the list here also empties it, so the later check sees only what the row's
        // command caused.
        EXPECT_EQ(Heard(), Kinds{EmulatorChange::kLoad});
        EXPECT_EQ(shown_, emulator_.State()) << "after the load";
        const std::uint64_t count = emulator_.ChangeCount();
        row.command(emulator_);
        EXPECT_EQ(Heard(), row.heard);
        EXPECT_EQ(shown_, emulator_.State());
        // The counter rises by one for each change heard, and stays put for the rows that expect
        // none.
        EXPECT_EQ(emulator_.ChangeCount(), count + row.heard.size());
        // Removes what the row may have set before the next program is loaded. The call below then
        // drops whatever was heard of it, so that the next row's first check finds the load alone.
        emulator_.ClearBreakpoints();
        Heard();
    }
}

TEST_F(EmulatorChangesTest, ALoadThatFailsIsNotHeardOf) {
    ASSERT_TRUE(Load(kCountingLoop));
    Heard();
    const std::uint64_t count = emulator_.ChangeCount();
    // 18 is no octal number, so the load stops there, after 5 and 6 have gone into cells 30 and
    // 31. The emulator's state has moved on while shown_ still holds the earlier one.
    EXPECT_FALSE(Load("SA 30\n5\n6\n18\n"));
    EXPECT_EQ(Heard(), Kinds{});
    EXPECT_EQ(emulator_.ChangeCount(), count);
    EXPECT_NE(shown_, emulator_.State()) << "the lines before the error are stored, and not shown";
}

// A run in slices, heard slice by slice or as one command, and how it ended.
TEST_F(EmulatorChangesTest, ARunEndsByItselfOrByFinishRunWithTheStepsOfAllItsSlices) {
    ASSERT_TRUE(Load(kCountingLoop));
    // Two steps execute cells 8 and 9 and use up the bound, which leaves the run open for further
    // slices.
    emulator_.Run(2);
    EXPECT_TRUE(emulator_.RunUnderWay());
    EXPECT_FALSE(emulator_.EndedRun());
    emulator_.ContinueRun(1);
    // The addresses are compared, not the contents: the current changes must be the very object of
    // the last slice, and after the end that of the whole run.
    EXPECT_EQ(&emulator_.CurrentChanges(), &emulator_.LastSliceChanges()) << "the last slice while under way";
    EXPECT_TRUE(emulator_.LastSliceChanges().cells.none()) << "cell 10 only jumps";
    // Cell 21 was written in the first slice, so the changes of the whole run still hold it though
    // the last slice wrote nothing.
    EXPECT_TRUE(emulator_.LastChanges().cells.test(21));
    Heard();
    emulator_.FinishRun();
    EXPECT_EQ(Heard(), Kinds{EmulatorChange::kRun});
    ASSERT_TRUE(emulator_.EndedRun());
    EXPECT_EQ(emulator_.EndedRun()->stop, RunStop::kStepBound);
    // Two steps of the first call and one of the slice.
    EXPECT_EQ(emulator_.EndedRun()->steps, 3U);
    EXPECT_EQ(&emulator_.CurrentChanges(), &emulator_.LastChanges()) << "the whole run once ended";
    emulator_.FinishRun();
    EXPECT_EQ(Heard(), Kinds{}) << "no run under way";

    // The jump left the machine at cell 8, so the new run executes that cell and stops on reaching
    // 9, far below its bound of 100.
    emulator_.SetBreakpoint(9, true);
    emulator_.StartRun(std::nullopt, 100);
    ASSERT_TRUE(emulator_.EndedRun());
    EXPECT_EQ(emulator_.EndedRun()->stop, RunStop::kBreakpoint);
    EXPECT_FALSE(emulator_.RunUnderWay());
    emulator_.ToggleBreakpoint(9);
    EXPECT_TRUE(emulator_.EndedRun()) << "a breakpoint leaves the report of the run";
    emulator_.Step();
    EXPECT_FALSE(emulator_.EndedRun()) << "a step is no run";
}

TEST_F(EmulatorChangesTest, CallsMadeAsOneCommandAreHeardOnceAtTheEnd) {
    ASSERT_TRUE(Load(kCountingLoop));
    Heard();
    emulator_.AsOneCommand([&] {
        emulator_.Run(1);
        for (int slice = 0; slice < 5; ++slice) emulator_.ContinueRun(1);
        // Looks at the list directly, because Heard() would empty it and hide an early call from
        // the check after the command.
        EXPECT_EQ(heard_, Kinds{}) << "nothing inside";
        emulator_.FinishRun();
    });
    EXPECT_EQ(Heard(), Kinds{EmulatorChange::kRun});
    EXPECT_EQ(shown_, emulator_.State());
    // One step of the run and five slices of one step each.
    EXPECT_EQ(emulator_.EndedRun()->steps, 6U);

    emulator_.AsOneCommand([] {});
    EXPECT_EQ(Heard(), Kinds{}) << "nothing changed";
    // The exception passes through to the caller, and the step made before it is not announced.
    // The step after this shows that the emulator has left the silent state.
    EXPECT_THROW(emulator_.AsOneCommand([&] {
        emulator_.Step();
        throw std::runtime_error("x");
    }),
                 std::runtime_error);
    EXPECT_EQ(Heard(), Kinds{}) << "a command that failed";
    emulator_.Step();
    EXPECT_EQ(Heard(), Kinds{EmulatorChange::kStep}) << "heard again after the failed one";
}

TEST_F(EmulatorChangesTest, ListenersHearInOrderAndMayUnsubscribeWhileCalled) {
    ASSERT_TRUE(Load(kCountingLoop));
    std::vector<std::string> calls;
    // Declared before the first listener, whose lambda refers to it. It gets its real value below,
    // before any change calls the listeners.
    Emulator::ListenerId second = 0;
    // While being called, this listener removes itself and the one due next. The second must then
    // not be called in the same round, and the third must not be skipped.
    Emulator::ListenerId first = emulator_.Subscribe([&](EmulatorChange) {
        calls.push_back("first");
        emulator_.Unsubscribe(first);
        emulator_.Unsubscribe(second);
    });
    second = emulator_.Subscribe([&](EmulatorChange) { calls.push_back("second"); });
    const Emulator::ListenerId third = emulator_.Subscribe([&](EmulatorChange) { calls.push_back("third"); });
    Heard();
    emulator_.Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third"}));
    emulator_.Unsubscribe(third);
    emulator_.Step();
    // All three added listeners are gone by now, so the second step adds no entry.
    EXPECT_EQ(calls.size(), 2U);
    EXPECT_EQ(Heard(), Kinds(2, EmulatorChange::kStep)) << "the fixture's listener stays";
}

}  // namespace
}  // namespace vorn
