#include "core/asm/assemble_file.h"

#include <filesystem>

#include "core/asm/debug_info.h"
#include "core/asm/source_file.h"
#include "core/asm/test_file_writer.h"

namespace vorn {
namespace {

// The debug information beside the test file, unless that name is the
// source's own.
void WriteDebugInfo(const std::string& sourceName, const std::string& outputName,
                    const AssembledProgram& program, std::string& failure) {
    const std::string name = WithExtension(outputName, kDebugInfoExtension);
    std::error_code error;
    const auto path = [](const std::string& n) {
        return std::filesystem::path(std::u8string(n.begin(), n.end()));
    };
    if (name == sourceName || std::filesystem::equivalent(path(name), path(sourceName), error)) {
        failure = "файл отладочных сведений совпадает с исходным текстом";
        return;
    }
    const auto sourceFile = path(sourceName).filename().u8string();
    WriteFileBeside(name,
                    DebugInfoText(DebugInfoOf(program, std::string(sourceFile.begin(), sourceFile.end()))),
                    failure);
}

}  // namespace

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
    if (outcome.written) WriteDebugInfo(sourceName, outputName, *result.program, outcome.debugInfoFailure);
    if (outcome.written && withListing) outcome.listing = ListingText(*result.program, *source);
    return outcome;
}

}  // namespace vorn
