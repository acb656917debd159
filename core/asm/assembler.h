#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/asm/assembled_program.h"

namespace vorn {

// An error of a source, where it stands: 1-based line and column (in
// characters), and its Russian message.
struct SourceError {
    std::size_t line = 0;
    std::size_t column = 0;
    std::string message;
};
using SourceErrorSink = std::function<void(const SourceError&)>;

struct AssemblyResult {
    std::optional<AssembledProgram> program;  // only when there was no error
    std::size_t errorCount = 0;
    // What may not do what was meant, in the order of the lines; never
    // stops the program (only a program that assembled has them).
    std::vector<SourceError> warnings;
};

// Assembles a source in the Vorn assembly language in two passes. Every error
// of the source goes to onError as it is found, in the order of the lines,
// at most one syntax error a line; any bytes end in a program or errors.
AssemblyResult Assemble(std::string_view source, const SourceErrorSink& onError);

}  // namespace vorn
