#pragma once

#include <string>

#include "core/loader/file_input.h"
#include "core/loader/test_file_loader.h"
#include "core/machine/machine_state.h"

namespace vorn {

// Shows text through the hook, when the owner supplied one; an empty text
// shows nothing.
void ShowError(const LoaderHooks& hooks, const std::string& text);

// The shortcuts the reading takes for the lines most test files are made of.
// Each gives exactly what the general handling gives; tests and the loader
// fuzz target switch them off to compare the two on the same bytes.
struct ReadShortcuts {
    bool bareWordLine = true;  // a line of only a word: stored without processing it
    bool asciiLine = true;     // ASCII text: upper-cased without decoding
    bool noCopyLine = true;    // a line whole within one read block: handed on without a copy
};

// Reads the lines of an opened test file into state. The first error is shown
// through hooks and ends the reading: what earlier lines stored stays. True
// when the whole file was read. Leaves the program commands and the memory
// window to the caller; passes on TestFileReadError.
bool ReadTestFile(MachineState& state, BlockSource& source, const LoaderHooks& hooks,
                  ReadShortcuts shortcuts = {});

}  // namespace vorn
