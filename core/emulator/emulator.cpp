#include "core/emulator/emulator.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "core/text/explanation_text.h"

namespace vorn {

namespace {

const CellSet kNoStops;

}  // namespace

std::int32_t RegisterValue(const RegisterValues& r, RegisterName name) {
    switch (name) {
        case RegisterName::kRA:
            return r.RA;
        case RegisterName::kPC:
            return r.PC;
        case RegisterName::kSAK:
            return r.SAK;
        case RegisterName::kRS:
            return r.RS;
        case RegisterName::kRK:
            return r.RK;
        case RegisterName::kR1:
            return r.R1;
        case RegisterName::kR2:
            return r.R2;
        default:
            return r.RP;
    }
}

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
    for (std::size_t group = kMemoryCells / 64; group-- > 0;) {
        std::uint64_t mask = 0;
        for (std::size_t i = 0; i < 64; i += 4) {
            const Word* a = &before.Memory[group * 64 + i];
            const Word* b = &after.Memory[group * 64 + i];
            if (std::memcmp(a, b, 4 * sizeof(Word)) == 0) continue;
            for (std::size_t k = 0; k < 4; ++k) mask |= std::uint64_t{a[k] != b[k]} << (i + k);
        }
        changes.cells <<= 64;
        changes.cells |= std::bitset<kMemoryCells>(mask);
    }
    changes.registers = ChangedRegisters(RegistersOf(before), RegistersOf(after));
    return changes;
}

void Emulator::BeginCommand() {
    before_ = state_;
    sliced_ = false;
    run_ = {};
}

void Emulator::EndCall() {
    changes_ = ChangesBetween(before_, state_);
    sliceChanges_ = sliced_ ? ChangesBetween(sliceBefore_, state_) : changes_;
}

// A load writes the machine from outside the instruction cycle: the history
// starts again at the state it leaves. The memory window is refreshed from
// inside the loader, so the changes are known before that.
void Emulator::Load(const std::string& fileName, const LoaderHooks& hooks) {
    BeginCommand();
    history_.Clear();
    LoaderHooks ours = hooks;
    ours.RefreshMemoryView = [this, &hooks] {
        EndCall();
        if (hooks.RefreshMemoryView) hooks.RefreshMemoryView();
    };
    try {
        LoadTestFile(state_, fileName, ours);
    } catch (...) {
        EndCall();
        throw;
    }
    EndCall();
}

RunOutcome Emulator::Execute(std::uint64_t maxSteps, const CellSet* stops, bool checkFirst) {
    return history_.Advance(state_, maxSteps, [&](MachineState& s, std::uint64_t bound, bool first) {
        const bool check = checkFirst || !first;
        if (observer_ != nullptr)
            return RunProgramObserved(s, bound, stops ? *stops : kNoStops, check, *observer_);
        if (stops != nullptr) return RunProgramUntil(s, bound, *stops, check);
        return RunProgramFor(s, bound);
    });
}

RunReport Emulator::Continue(std::uint64_t maxSteps, bool checkFirst) {
    const CellSet* stops = nullptr;
    if (run_.hasTarget || breakpoints_.any()) {
        stops_ = breakpoints_;
        if (run_.hasTarget) stops_.set(run_.target);
        stops = &stops_;
    }
    const RunOutcome outcome = Execute(maxSteps, stops, checkFirst);
    EndCall();
    RunStop stop = RunStop::kStepBound;
    if (outcome.halted)
        stop = RunStop::kHalt;
    else if (outcome.stopped)
        stop = run_.hasTarget && state_.SAK == run_.target ? RunStop::kTargetCell : RunStop::kBreakpoint;
    return {stop, outcome.steps};
}

RunReport Emulator::Run(std::uint64_t maxSteps) {
    BeginCommand();
    run_.active = true;
    return Continue(maxSteps, false);
}

RunReport Emulator::RunUntil(std::uint8_t cell, std::uint64_t maxSteps) {
    BeginCommand();
    run_ = {true, true, cell};
    return Continue(maxSteps, false);
}

RunReport Emulator::ContinueRun(std::uint64_t maxSteps) {
    if (run_.active) {
        sliceBefore_ = state_;
        sliced_ = true;
    } else {
        BeginCommand();
        run_.active = true;
    }
    return Continue(maxSteps, true);
}

void Emulator::Step() {
    Step(1);
}

// Halts count as instructions and do not stop: the run goes on after each.
void Emulator::Step(std::uint64_t count) {
    BeginCommand();
    for (std::uint64_t left = count; left > 0;) left -= Execute(left, nullptr, false).steps;
    EndCall();
}

bool Emulator::StepBack() {
    return StepBack(1);
}

bool Emulator::StepBack(std::uint64_t count) {
    if (count > history_.Depth()) return false;
    BeginCommand();
    history_.Rewind(state_, count);
    EndCall();
    return true;
}

std::uint64_t Emulator::HistoryDepth() const {
    return history_.Depth();
}

// Runs a copy of the machine again from the state count instructions ago.
std::vector<ExecutedInstruction> Emulator::RecentInstructions(std::size_t count) const {
    const std::uint64_t n = std::min<std::uint64_t>(count, history_.Depth());
    if (n == 0) return {};
    MachineState s;
    history_.StateBefore(n, s);
    std::vector<ExecutedInstruction> recent(static_cast<std::size_t>(n));
    for (auto newest = recent.rbegin(); newest != recent.rend(); ++newest) {
        *newest = {s.SAK, Pattern(s.Memory[s.SAK])};
        ExecuteStep(s);
    }
    return recent;
}

void Emulator::SetBreakpoint(std::uint8_t cell, bool on) {
    breakpoints_.set(cell, on);
}

void Emulator::ToggleBreakpoint(std::uint8_t cell) {
    breakpoints_.flip(cell);
}

void Emulator::ClearBreakpoints() {
    breakpoints_.reset();
}

std::string Emulator::ExplainNext() const {
    return ExplainInstruction(state_);
}

SearchOutcome Emulator::Search(const SearchWord& word, std::uint8_t start) const {
    if (word.valueText.empty()) return SearchSkipped{};
    try {
        const auto value = ConvertSearchWord(word.valueText, word.base);
        if (const auto* error = std::get_if<SearchError>(&value)) return SearchRefused{error->message};
        std::vector<std::uint8_t> cells = FindWord(state_.Memory, std::get<std::uint16_t>(value), start);
        std::string text = SearchResultText(cells);
        return SearchFound{std::move(cells), std::move(text)};
    } catch (const ConversionError& error) {
        return SearchFailed{error.what()};
    }
}

}  // namespace vorn
