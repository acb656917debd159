#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/asm/assembled_program.h"
#include "core/asm/test_file_source.h"

namespace vorn {

// A submission as the cases run it: the words it loads, its labels when they
// are known, or why it cannot run at all.
struct TaskProgram {
    LoadedImage image;
    std::vector<ProgramLabel> labels;
    std::string failure;  // not empty: every case fails with this message
    bool Runs() const { return failure.empty(); }
};

// The errors of a source that did not assemble, as vorn-asm prints them
// (NAME:LINE:COLUMN: message), at most this many and then a count of the rest.
inline constexpr std::size_t kTaskListedErrors = 10;

// An assembly source, assembled in memory; nothing is written.
TaskProgram ProgramFromSource(std::string_view source, const std::string& name);

// The program of an assembled source, as its test file loads it.
TaskProgram ProgramFromAssembly(const AssembledProgram& program);

// A submission file: a name ending in .vasm is assembled in memory; any other
// is loaded as a test file, with its labels from the debug information beside
// it (.vdbg) or else from its source beside it (.vasm), when they describe
// exactly its words.
TaskProgram ProgramFromFile(const std::string& fileName);

}  // namespace vorn
