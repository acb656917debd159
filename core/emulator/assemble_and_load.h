#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "core/asm/assembler.h"
#include "core/emulator/emulator.h"

namespace vorn {

// How an assemble-and-load ended.
struct AssembleAndLoadOutcome {
    std::string testFile;             // the test file beside the source
    bool loaded = false;              // the program was handed to the loader
    bool written = false;             // the test file was written (and loaded from there)
    std::vector<SourceError> errors;  // the first errors of the source, at most kListedSourceErrors
    std::size_t errorCount = 0;       // all errors of the source
    std::string failure;              // a file that could not be read or written, and what came of it
};

// Asked before a test file that the assembler did not write is replaced;
// true allows it.
using ReplaceQuestion = std::function<bool(const std::string& testFile)>;

// Assembles the source file sourceName into the test file beside it (its name
// with .dat) and loads that into the emulator as Load does, through hooks.
// A test file that the assembler did not write (one without its mark) is
// replaced only when mayReplace says yes. When it is kept, or cannot be
// written, the program is loaded all the same, from memory, and failure says
// why the test file was not written. When the source has errors or cannot be
// read, nothing is written and nothing loaded.
AssembleAndLoadOutcome AssembleAndLoad(Emulator& emulator, const std::string& sourceName,
                                       const LoaderHooks& hooks, const ReplaceQuestion& mayReplace = {});

// The message that lists the errors of a source that did not assemble (or
// the failure), its lines joined by the message line break.
std::string AssembleErrorText(const std::string& sourceName, const AssembleAndLoadOutcome& outcome);

}  // namespace vorn
