#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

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

// The emulated computer and every command on it, for both faces: the window
// maps its controls to these calls and vorn-cli its arguments. Owns the one
// machine state of the program, all zero at first and never reset.
class Emulator {
public:
    const MachineState& State() const { return state_; }

    // Reads a test file into the machine; every outcome shows through the
    // hooks. Throws TestFileReadError when reading fails after the open.
    void Load(const std::string& fileName, const LoaderHooks& hooks);

    // A new run: executes up to and including the next halt, at most maxSteps
    // instructions.
    RunOutcome Run(std::uint64_t maxSteps);

    // Goes on with the run under way, for a run made of slices: at most
    // maxSteps more instructions.
    RunOutcome ContinueRun(std::uint64_t maxSteps);

    // Executes one instruction, whatever it is.
    void Step();

    // Executes count instructions; halts count as instructions and do not stop.
    void Step(std::uint64_t count);

    // Searches memory from cell start for the word typed in base.
    SearchOutcome Search(const SearchWord& word, std::uint8_t start) const;

private:
    MachineState state_;
};

}  // namespace vorn
