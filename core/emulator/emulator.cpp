#include "core/emulator/emulator.h"

#include <utility>

namespace vorn {

void Emulator::Load(const std::string& fileName, const LoaderHooks& hooks) {
    LoadTestFile(state_, fileName, hooks);
}

RunOutcome Emulator::Run(std::uint64_t maxSteps) {
    return ContinueRun(maxSteps);
}

RunOutcome Emulator::ContinueRun(std::uint64_t maxSteps) {
    return RunProgramFor(state_, maxSteps);
}

void Emulator::Step() {
    StepProgram(state_);
}

void Emulator::Step(std::uint64_t count) {
    for (std::uint64_t left = count; left > 0;) left -= RunProgramFor(state_, left).steps;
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
