#pragma once

#include <bitset>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/emulator/execution_history.h"
#include "core/emulator/hand_edit.h"
#include "core/loader/test_file_loader.h"
#include "core/machine/instruction_cycle.h"
#include "core/machine/machine_state.h"
#include "core/text/search_text.h"

namespace vorn {

// The cells a word search found, and the text of its result box.
struct SearchFound {
    std::vector<std::uint8_t> cells;
    std::string text;
};
// A search word that its base refuses: an operation error message.
struct SearchRefused {
    std::string message;
};
// A search word that is no number at all: an error for the unhandled-error
// handler, with its message.
struct SearchFailed {
    std::string message;
};
// An empty value text: there is nothing to search.
struct SearchSkipped {};
using SearchOutcome = std::variant<SearchSkipped, SearchFound, SearchRefused, SearchFailed>;

// What the last command changed: the cells whose words and the registers
// whose values differ from before it.
struct StateChanges {
    std::bitset<kMemoryCells> cells;
    std::bitset<kRegisterCount> registers;

    bool Register(RegisterName name) const { return registers.test(static_cast<std::size_t>(name)); }
    bool Any() const { return cells.any() || registers.any(); }
    bool operator==(const StateChanges&) const = default;
};

// The registers whose values differ between two register sets, in the order
// of RegisterName.
std::bitset<kRegisterCount> ChangedRegisters(const RegisterValues& before, const RegisterValues& after);

// The cells and registers that differ between two states.
StateChanges ChangesBetween(const MachineState& before, const MachineState& after);

// Why a run ended.
enum class RunStop {
    kHalt,        // a halt instruction was executed (and counted)
    kStepBound,   // the bound of instructions was reached
    kBreakpoint,  // the next instruction stands at a breakpoint cell
    kTargetCell,  // SAK reached the cell that the run was to reach
    kWatchpoint,  // the last instruction executed wrote a watched cell
};
struct RunReport {
    RunStop stop = RunStop::kStepBound;
    std::uint64_t steps = 0;  // instructions executed, a halt included
    std::uint8_t cell = 0;    // at a watchpoint: the cell written
    std::uint8_t writer = 0;  // at a watchpoint: the address of the instruction that wrote it
    bool Halted() const { return stop == RunStop::kHalt; }
};

// What goes back to its last writer: a cell, or one of the registers whose
// value only some instructions change.
struct WriteTarget {
    bool isRegister = false;
    std::uint8_t cell = 0;
    RegisterName reg = RegisterName::kR1;  // kR1, kR2 or kRP

    static WriteTarget Cell(std::uint8_t cell) { return {false, cell, RegisterName::kR1}; }
    static WriteTarget Register(RegisterName reg) { return {true, 0, reg}; }
};

// Whether a register can go back to its last writer: R1, R2 and RP; the
// others change at every instruction.
bool HasLastWriter(RegisterName name);

// The last run: its instructions, and how many of each operation code.
struct RunStatistics {
    std::uint64_t instructions = 0;
    OperationCounts operations{};
};

// One instruction from the history: where it was fetched and its word.
struct ExecutedInstruction {
    std::uint8_t address = 0;
    std::uint16_t word = 0;
};

// The kind of command that changed the emulator, as its listeners hear it.
enum class EmulatorChange {
    kLoad,         // a test file was read to its end (a load that fails is not heard of)
    kStep,         // Step
    kRun,          // a new run (Run, RunUntil, StartRun), or FinishRun
    kRunSlice,     // ContinueRun went on with the run under way
    kStepBack,     // StepBack or BackToWrite that went back
    kBreakpoints,  // a breakpoint or watchpoint set, toggled or cleared; the machine is as it was
    kEdit,         // a word or a register changed by hand (Edit, SetCell, SetRegister)
};

// Called once per command, after the command, with its kind.
using ChangeListener = std::function<void(EmulatorChange kind)>;

// The emulated computer and every command on it, for both faces: the window
// maps its controls to these calls and vorn-cli its arguments. Owns the one
// machine state of the program, all zero at first and never reset.
class Emulator {
public:
    Emulator() = default;
    // Not copied: a copy would call the original's listeners and observer,
    // which follow the original machine.
    Emulator(const Emulator&) = delete;
    Emulator& operator=(const Emulator&) = delete;

    const MachineState& State() const { return state_; }

    // Puts a whole machine state in, as one command: the history starts anew,
    // as after a load (a case of a task loaded for the debugger).
    void Restore(const MachineState& state);

    // Reads a test file into the machine; every outcome shows through the
    // hooks. Throws TestFileReadError when reading fails after the open.
    void Load(const std::string& fileName, const LoaderHooks& hooks);
    // Loads a test file held in memory, as Load does.
    void LoadText(std::string_view text, const LoaderHooks& hooks);

    // A new run: executes up to and including the next halt, at most maxSteps
    // instructions; stops before an instruction at a breakpoint cell, except
    // the first one of the run.
    RunReport Run(std::uint64_t maxSteps);

    // A new run that also stops once SAK reaches cell (run to the cursor).
    RunReport RunUntil(std::uint8_t cell, std::uint64_t maxSteps);

    // A new run: RunUntil(*target) with a target, else Run.
    RunReport StartRun(std::optional<std::uint8_t> target, std::uint64_t maxSteps);

    // Goes on with the run under way (Run or RunUntil), for a run made of
    // slices: at most maxSteps more instructions, with the same stops; a
    // breakpoint at the first of them stops it at once.
    RunReport ContinueRun(std::uint64_t maxSteps);

    // Ends the run under way as if its bound had stopped it: the next
    // ContinueRun begins a new run. Nothing when no run is under way.
    void FinishRun();

    // A run is under way: the last command is a run whose last call stopped
    // at its bound, and neither FinishRun nor any other command ended it.
    bool RunUnderWay() const { return run_.active && !endedRun_; }

    // How the last command ended when it is a run that has ended (by a stop,
    // or by FinishRun), with the instructions of all its slices; empty after
    // any other command and while a run is under way.
    const std::optional<RunReport>& EndedRun() const { return endedRun_; }

    // Executes one instruction, whatever it is.
    void Step();

    // Executes count instructions; halts count as instructions and do not stop.
    // Gives how many it executed: fewer only when the step observer asked
    // the run to end.
    std::uint64_t Step(std::uint64_t count);

    // Undoes the last executed instruction exactly; false, with nothing
    // changed, when the history holds none (before any instruction, after a
    // load, or past its depth).
    bool StepBack();

    // Undoes the last count instructions, as one command; false, with nothing
    // changed, when the history holds fewer than count.
    bool StepBack(std::uint64_t count);

    // How many events (instructions and hand edits) StepBack can undo now.
    std::uint64_t HistoryDepth() const;

    // Hand edits: a cell or a register takes a new value, as a command
    // recorded in the history, so that StepBack undoes exactly it.
    void Edit(const HandEdit& edit);
    void SetCell(std::uint8_t cell, Word value) { Edit(HandEdit::Cell(cell, Pattern(value))); }
    void SetRegister(RegisterName name, std::uint16_t value) { Edit(HandEdit::Register(name, value)); }

    // How many events back the history reaches the moment just before the
    // newest instruction that wrote the cell (or changed the register's
    // value); none when no instruction in the history did.
    std::optional<std::uint64_t> LastWriteDistance(const WriteTarget& target) const;

    // Goes back to just before the newest instruction that wrote the target,
    // as one command; false, with nothing changed, when none in the history did.
    bool BackToWrite(const WriteTarget& target);

    // The last instructions executed, newest first, at most count of them.
    std::vector<ExecutedInstruction> RecentInstructions(std::size_t count) const;

    // What the last command changed. A run made of slices is one command.
    const StateChanges& LastChanges() const { return changes_; }

    // What the last call changed: the same as LastChanges except after a
    // ContinueRun, where it is what that slice alone changed (for an
    // animated run of one-instruction slices, the last instruction).
    const StateChanges& LastSliceChanges() const { return sliceChanges_; }

    // What the windows mark: while a run is under way what its last slice
    // changed, else what the last command changed.
    const StateChanges& CurrentChanges() const { return RunUnderWay() ? sliceChanges_ : changes_; }

    // Listeners: each is called once per command that changed the machine or
    // the breakpoints, after it, in the order they subscribed. A listener may
    // unsubscribe itself or others while it is called. An exception from a
    // listener ends the call to the others and leaves the command that made it.
    using ListenerId = std::uint64_t;
    ListenerId Subscribe(ChangeListener listener);
    void Unsubscribe(ListenerId id);

    // How many times the listeners have been told of a change: a window that
    // refreshed at this count shows the emulator as it is.
    std::uint64_t ChangeCount() const { return changeCount_; }

    // Makes the calls of commands one command for the listeners, which hear
    // of it once, at the end, with the kind of its first change (and not at
    // all when nothing changed, or when calls throws). For a run made of
    // slices that nobody watches slice by slice.
    void AsOneCommand(const std::function<void()>& calls);

    // While observer is set (not null), every instruction that Run, RunUntil,
    // ContinueRun and Step execute is reported to it, in order (the trace of
    // vorn-cli). Runs are slower then.
    void SetStepObserver(StepObserver* observer) { observer_ = observer; }

    // Breakpoints: a set of cells, kept across loads.
    void SetBreakpoint(std::uint8_t cell, bool on);
    void ToggleBreakpoint(std::uint8_t cell);
    void ClearBreakpoints();
    bool IsBreakpoint(std::uint8_t cell) const { return breakpoints_.test(cell); }
    const std::bitset<kMemoryCells>& Breakpoints() const { return breakpoints_; }

    // Watchpoints: a set of cells, kept across loads. Every run stops right
    // after an instruction that wrote a watched cell.
    void SetWatchpoint(std::uint8_t cell, bool on);
    void ToggleWatchpoint(std::uint8_t cell);
    void ClearWatchpoints();
    bool IsWatchpoint(std::uint8_t cell) const { return watchpoints_.test(cell); }
    const std::bitset<kMemoryCells>& Watchpoints() const { return watchpoints_; }

    // The last run (Run, RunUntil and the ContinueRun slices that went on
    // with it): its instructions and operations, counted when asked by
    // running its start again; none before the first run.
    std::optional<RunStatistics> LastRunStatistics() const;

    // What the instruction at SAK will do in the present state, in Russian.
    std::string ExplainNext() const;

    // Searches memory from cell start for the word typed in base.
    SearchOutcome Search(const SearchWord& word, std::uint8_t start) const;

private:
    void LoadWith(const LoaderHooks& hooks, const std::function<void(const LoaderHooks&)>& load);

    // The run under way, which ContinueRun goes on with.
    struct ActiveRun {
        bool active = false;
        bool hasTarget = false;
        std::uint8_t target = 0;
    };

    // The last run, to count again when asked.
    struct LastRun {
        bool any = false;
        MachineState start;
        std::uint64_t steps = 0;
    };

    // A command of its own that the listeners hear of, such as a hand edit:
    // change() alters the state (and the history, as it must); what it
    // changed becomes LastChanges.
    template <typename Change>
    void Command(EmulatorChange kind, Change&& change) {
        BeginCommand();
        change();
        EndCall();
        NotifyChanged(kind);
    }

    // Tells the listeners of a change of that kind, once per command.
    void NotifyChanged(EmulatorChange kind);
    void CallListeners(EmulatorChange kind);

    void BeginCommand();
    void BeginRun(bool hasTarget, std::uint8_t target);
    void EndCall();
    RunReport Continue(std::uint64_t maxSteps, bool checkFirst);
    RunOutcome Execute(std::uint64_t maxSteps, const CellSet* stops, bool checkFirst, bool watch);

    MachineState state_;
    StateChanges changes_;
    StateChanges sliceChanges_;
    std::bitset<kMemoryCells> breakpoints_;
    std::bitset<kMemoryCells> watchpoints_;
    LastRun lastRun_;
    ExecutionHistory history_;
    MachineState before_;       // the state before the command under way
    MachineState sliceBefore_;  // the state before the present slice of a run
    bool sliced_ = false;       // the present call goes on with a run
    ActiveRun run_;
    CellSet stops_;  // the breakpoints and the target of the run under way
    StepObserver* observer_ = nullptr;
    std::optional<RunReport> endedRun_;  // the run of the last command, once ended
    std::uint64_t runSteps_ = 0;         // instructions of the run under way so far

    struct Listener {
        ListenerId id;
        ChangeListener call;  // empty once unsubscribed during a call
    };
    std::vector<Listener> listeners_;
    ListenerId nextListener_ = 0;
    std::uint64_t changeCount_ = 0;
    int calling_ = 0;                            // listeners are being called
    int grouped_ = 0;                            // inside AsOneCommand
    std::optional<EmulatorChange> groupChange_;  // the first change inside it
};

}  // namespace vorn
