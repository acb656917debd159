/*
 * Turns a submission, given as assembly text, an assembled program or a file name, into a
 * TaskProgram that the cases can run. Source is assembled in memory and its errors are gathered
 * into the failure text; any other file is loaded as an image, and labels are then looked for in
 * the files beside it. What prevents a program from running is reported through failure, while
 * labels that cannot be found are simply left empty.
 */
#include "core/task/task_program.h"

#include <filesystem>

#include "core/asm/assembler.h"
#include "core/asm/debug_info.h"
#include "core/asm/source_file.h"
#include "core/asm/source_messages.h"

namespace vorn {
namespace {

bool EndsWithSource(const std::string& fileName) {
    if (fileName.size() < 5) return false;
    std::string tail = fileName.substr(fileName.size() - 5);
    for (char& c : tail) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return tail == ".vasm";
}

bool Exists(const std::string& fileName) {
    std::error_code error;
    return std::filesystem::is_regular_file(
        std::filesystem::path(std::u8string(fileName.begin(), fileName.end())), error);
}

// The labels of the files beside a test file, when they describe its words.
std::vector<ProgramLabel> LabelsBeside(const std::string& fileName, const LoadedImage& image) {
    // Scratch only: labels are optional, so the reason a neighbouring file could not be used is
    // dropped.
    std::string failure;
    const std::string debugName = WithExtension(fileName, kDebugInfoExtension);
    if (Exists(debugName)) {
        if (const auto text = ReadWholeFile(debugName, failure)) {
            const auto info = ReadDebugInfo(*text, failure);
            // Debug information that does not fit the image's cells is passed over and the search
            // goes on to the source; labels of other words would send checks to wrong cells.
            if (info && DebugInfoMatches(*info, image.cells)) return info->labels;
        }
    }
    const std::string sourceName = WithExtension(fileName, ".vasm");
    if (!Exists(sourceName)) return {};
    const auto source = ReadWholeFile(sourceName, failure);
    if (!source) return {};
    const AssemblyResult result = Assemble(*source, [](const SourceError&) {});
    if (!result.program) return {};
    const TaskProgram assembled = ProgramFromAssembly(*result.program);
    return assembled.image.cells == image.cells ? assembled.labels : std::vector<ProgramLabel>{};
}

}  // namespace

TaskProgram ProgramFromAssembly(const AssembledProgram& program) {
    TaskProgram result;
    for (std::size_t cell = 0; cell < kMemoryCells; ++cell)
        if (program.cells[cell]) result.image.cells[cell] = program.cells[cell]->word;
    if (program.start && *program.start != 0) result.image.start = program.start;
    result.labels = program.labels;
    return result;
}

TaskProgram ProgramFromSource(std::string_view source, const std::string& name) {
    std::string listed;
    std::size_t count = 0;
    const AssemblyResult result = Assemble(source, [&](const SourceError& error) {
        // Errors past the limit are still counted: 13 errors list 10 and then a line for the other
        // 3.
        if (++count > kTaskListedErrors) return;
        AppendSourceNoteLine(listed, name, error);
        listed += '\n';
    });
    if (result.program) return ProgramFromAssembly(*result.program);
    TaskProgram failed;
    if (count > kTaskListedErrors) listed += MoreSourceErrorsLine(count - kTaskListedErrors) + '\n';
    failed.failure = "программа не ассемблируется: " + listed;
    // Each listed line ends in a newline; the last one is dropped so that the message does not end
    // in it.
    failed.failure.pop_back();
    return failed;
}

TaskProgram ProgramFromFile(const std::string& fileName) {
    TaskProgram program;
    if (EndsWithSource(fileName)) {
        const auto source = ReadWholeFile(fileName, program.failure);
        return source ? ProgramFromSource(*source, fileName) : program;
    }
    std::string failure;
    auto image = LoadImage(fileName, failure);
    if (!image) {
        program.failure = "тестовый файл не загружается: " + failure;
        return program;
    }
    program.image = std::move(*image);
    program.labels = LabelsBeside(fileName, program.image);
    return program;
}

}  // namespace vorn
