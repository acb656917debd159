#include "core/emulator/emulator.h"

#include <utility>

namespace vorn {

void Emulator::Load(const std::string& fileName, const LoaderHooks& hooks) {
    LoadTestFile(state_, fileName, hooks);
}

// Stand-ins until the debugger lands: runs that know no breakpoints or
// target cell, no history and no changes.
namespace {
RunReport Report(RunOutcome outcome) {
    return {outcome.halted ? RunStop::kHalt : RunStop::kStepBound, outcome.steps};
}
}  // namespace

RunReport Emulator::Run(std::uint64_t maxSteps) {
    return ContinueRun(maxSteps);
}

RunReport Emulator::RunUntil(std::uint8_t, std::uint64_t maxSteps) {
    return ContinueRun(maxSteps);
}

RunReport Emulator::ContinueRun(std::uint64_t maxSteps) {
    return Report(RunProgramFor(state_, maxSteps));
}

void Emulator::Step() {
    StepProgram(state_);
}

void Emulator::Step(std::uint64_t count) {
    for (std::uint64_t left = count; left > 0;) left -= RunProgramFor(state_, left).steps;
}

bool Emulator::StepBack() {
    return false;
}

std::uint64_t Emulator::HistoryDepth() const {
    return 0;
}

std::vector<ExecutedInstruction> Emulator::RecentInstructions(std::size_t) const {
    return {};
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
    return {};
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
