// The assembler and the disassembler: a program of 256 words assembled into
// its test file, the instruction texts of 256 words, a memory image back to
// source; and a source of 10 MB where every line is an error, reported as
// vorn-asm reports it, in-process and as the whole program.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "core/asm/assembler.h"
#include "core/asm/test_file_source.h"
#include "core/asm/test_file_writer.h"
#include "core/text/instruction_text.h"
#include "tests/support/process.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace vorn;

// 256 words: a loop over a table through bases and labels, then data up to
// the last cell.
std::string FullProgram() {
    std::string source = ".BASE 1, TABLE\n.BASE 2, 0\n.BASE 3, VARS\n.START MAIN\n.ORG 8\n";
    source += "MAIN:   LD R1, SUM\nLOOP:   ADD R1, TABLE(2)\n        LD R2, 2\n        ADD R2, ONE\n";
    source +=
        "        ST R2, 2\n        SUB R2, COUNT\n        JZ DONE\n        JMP LOOP\nDONE:   ST R1, SUM\n";
    source += "        HLT\nVARS:\nSUM:    .WORD 0\nCOUNT:  .WORD 200\nONE:    .WORD 1\nTABLE:\n";
    for (int cell = 8 + 13; cell < kMemoryCells; ++cell)
        source += "        .WORD " + std::to_string(cell * 37) + "\n";
    return "; 256 слов\n" + std::string(".WORD 0\n") + ".ORG 4\n.WORD 1, 2, 3, 4\n" + source;
}

void BM_Assemble256Words(benchmark::State& state) {
    const std::string source = FullProgram();
    for (auto _ : state) {
        const AssemblyResult result = Assemble(source, [](const SourceError&) {});
        if (!result.program) {
            state.SkipWithError("the program has errors");
            break;
        }
        benchmark::DoNotOptimize(TestFileText(*result.program));
    }
}
BENCHMARK(BM_Assemble256Words)->Unit(benchmark::kMicrosecond);

void BM_InstructionTexts256Words(benchmark::State& state) {
    std::uint16_t word = 0;
    for (auto _ : state) {
        for (int i = 0; i < kMemoryCells; ++i) benchmark::DoNotOptimize(InstructionText(word += 257));
    }
}
BENCHMARK(BM_InstructionTexts256Words)->Unit(benchmark::kMicrosecond);

void BM_SourceFromImage256Words(benchmark::State& state) {
    LoadedImage image;
    const AssemblyResult program = Assemble(FullProgram(), [](const SourceError&) {});
    for (int cell = 0; cell < kMemoryCells; ++cell)
        if (program.program->cells[cell]) image.cells[cell] = program.program->cells[cell]->word;
    image.start = program.program->start;
    for (auto _ : state) benchmark::DoNotOptimize(SourceFromImage(image));
}
BENCHMARK(BM_SourceFromImage256Words)->Unit(benchmark::kMicrosecond);

// 10 MB of lines that are each one error of another kind.
std::string TenMegabytesOfErrors() {
    const std::string lines =
        "FOO R1, 5\n"
        "        LD R3, X\n"
        "        JMP NOWHERE\n"
        "        .WORD 70000\n"
        "        LD R1, [8, 0, 32]\n"
        "        ADD R1 R2\n"
        "X: X:   .ORG 300\n"
        "        ST R1, 200\n";
    std::string source;
    source.reserve(10 << 20);
    while (source.size() < (10U << 20)) source += lines;
    return source;
}

// The errors as vorn-asm prints them, through a buffer of 64 KiB as its
// error stream has.
void BM_ErrorsOf10MegabyteSource(benchmark::State& state) {
    const std::string source = TenMegabytesOfErrors();
    std::size_t errors = 0;
    std::size_t printedBytes = 0;
    for (auto _ : state) {
        std::string buffer;
        printedBytes = 0;
        const AssemblyResult result = Assemble(source, [&](const SourceError& e) {
            buffer += "big.vasm:" + std::to_string(e.line) + ":" + std::to_string(e.column) + ": " +
                      e.message + "\n";
            if (buffer.size() >= (64U << 10)) {
                printedBytes += buffer.size();
                benchmark::DoNotOptimize(buffer.data());
                buffer.clear();
            }
        });
        errors = result.errorCount;
        printedBytes += buffer.size();
    }
    state.counters["errors"] = static_cast<double>(errors);
    state.counters["printed_MB"] = static_cast<double>(printedBytes) / 1e6;
    state.SetBytesProcessed(static_cast<std::int64_t>(source.size() * state.iterations()));
}
BENCHMARK(BM_ErrorsOf10MegabyteSource)->Unit(benchmark::kMillisecond);

// vorn-asm itself on the file, its messages to /dev/null: exit status 1.
void BM_VornAsmProcessOn10MegabytesOfErrors(benchmark::State& state) {
    const test_support::TempFolder folder;
    const std::string file = folder.Write("big.vasm", TenMegabytesOfErrors()).string();
    for (auto _ : state) {
        if (test_support::RunProcess(VORN_ASM_PATH, {file}, "/dev/null", "/dev/null") != 1) {
            state.SkipWithError("vorn-asm did not report errors");
            break;
        }
    }
}
BENCHMARK(BM_VornAsmProcessOn10MegabytesOfErrors)->Unit(benchmark::kMillisecond);

}  // namespace
