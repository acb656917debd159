#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/asm/assembler.h"
#include "core/emulator/emulator.h"

namespace vorn {

// How an assemble-and-load ended.
struct AssembleAndLoadOutcome {
    std::string testFile;             // the test file written beside the source
    bool loaded = false;              // it was written and handed to the loader
    std::vector<SourceError> errors;  // the first errors of the source, at most kListedSourceErrors
    std::size_t errorCount = 0;       // all errors of the source
    std::string failure;              // a file that could not be read or written
};

inline constexpr std::size_t kListedSourceErrors = 30;

// Assembles the source file sourceName into the test file beside it (its name
// with .dat) and loads that into the emulator as Load does, through hooks.
// When the source has errors or a file cannot be read or written, nothing is
// written and nothing loaded.
AssembleAndLoadOutcome AssembleAndLoad(Emulator& emulator, const std::string& sourceName,
                                       const LoaderHooks& hooks);

// The message that lists the errors of a source that did not assemble (or
// the failure), its lines joined by the message line break.
std::string AssembleErrorText(const std::string& sourceName, const AssembleAndLoadOutcome& outcome);

}  // namespace vorn
