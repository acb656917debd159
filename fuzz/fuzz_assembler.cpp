// The assembler on arbitrary source bytes. Whatever the bytes, assembling
// ends in a program or in errors, never both: every error is counted, in
// the order of the lines, at a line of the source and a column of 1 or more,
// with a UTF-8 message. A program's test file must load whole, write exactly
// the program's cells and start address and nothing else, every operand
// named by address must make the machine, with that test file loaded, reach
// the cell it names, and the source made from that image must assemble back
// to the same image.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/asm/assembler.h"
#include "core/asm/test_file_source.h"
#include "core/asm/test_file_writer.h"
#include "core/loader/test_file_reader.h"
#include "core/loader/utf8.h"
#include "fuzz/fuzz_check.h"
#include "tests/support/loader_doubles.h"
#include "tests/support/machine_states.h"
#include "tests/support/operand_reach.h"

namespace vorn::fuzz {
namespace {

using test_support::ChunkedSource;
using test_support::HookLog;
using test_support::SeededState;

std::size_t LineCount(std::string_view source) {
    std::size_t lines = 0;
    for (const char c : source) lines += c == '\n';
    return lines + (!source.empty() && source.back() != '\n');
}

void CheckErrors(std::string_view source, const AssemblyResult& result,
                 const std::vector<SourceError>& errors) {
    Require(result.errorCount == errors.size(), "errors reported and counted differ");
    Require(result.program.has_value() == errors.empty(), "a program with errors, or errors without one");
    const std::size_t lines = LineCount(source);
    std::size_t lastLine = 0;
    for (const SourceError& error : errors) {
        Require(error.line >= 1 && error.line <= lines, "an error outside the source's lines");
        Require(error.line >= lastLine, "errors out of the order of the lines");
        Require(error.column >= 1, "an error before the first column");
        std::u32string characters;
        Require(!error.message.empty() && DecodeUtf8(error.message, characters),
                "a message that is not UTF-8 text");
        lastLine = error.line;
    }
}

// The test file loads whole onto a used machine and changes exactly the
// program's cells and its start address.
void CheckTestFile(const AssembledProgram& program) {
    const std::string text = TestFileText(program);
    MachineState state = SeededState();
    const MachineState before = state;
    ChunkedSource file(text, 1 << 12);
    HookLog log;
    Require(ReadTestFile(state, file, log.Hooks()) && log.events.empty(), "the test file does not load");
    MachineState expected = before;
    for (std::size_t cell = 0; cell < kMemoryCells; ++cell)
        if (program.cells[cell]) expected.Memory[cell] = static_cast<Word>(program.cells[cell]->word);
    if (program.start && *program.start != 0) expected.SAK = *program.start;
    Require(state == expected, "the test file loads other than the program");
}

// The program's image, back to source and assembled again, is the same.
void CheckSourceFromImage(const AssembledProgram& program) {
    LoadedImage image;
    for (std::size_t cell = 0; cell < kMemoryCells; ++cell)
        if (program.cells[cell]) image.cells[cell] = program.cells[cell]->word;
    if (program.start && *program.start != 0) image.start = program.start;
    const AssemblyResult again = Assemble(SourceFromImage(image), [](const SourceError&) {});
    Require(again.program.has_value(), "the source made from a program does not assemble");
    for (std::size_t cell = 0; cell < kMemoryCells; ++cell) {
        const auto& a = program.cells[cell];
        const auto& b = again.program->cells[cell];
        Require(a.has_value() == b.has_value() && (!a || a->word == b->word),
                "the source made from it differs");
    }
    Require(again.program->start.value_or(0) == program.start.value_or(0), "the start made from it differs");
}

}  // namespace
}  // namespace vorn::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vorn;
    const std::string_view source(reinterpret_cast<const char*>(data), size);
    std::vector<SourceError> errors;
    const AssemblyResult result = Assemble(source, [&errors](const SourceError& e) { errors.push_back(e); });
    fuzz::CheckErrors(source, result, errors);
    if (result.program) {
        fuzz::CheckTestFile(*result.program);
        vorn::fuzz::Require(!vorn::test_support::OperandMissed(*result.program),
                            "an operand that the machine does not reach as the source names it");
        fuzz::CheckSourceFromImage(*result.program);
        ListingText(*result.program, source);
    }
    return 0;
}
