#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "core/emulator/emulator.h"
#include "core/machine/instruction_cycle.h"
#include "tests/support/instruction_words.h"

namespace vorn {
namespace {

using enum Operation;
using test_support::Instr;

// Sums an array through an index cell, again and again: loads, stores, add,
// subtract and jumps. One pass of the outer loop runs 6 instructions per
// element; the outer counter in cell 68 makes the whole run about 10^8 steps.
MachineState LoopProgram(std::int16_t outerPasses) {
    MachineState s;
    for (int i = 0; i < 32; ++i) s.Memory[100 + i] = static_cast<Word>(i);
    s.Memory[1] = 100;      // base cell: the array
    s.Memory[3] = 64;       // base cell: the data
    s.Memory[64 + 0] = 1;   // constant one
    s.Memory[64 + 1] = 32;  // elements per pass
    s.Memory[64 + 4] = outerPasses;
    const Word program[] = {
        Instr(kLoad, 1, 3, 0, 1),      // 10: R2 := 32, elements left
        Instr(kStore, 0, 0, 0, 2),     // 11: cell 2 := R1 (index := 0; R1 is 0 here)
        Instr(kLoad, 0, 1, 2, 0),      // 12: R1 := array[index]
        Instr(kAdd, 0, 3, 0, 2),       // 13: R1 += sum
        Instr(kStore, 0, 3, 0, 2),     // 14: sum := R1
        Instr(kLoad, 0, 0, 0, 2),      // 15: R1 := index
        Instr(kAdd, 0, 3, 0, 0),       // 16: R1 += 1
        Instr(kStore, 0, 0, 0, 2),     // 17: index := R1
        Instr(kSubtract, 1, 3, 0, 0),  // 18: R2 -= 1
        Instr(kJumpIfZ, 0, 0, 0, 21),  // 19: if Z goto 21
        Instr(kJump, 0, 0, 0, 12),     // 20: goto 12
        Instr(kLoad, 0, 3, 0, 4),      // 21: R1 := passes
        Instr(kSubtract, 0, 3, 0, 0),  // 22: R1 -= 1
        Instr(kStore, 0, 3, 0, 4),     // 23: passes := R1
        Instr(kJumpIfZ, 0, 0, 0, 27),  // 24: if Z goto 27
        Instr(kSubtract, 0, 3, 0, 4),  // 25: R1 := 0 (passes - passes)
        Instr(kJump, 0, 0, 0, 10),     // 26: goto 10
        Instr(kHalt, 0, 0, 0, 0),      // 27: halt
    };
    for (std::size_t i = 0; i < std::size(program); ++i) s.Memory[10 + i] = program[i];
    s.SAK = 10;
    return s;
}

// Every one of the sixteen operations in one loop body.
MachineState AllOperationsProgram(std::int16_t passes) {
    MachineState s;
    s.Memory[3] = 64;  // base cell: the data
    s.Memory[64 + 0] = 1;
    s.Memory[64 + 1] = 3;
    s.Memory[64 + 2] = 7;
    s.Memory[64 + 3] = 0;
    s.Memory[64 + 4] = passes;
    const Word program[] = {
        Instr(kLoad, 1, 3, 0, 2),        // 10: R2 := 7
        Instr(kMultiply, 1, 3, 0, 1),    // 11: R2 *= 3
        Instr(kDivide, 1, 3, 0, 1),      // 12: R2 /= 3
        Instr(kOr, 1, 3, 0, 0),          // 13: R2 |= 1
        Instr(kShiftLeft, 1, 0, 0, 3),   // 14: R2 <<= 3
        Instr(kShiftRight, 1, 0, 0, 2),  // 15: R2 >>= 2
        Instr(kCall, 0, 0, 0, 30),       // 16: call 30
        Instr(kJumpIfS, 0, 0, 0, 18),    // 17: if S goto 18
        Instr(kJumpIfC, 0, 0, 0, 19),    // 18: if C goto 19
        Instr(kLoad, 0, 3, 0, 4),        // 19: R1 := passes
        Instr(kSubtract, 0, 3, 0, 0),    // 20: R1 -= 1
        Instr(kStore, 0, 3, 0, 4),       // 21: passes := R1
        Instr(kJumpIfZ, 0, 0, 0, 24),    // 22: if Z goto 24
        Instr(kJump, 0, 0, 0, 10),       // 23: goto 10
        Instr(kHalt, 0, 0, 0, 0),        // 24: halt
    };
    for (std::size_t i = 0; i < std::size(program); ++i) s.Memory[10 + i] = program[i];
    s.Memory[30] = Instr(kAdd, 1, 3, 0, 3);     // 30: R2 += 0
    s.Memory[31] = Instr(kReturn, 0, 0, 0, 0);  // 31: return
    s.SAK = 10;
    return s;
}

void Run(benchmark::State& bench, MachineState (*make)(std::int16_t), std::int16_t passes) {
    std::uint64_t steps = 0;
    for (auto _ : bench) {
        bench.PauseTiming();
        MachineState s = make(passes);
        bench.ResumeTiming();
        steps += RunProgramFor(s, kUnbounded).steps;
        benchmark::DoNotOptimize(s);
    }
    bench.counters["instructions/s"] =
        benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
    bench.counters["instructions"] = static_cast<double>(steps) / static_cast<double>(bench.iterations());
}

// 32767 passes of the array loop: 32767 * (2 + 32 * 9 + 6) - 1, about 9.7 * 10^6 steps;
// the benchmark repeats it, so a measurement covers more than 10^8 instructions.
void BM_RunProgram_ArrayLoop(benchmark::State& bench) {
    Run(bench, LoopProgram, 32767);
}
void BM_RunProgram_AllOperations(benchmark::State& bench) {
    Run(bench, AllOperationsProgram, 32767);
}

void BM_ExecuteStep(benchmark::State& bench) {
    MachineState s = LoopProgram(32767);
    for (auto _ : bench) {
        if (ExecuteStep(s)) s = LoopProgram(32767);
        benchmark::DoNotOptimize(s.SAK);
    }
    bench.SetItemsProcessed(bench.iterations());
}

// The emulator: the same programs loaded from a test file, run with the
// history kept (checkpoints and all), and stepped back.
void LoadInto(Emulator& emulator, const MachineState& s) {
    std::string text;
    for (const Word w : s.Memory) {
        char line[16];
        std::snprintf(line, sizeof line, "%o\n", static_cast<unsigned>(Pattern(w)));
        text += line;
    }
    text += "RA " + std::to_string(s.SAK) + "\n";
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("vorn-bench-" + std::to_string(::getpid()) + ".dat");
    std::ofstream(file, std::ios::binary) << text;
    emulator.Load(file.string(), {[](const std::string&) {}, [](bool) {}, [] {}});
    std::filesystem::remove(file);
}

// With breakpoint set, every instruction is checked against the breakpoints.
// With watchpoint set, every write is checked against the watchpoints.
void EmulatorRun(benchmark::State& bench, MachineState (*make)(std::int16_t), std::int16_t passes,
                 bool breakpoint = false, bool watchpoint = false) {
    Emulator emulator;
    emulator.SetBreakpoint(200, breakpoint);  // where the programs never go
    emulator.SetWatchpoint(201, watchpoint);  // what the programs never write
    std::uint64_t steps = 0;
    for (auto _ : bench) {
        bench.PauseTiming();
        LoadInto(emulator, make(passes));
        bench.ResumeTiming();
        steps += emulator.Run(kUnbounded).steps;
        benchmark::DoNotOptimize(emulator.State());
    }
    bench.counters["instructions/s"] =
        benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
}

void BM_EmulatorRun_ArrayLoop(benchmark::State& bench) {
    EmulatorRun(bench, LoopProgram, 32767);
}
void BM_EmulatorRun_AllOperations(benchmark::State& bench) {
    EmulatorRun(bench, AllOperationsProgram, 32767);
}
void BM_EmulatorRun_ArrayLoopWithBreakpoint(benchmark::State& bench) {
    EmulatorRun(bench, LoopProgram, 32767, true);
}
void BM_EmulatorRun_ArrayLoopWithWatchpoint(benchmark::State& bench) {
    EmulatorRun(bench, LoopProgram, 32767, false, true);
}
void BM_EmulatorRun_AllOperationsWithWatchpoint(benchmark::State& bench) {
    EmulatorRun(bench, AllOperationsProgram, 32767, false, true);
}
void BM_EmulatorRun_ArrayLoopWithBreakpointAndWatchpoint(benchmark::State& bench) {
    EmulatorRun(bench, LoopProgram, 32767, true, true);
}

// One step back at a time through a history of more than a million
// instructions of the array loop.
void BM_EmulatorStepBack(benchmark::State& bench) {
    Emulator emulator;
    LoadInto(emulator, LoopProgram(32767));
    emulator.Step(1'100'000);
    for (auto _ : bench) {
        if (!emulator.StepBack()) {
            bench.PauseTiming();
            emulator.Step(1'100'000);
            bench.ResumeTiming();
        }
        benchmark::DoNotOptimize(emulator.State());
    }
    bench.SetItemsProcessed(bench.iterations());
}

// The dearest step back: from just after a checkpoint, so that the one
// before is run on all the instructions up to it; each one is followed by a
// Step forward again, which the time includes.
void BM_EmulatorStepBackFarthestFromCheckpoint(benchmark::State& bench) {
    Emulator emulator;
    LoadInto(emulator, LoopProgram(32767));
    emulator.Step(ExecutionHistory::kSpacing * 8594);
    for (auto _ : bench) {
        emulator.StepBack();
        emulator.Step();
        benchmark::DoNotOptimize(emulator.State());
    }
    bench.SetItemsProcessed(bench.iterations());
}

// One step back at a time through a history of more than a million events,
// a hand edit after every seventh instruction, so that nearly every replay
// from a checkpoint applies edits.
void BM_EmulatorStepBackThroughEdits(benchmark::State& bench) {
    Emulator emulator;
    const auto fill = [&emulator] {
        for (int i = 0; i < 1'100'000 / 8; ++i) {
            emulator.Step(7);
            emulator.SetCell(201, static_cast<Word>(i));
        }
    };
    LoadInto(emulator, LoopProgram(32767));
    fill();
    for (auto _ : bench) {
        if (!emulator.StepBack()) {
            bench.PauseTiming();
            fill();
            bench.ResumeTiming();
        }
        benchmark::DoNotOptimize(emulator.State());
    }
    bench.SetItemsProcessed(bench.iterations());
}

// The resident memory of the process in megabytes.
double ResidentMegabytes() {
    long size = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> size >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1 << 20);
}

// The memory that the fullest history takes: more than a million events,
// every one a hand edit. Measured once, in a fresh process's first run.
void BM_EmulatorHistoryOfEditsMemory(benchmark::State& bench) {
    for (auto _ : bench) {
        const double before = ResidentMegabytes();
        auto emulator = std::make_unique<Emulator>();
        for (int i = 0; i < 1'100'000; ++i)
            emulator->SetCell(static_cast<std::uint8_t>(i), static_cast<Word>(i));
        bench.counters["history MB"] = ResidentMegabytes() - before;
        benchmark::DoNotOptimize(emulator->State());
    }
}

// Back to the writer across the whole history of more than a million
// instructions, where no instruction wrote the cell (or changed the
// register): the dearest search, the whole history replayed. The program
// loads, stores and jumps, none of which changes R2 or RP.
void LastWriterSearch(benchmark::State& bench, WriteTarget target) {
    MachineState s;
    s.Memory[10] = Instr(kLoad, 0, 0, 0, 20);   // R1 := cell 20
    s.Memory[11] = Instr(kStore, 0, 0, 0, 21);  // cell 21 := R1
    s.Memory[12] = Instr(kJump, 0, 0, 0, 10);   // goto 10
    s.SAK = 10;
    Emulator emulator;
    LoadInto(emulator, s);
    emulator.Step(1'100'000);
    for (auto _ : bench) benchmark::DoNotOptimize(emulator.LastWriteDistance(target));
    bench.counters["history"] = static_cast<double>(emulator.HistoryDepth());
}
// The whole command, the search and the step back, to a writer a million
// instructions deep: 10 stores R1 into cell 21 once, 11 jumps to itself. Each
// time the machine is stepped forward again to the end, untimed.
void BM_EmulatorBackToWriteAMillionDeep(benchmark::State& bench) {
    MachineState s;
    s.Memory[10] = Instr(kStore, 0, 0, 0, 21);
    s.Memory[11] = Instr(kJump, 0, 0, 0, 11);
    s.SAK = 10;
    Emulator emulator;
    LoadInto(emulator, s);
    constexpr std::uint64_t kDepth = 1'000'000;
    emulator.Step(kDepth);
    for (auto _ : bench) {
        if (!emulator.BackToWrite(WriteTarget::Cell(21))) bench.SkipWithError("no writer found");
        bench.PauseTiming();
        emulator.Step(kDepth);
        bench.ResumeTiming();
    }
}
BENCHMARK(BM_EmulatorBackToWriteAMillionDeep)->Unit(benchmark::kMillisecond);

void BM_EmulatorLastWriterOfACell(benchmark::State& bench) {
    LastWriterSearch(bench, WriteTarget::Cell(201));
}
void BM_EmulatorLastWriterOfARegister(benchmark::State& bench) {
    LastWriterSearch(bench, WriteTarget::Register(RegisterName::kR2));
}

BENCHMARK(BM_RunProgram_ArrayLoop)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_RunProgram_AllOperations)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ExecuteStep);
BENCHMARK(BM_EmulatorRun_ArrayLoop)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_EmulatorRun_AllOperations)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_EmulatorRun_ArrayLoopWithBreakpoint)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_EmulatorRun_ArrayLoopWithWatchpoint)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_EmulatorRun_AllOperationsWithWatchpoint)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_EmulatorRun_ArrayLoopWithBreakpointAndWatchpoint)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_EmulatorStepBack)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_EmulatorStepBackThroughEdits)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_EmulatorHistoryOfEditsMemory)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_EmulatorLastWriterOfACell)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EmulatorLastWriterOfARegister)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EmulatorStepBackFarthestFromCheckpoint)->Unit(benchmark::kNanosecond);

}  // namespace
}  // namespace vorn
