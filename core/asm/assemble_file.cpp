#include "core/asm/assemble_file.h"

#include "core/asm/source_file.h"
#include "core/asm/test_file_writer.h"

namespace vorn {

FileAssembly AssembleFile(const std::string& sourceName, const std::string& outputName,
                          const SourceErrorSink& onError, bool withListing) {
    FileAssembly outcome;
    const auto source = ReadWholeFile(sourceName, outcome.failure);
    if (!source) return outcome;
    const AssemblyResult result = Assemble(*source, onError);
    outcome.errorCount = result.errorCount;
    outcome.warnings = result.warnings;
    if (!result.program) return outcome;
    outcome.written = WriteFileBeside(outputName, TestFileText(*result.program), outcome.failure);
    if (outcome.written && withListing) outcome.listing = ListingText(*result.program, *source);
    return outcome;
}

}  // namespace vorn
