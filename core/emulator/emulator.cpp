/*
 * Runs the machine and keeps what its users need around it: a history for stepping back,
 * breakpoints and watchpoints, the changes made by the last command, and listeners. A command that
 * moves the machine saves the state first, does its work through the history, compares the states
 * and then notifies. A long run may be cut into slices that together count as one command.
 * Questions about the past are answered by running copies of the machine again, so they leave the
 * state alone.
 */
#include "core/emulator/emulator.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "core/text/explanation_text.h"

namespace vorn {

namespace {

// Stands in for a missing stop set where the observed run wants a reference.
const CellSet kNoStops;

}  // namespace

std::bitset<kRegisterCount> ChangedRegisters(const RegisterValues& a, const RegisterValues& b) {
    std::bitset<kRegisterCount> changed;
    for (std::size_t i = 0; i < kRegisterCount; ++i) {
        const auto name = static_cast<RegisterName>(i);
        changed.set(i, RegisterValue(a, name) != RegisterValue(b, name));
    }
    return changed;
}

// The cells are compared four at a time, and one by one only where four
// differ: a command changes few cells, if any.
StateChanges ChangesBetween(const MachineState& before, const MachineState& after) {
    StateChanges changes;
    // A command changes few cells: a group of 64 equal as a whole is passed
    // over, and in the others only the runs of four that differ are looked into.
    for (std::size_t group = kMemoryCells / 64; group-- > 0;) {
        // Bit i of the mask is cell i of this group. The groups run from the highest down, because
        // each later one shifts the earlier bits up by 64: cell 70 is bit 6 of group 1, and the
        // shift for group 0 moves it to bit 70.
        std::uint64_t mask = 0;
        const Word* first = &before.Memory[group * 64];
        if (std::memcmp(first, &after.Memory[group * 64], 64 * sizeof(Word)) != 0) {
            for (std::size_t i = 0; i < 64; i += 4) {
                const Word* a = first + i;
                const Word* b = &after.Memory[group * 64 + i];
                if (std::memcmp(a, b, 4 * sizeof(Word)) == 0) continue;
                for (std::size_t k = 0; k < 4; ++k) mask |= std::uint64_t{a[k] != b[k]} << (i + k);
            }
        }
        // Once a bit is set, a group without changes must still shift, or the bits would end up at
        // the wrong cells. Before that there is nothing to move.
        if (mask != 0 || changes.cells.any()) {
            changes.cells <<= 64;
            changes.cells |= std::bitset<kMemoryCells>(mask);
        }
    }
    changes.registers = ChangedRegisters(RegistersOf(before), RegistersOf(after));
    return changes;
}

// Starts a new command and forgets any run, so a run in slices cannot be continued after, say, a
// step. ContinueRun leaves this call out while a run is active, so that before_ still holds the
// state at its start.
void Emulator::BeginCommand() {
    before_ = state_;
    sliced_ = false;
    run_ = {};
    endedRun_.reset();
    runSteps_ = 0;
}

// In a sliced run changes_ covers the whole run so far and sliceChanges_ the last slice; otherwise
// the two are the same.
void Emulator::EndCall() {
    changes_ = ChangesBetween(before_, state_);
    sliceChanges_ = sliced_ ? ChangesBetween(sliceBefore_, state_) : changes_;
}

// A load writes the machine from outside the instruction cycle: the history
// starts again at the state it leaves. The memory window is refreshed from
// inside the loader, so the changes are known before that.
void Emulator::Load(const std::string& fileName, const LoaderHooks& hooks) {
    LoadWith(hooks, [&](const LoaderHooks& ours) { LoadTestFile(state_, fileName, ours); });
}

void Emulator::LoadText(std::string_view text, const LoaderHooks& hooks) {
    LoadWith(hooks, [&](const LoaderHooks& ours) { LoadTestFileText(state_, text, ours); });
}

void Emulator::LoadWith(const LoaderHooks& hooks, const std::function<void(const LoaderHooks&)>& load) {
    BeginCommand();
    history_.Clear();
    LoaderHooks ours = hooks;
    // Wraps the caller's hook so that changes and listeners are up to date before the caller
    // redraws. The reference to hooks is good as long as this function runs, so the loader must
    // not keep the hook.
    ours.RefreshMemoryView = [this, &hooks] {
        EndCall();
        NotifyChanged(EmulatorChange::kLoad);
        if (hooks.RefreshMemoryView) hooks.RefreshMemoryView();
    };
    try {
        load(ours);
    } catch (...) {
        // A load that throws may have written some cells already, and the changes must describe
        // them.
        EndCall();
        throw;
    }
    // Compares again, as the machine may have changed since the hook ran, or the hook may not have
    // been called.
    EndCall();
}

void Emulator::Restore(const MachineState& state) {
    BeginCommand();
    history_.Clear();
    state_ = state;
    EndCall();
    NotifyChanged(EmulatorChange::kLoad);
}

// With no watchpoints, a run is the plain or the stopping run it always was.
RunOutcome Emulator::Execute(std::uint64_t maxSteps, const CellSet* stops, bool checkFirst, bool watch) {
    // A null pointer for an empty set selects the runs below that do not look for writes.
    const CellSet* watches = watch && watchpoints_.any() ? &watchpoints_ : nullptr;
    return history_.Advance(state_, maxSteps, [&](MachineState& s, std::uint64_t bound, bool first) {
        // The first piece skips the check of its starting cell unless asked, so that a run can
        // leave a breakpoint it stands on. Later pieces must check it, or a breakpoint exactly on
        // the seam between two pieces would be passed over.
        const bool check = checkFirst || !first;
        // An observer takes precedence over the other forms of run, and gets the stops and the
        // watched cells as well.
        if (observer_ != nullptr)
            return RunProgramObserved(s, bound, stops ? *stops : kNoStops, check, *observer_, watches);
        if (watches != nullptr) {
            if (stops != nullptr) return RunProgramWatched(s, bound, *stops, check, *watches);
            return RunProgramWatched(s, bound, *watches);
        }
        if (stops != nullptr) return RunProgramUntil(s, bound, *stops, check);
        return RunProgramFor(s, bound);
    });
}

RunReport Emulator::Continue(std::uint64_t maxSteps, bool checkFirst) {
    const CellSet* stops = nullptr;
    if (run_.hasTarget || breakpoints_.any()) {
        // Built anew for each slice, since breakpoints may be changed between slices. The target
        // goes into this copy and so never shows up as a breakpoint.
        stops_ = breakpoints_;
        if (run_.hasTarget) stops_.set(run_.target);
        stops = &stops_;
    }
    const RunOutcome outcome = Execute(maxSteps, stops, checkFirst, true);
    lastRun_.steps += outcome.steps;
    EndCall();
    RunReport report{RunStop::kStepBound, outcome.steps};
    // The order settles which reason is reported when several hold: a halt, then a watched write,
    // then a stop.
    if (outcome.halted) {
        report.stop = RunStop::kHalt;
    } else if (outcome.watched) {
        report = {RunStop::kWatchpoint, outcome.steps, outcome.cell, outcome.writer};
    } else if (outcome.stopped) {
        // When the target cell also has a breakpoint, the target is reported.
        report.stop =
            run_.hasTarget && state_.SAK == run_.target ? RunStop::kTargetCell : RunStop::kBreakpoint;
    }
    // The returned report counts the steps of this slice, endedRun_ those of the whole run: after
    // slices of 1000, 1000 and 250 steps they say 250 and 2250.
    runSteps_ += outcome.steps;
    if (report.stop != RunStop::kStepBound) {
        endedRun_ = report;
        endedRun_->steps = runSteps_;
    } else {
        endedRun_.reset();
    }
    NotifyChanged(sliced_ ? EmulatorChange::kRunSlice : EmulatorChange::kRun);
    return report;
}

void Emulator::BeginRun(bool hasTarget, std::uint8_t target) {
    BeginCommand();
    run_ = {true, hasTarget, target};
    // The starting state is kept with the step count so that LastRunStatistics can run the same
    // instructions again.
    lastRun_ = {true, state_, 0};
}

RunReport Emulator::Run(std::uint64_t maxSteps) {
    BeginRun(false, 0);
    return Continue(maxSteps, false);
}

RunReport Emulator::RunUntil(std::uint8_t cell, std::uint64_t maxSteps) {
    BeginRun(true, cell);
    return Continue(maxSteps, false);
}

RunReport Emulator::StartRun(std::optional<std::uint8_t> target, std::uint64_t maxSteps) {
    return target ? RunUntil(*target, maxSteps) : Run(maxSteps);
}

// Ends a run between slices. No instruction is executed; the run is recorded as ended by its
// bound, with the steps of its slices added up.
void Emulator::FinishRun() {
    if (!RunUnderWay()) return;
    run_.active = false;
    endedRun_ = RunReport{RunStop::kStepBound, runSteps_};
    NotifyChanged(EmulatorChange::kRun);
}

RunReport Emulator::ContinueRun(std::uint64_t maxSteps) {
    if (run_.active) {
        // Only the slice gets a new starting state here; before_ and runSteps_ go on from the
        // earlier slices.
        sliceBefore_ = state_;
        sliced_ = true;
    } else {
        BeginRun(false, 0);
    }
    // The first cell is checked, because the previous slice may have ended just in front of a
    // breakpoint.
    return Continue(maxSteps, true);
}

std::optional<RunStatistics> Emulator::LastRunStatistics() const {
    if (!lastRun_.any) return std::nullopt;
    RunStatistics statistics{lastRun_.steps, {}};
    // Works on a copy of the starting state, and takes time in proportion to the steps of the run.
    MachineState s = lastRun_.start;
    CountOperations(s, lastRun_.steps, statistics.operations);
    return statistics;
}

void Emulator::Step() {
    Step(1);
}

// Halts count as instructions and do not stop: the run goes on after each.
std::uint64_t Emulator::Step(std::uint64_t count) {
    BeginCommand();
    std::uint64_t left = count;
    while (left > 0) {
        // No stops and no watchpoints are passed, so neither cuts the count short. If the fourth
        // of 10 instructions halts, this returns after 4 steps and the loop asks for the other 6.
        const RunOutcome outcome = Execute(left, nullptr, false, false);
        left -= outcome.steps;
        if (outcome.abandoned) break;
    }
    EndCall();
    NotifyChanged(EmulatorChange::kStep);
    // Less than count when a run was abandoned.
    return count - left;
}

bool Emulator::StepBack() {
    return StepBack(1);
}

bool Emulator::StepBack(std::uint64_t count) {
    // Refused before BeginCommand, so a request that goes too far back leaves the state, the
    // changes and the current run as they were.
    if (count > history_.Depth()) return false;
    BeginCommand();
    history_.Rewind(state_, count);
    EndCall();
    NotifyChanged(EmulatorChange::kStepBack);
    return true;
}

std::uint64_t Emulator::HistoryDepth() const {
    return history_.Depth();
}

void Emulator::Edit(const HandEdit& edit) {
    Command(EmulatorChange::kEdit, [&] { history_.Edit(state_, edit); });
}

// Runs a copy of the machine again through the last events, as many more as
// there were hand edits among them.
std::vector<ExecutedInstruction> Emulator::RecentInstructions(std::size_t count) const {
    std::vector<ExecutedInstruction> recent;
    // Each round replays the last n events from the start, hence the clearing. With count 5 and
    // two edits among the last 5 events the first round finds 3 instructions, and the next goes
    // back 7 events. Since n grows just by the number still missing, the list never exceeds count.
    for (std::uint64_t n = std::min<std::uint64_t>(count, history_.Depth()); n > 0;) {
        recent.clear();
        MachineState s;
        history_.Replay(n, s, [&recent](MachineState& state, std::uint64_t k) {
            for (; k > 0; --k) {
                // Recorded before the step, while SAK still points at the instruction and its word
                // has not been overwritten.
                recent.push_back({state.SAK, Pattern(state.Memory[state.SAK])});
                ExecuteStep(state);
            }
        });
        const std::uint64_t more = std::min<std::uint64_t>(count - recent.size(), history_.Depth() - n);
        if (more == 0) break;
        n += more;
    }
    // The replay runs forward; the result has the newest instruction first.
    std::reverse(recent.begin(), recent.end());
    return recent;
}

bool HasLastWriter(RegisterName name) {
    return name == RegisterName::kR1 || name == RegisterName::kR2 || name == RegisterName::kRP;
}

namespace {

// Of n instructions run on state, the offset of the last that wrote cell.
std::optional<std::uint64_t> LastCellWrite(MachineState& state, std::uint64_t n, const CellSet& cell) {
    std::optional<std::uint64_t> last;
    for (std::uint64_t done = 0; done < n;) {
        const RunOutcome outcome = RunProgramWatched(state, n - done, cell);
        done += outcome.steps;
        // The run stops after the writing instruction, so its offset is one less than the steps
        // done. With writes by the third and seventh of 10 instructions, last becomes 2, then 6.
        if (outcome.watched) last = done - 1;
    }
    return last;
}

// Of n instructions run on state, the offset of the last that changed the
// register's value.
std::optional<std::uint64_t> LastRegisterChange(MachineState& state, std::uint64_t n, RegisterName name) {
    std::optional<std::uint64_t> last;
    for (std::uint64_t i = 0; i < n; ++i) {
        const std::int32_t before = RegisterValue(RegistersOf(state), name);
        ExecuteStep(state);
        // Compares values, so an instruction that stores the value already there is not counted.
        if (RegisterValue(RegistersOf(state), name) != before) last = i;
    }
    return last;
}

}  // namespace

std::optional<std::uint64_t> Emulator::LastWriteDistance(const WriteTarget& target) const {
    std::optional<std::uint64_t> position;
    if (target.isRegister) {
        if (!HasLastWriter(target.reg)) return std::nullopt;
        position = history_.FindLast(
            [&](MachineState& s, std::uint64_t n) { return LastRegisterChange(s, n, target.reg); });
    } else {
        CellSet cell;
        cell.set(target.cell);
        position =
            history_.FindLast([&](MachineState& s, std::uint64_t n) { return LastCellWrite(s, n, cell); });
    }
    if (!position) return std::nullopt;
    // A distance that StepBack takes as it is: from position 50 with the write at 44 it is 6,
    // which puts the machine in front of the writing instruction.
    return history_.Position() - *position;
}

bool Emulator::BackToWrite(const WriteTarget& target) {
    const auto distance = LastWriteDistance(target);
    return distance && StepBack(*distance);
}

void Emulator::SetBreakpoint(std::uint8_t cell, bool on) {
    breakpoints_.set(cell, on);
    NotifyChanged(EmulatorChange::kBreakpoints);
}

void Emulator::ToggleBreakpoint(std::uint8_t cell) {
    breakpoints_.flip(cell);
    NotifyChanged(EmulatorChange::kBreakpoints);
}

void Emulator::ClearBreakpoints() {
    breakpoints_.reset();
    NotifyChanged(EmulatorChange::kBreakpoints);
}

Emulator::ListenerId Emulator::Subscribe(ChangeListener listener) {
    listeners_.push_back({nextListener_, std::move(listener)});
    return nextListener_++;
}

void Emulator::Unsubscribe(ListenerId id) {
    // Only emptied here, because CallListeners may be walking the list; the entry is erased at
    // once when no call is under way, and otherwise when the outermost one ends.
    for (Listener& listener : listeners_)
        if (listener.id == id) listener.call = nullptr;
    if (calling_ == 0) std::erase_if(listeners_, [](const Listener& l) { return !l.call; });
}

void Emulator::NotifyChanged(EmulatorChange kind) {
    if (grouped_ > 0) {
        // The first kind in a group stands for the whole group, and changeCount_ grows by one for
        // it.
        if (!groupChange_) groupChange_ = kind;
        return;
    }
    ++changeCount_;
    CallListeners(kind);
}

// A listener may subscribe or unsubscribe while it is called: each is called
// through a copy, and the unsubscribed ones are dropped once all are called.
void Emulator::CallListeners(EmulatorChange kind) {
    // Counts nested notifications, and its destructor cleans up even when a listener throws.
    struct Calling {
        Emulator& emulator;
        explicit Calling(Emulator& e) : emulator(e) { ++emulator.calling_; }
        ~Calling() {
            if (--emulator.calling_ == 0)
                std::erase_if(emulator.listeners_, [](const Listener& l) { return !l.call; });
        }
    } calling(*this);
    // Goes by index and reads the size each time, since a subscription during a call may move the
    // vector's storage. A listener added that way is called in the same round.
    for (std::size_t i = 0; i < listeners_.size(); ++i) {
        if (!listeners_[i].call) continue;
        const ChangeListener call = listeners_[i].call;
        call(kind);
    }
}

// Groups may be nested: the notification is sent once, when the outermost ends, and not at all if
// nothing changed.
void Emulator::AsOneCommand(const std::function<void()>& calls) {
    if (grouped_++ == 0) groupChange_.reset();
    try {
        calls();
    } catch (...) {
        // The count must come down on an exception too, or later changes would be held back for
        // good. Leaving the outermost group this way drops its pending notification.
        if (--grouped_ == 0) groupChange_.reset();
        throw;
    }
    if (--grouped_ == 0 && groupChange_) {
        const EmulatorChange kind = *groupChange_;
        groupChange_.reset();
        NotifyChanged(kind);
    }
}

void Emulator::SetWatchpoint(std::uint8_t cell, bool on) {
    watchpoints_.set(cell, on);
    // Watchpoints share the kind of the breakpoints, so a listener cannot tell the two apart by
    // it.
    NotifyChanged(EmulatorChange::kBreakpoints);
}

void Emulator::ToggleWatchpoint(std::uint8_t cell) {
    watchpoints_.flip(cell);
    NotifyChanged(EmulatorChange::kBreakpoints);
}

void Emulator::ClearWatchpoints() {
    watchpoints_.reset();
    NotifyChanged(EmulatorChange::kBreakpoints);
}

std::string Emulator::ExplainNext() const {
    return ExplainInstruction(state_);
}

// Empty text is skipped, a word that the conversion rejects by value is refused with its message,
// and one that makes it throw is reported as failed.
SearchOutcome Emulator::Search(const SearchWord& word, std::uint8_t start) const {
    if (word.valueText.empty()) return SearchSkipped{};
    try {
        const auto value = ConvertSearchWord(word.valueText, word.base);
        if (const auto* error = std::get_if<SearchError>(&value)) return SearchRefused{error->message};
        std::vector<std::uint8_t> cells = FindWord(state_.Memory, std::get<std::uint16_t>(value), start);
        // The text must be made before the cells are moved into the result.
        std::string text = SearchResultText(cells);
        return SearchFound{std::move(cells), std::move(text)};
    } catch (const ConversionError& error) {
        return SearchFailed{error.what()};
    }
}

}  // namespace vorn
