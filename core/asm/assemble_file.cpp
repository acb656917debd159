/*
 * Runs the assembler on files: AssembleSourceFile reads and assembles a source, and AssembleFile
 * adds the writing of the test file, the debug information and the listing. A filled program is
 * the sign that there is something to write: errors in the source, a failed read and a program
 * without words leave it empty. The debug information and the listing are made only once the test
 * file has been written.
 */
#include "core/asm/assemble_file.h"

#include <algorithm>
#include <filesystem>

#include "core/asm/debug_info.h"
#include "core/asm/file_output.h"
#include "core/asm/source_file.h"
#include "core/asm/source_messages.h"
#include "core/asm/source_text.h"
#include "core/asm/test_file_writer.h"

namespace vorn {
namespace {

// The debug information beside the test file, unless that name is the
// source's own.
void WriteDebugInfo(const std::string& sourceName, const std::string& outputName,
                    const AssembledProgram& program, std::string& failure) {
    const std::string name = WithExtension(outputName, kDebugInfoExtension);
    // Through char8_t the path is read as UTF-8, not in the system's narrow encoding.
    const auto path = [](const std::string& n) {
        return std::filesystem::path(std::u8string(n.begin(), n.end()));
    };
    // The text comparison catches an equal name and SameFile another spelling of it; writing on
    // would replace the source with its own debug information.
    if (name == sourceName || SameFile(name, sourceName)) {
        failure = "файл отладочных сведений совпадает с исходным текстом";
        return;
    }
    const auto sourceFile = path(sourceName).filename().u8string();
    WriteFileWhole(name,
                   DebugInfoText(DebugInfoOf(program, std::string(sourceFile.begin(), sourceFile.end()))),
                   failure);
}

}  // namespace

SourceAssembly AssembleSourceFile(const std::string& sourceName, const SourceErrorSink& onError) {
    SourceAssembly outcome;
    auto source = ReadWholeFile(sourceName, outcome.failure);
    if (!source) return outcome;
    outcome.source = std::move(*source);
    AssemblyResult result = Assemble(outcome.source, onError);
    outcome.errorCount = result.errorCount;
    outcome.warnings = std::move(result.warnings);
    if (!result.program) return outcome;
    const auto& cells = result.program->cells;
    // A source of labels and .EQU lines alone can assemble without errors and yet fill no cell.
    if (std::none_of(cells.begin(), cells.end(), [](const auto& cell) { return cell.has_value(); })) {
        outcome.failure =
            "в исходном тексте «" + sourceName + "» нет ни одного слова: записывать и загружать нечего";
        if (HasLoneCr(SourceBody(outcome.source))) outcome.failure += kLoneCrNote;
        return outcome;
    }
    outcome.program = std::move(result.program);
    return outcome;
}

bool IsSourceName(const std::string& fileName) {
    // The comparison is exact, so "A.VASM" is no source name.
    return fileName.ends_with(".vasm");
}

FileAssembly AssembleFile(const std::string& sourceName, const std::string& outputName,
                          const SourceErrorSink& onError, bool withListing) {
    FileAssembly outcome;
    const SourceAssembly assembly = AssembleSourceFile(sourceName, onError);
    outcome.errorCount = assembly.errorCount;
    outcome.warnings = assembly.warnings;
    outcome.failure = assembly.failure;
    if (!assembly.program) return outcome;
    outcome.written = WriteFileWhole(outputName, TestFileText(*assembly.program), outcome.failure);
    // A failure here goes to debugInfoFailure, and written stays true.
    if (outcome.written) WriteDebugInfo(sourceName, outputName, *assembly.program, outcome.debugInfoFailure);
    if (outcome.written && withListing) outcome.listing = ListingText(*assembly.program, assembly.source);
    return outcome;
}

}  // namespace vorn
