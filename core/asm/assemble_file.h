#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/asm/assembler.h"

namespace vorn {

// A source file read and assembled, nothing written.
struct SourceAssembly {
    std::optional<AssembledProgram> program;  // only without errors and with a word at least
    std::size_t errorCount = 0;               // errors of the source, each sent to onError
    std::string failure;                      // why the file could not be read, or holds no word
    std::string source;                       // the text read
    std::vector<SourceError> warnings;        // of a source without errors
};

// Reads the source file sourceName and assembles it. A source without a
// single word is refused (its test file would be empty).
SourceAssembly AssembleSourceFile(const std::string& sourceName, const SourceErrorSink& onError);

// Whether fileName names an assembler source: it ends in ".vasm".
bool IsSourceName(const std::string& fileName);

struct FileAssembly {
    bool written = false;               // the test file was written
    std::size_t errorCount = 0;         // errors of the source, each sent to onError
    std::string failure;                // why a file could not be read or written
    std::string listing;                // when asked for and written
    std::vector<SourceError> warnings;  // of a source without errors
    std::string debugInfoFailure;       // why the debug information could not be written beside
};

// Assembles the source file sourceName into the test file outputName, and
// its debug information (DebugInfoText) beside it under the same name with
// kDebugInfoExtension, written the same way; a failure there leaves the test
// file written and is said in debugInfoFailure. On
// errors of the source or a failure to read or write, nothing is written and
// an existing outputName stays exactly as it was.
FileAssembly AssembleFile(const std::string& sourceName, const std::string& outputName,
                          const SourceErrorSink& onError, bool withListing = false);

}  // namespace vorn
