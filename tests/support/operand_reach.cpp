/*
 * Cross-checks the assembler's addresses against the machine's: the program goes through its test
 * file text into a machine state, then each cell with a recorded aim is put into RK, and the
 * address that ComputeAddress leaves in PC is compared with the aim.
 */
#include "tests/support/operand_reach.h"

#include "core/asm/test_file_writer.h"
#include "core/loader/test_file_reader.h"
#include "core/machine/instruction_cycle.h"
#include "tests/support/loader_doubles.h"

namespace vorn::test_support {

std::optional<std::string> OperandMissed(const AssembledProgram& program) {
    MachineState loaded;
    ChunkedSource file(TestFileText(program), 1 << 12);
    HookLog log;
    if (!ReadTestFile(loaded, file, log.Hooks()) || !log.events.empty()) return "the test file does not load";
    for (std::size_t cell = 0; cell < kMemoryCells; ++cell) {
        const auto& placed = program.cells[cell];
        if (!placed || !placed->aim) continue;
        const OperandAim& aim = *placed->aim;
        // A fresh copy keeps one instruction's changes from the next.
        MachineState state = loaded;
        state.RK = placed->word;
        ComputeAddress(state);
        // Both casts keep eight bits, so a negative index steps back: address 40 with index -1
        // gives 40 + 255 = 295, which is cell 39.
        const auto named = static_cast<std::uint8_t>(
            aim.address + (aim.index ? static_cast<std::uint8_t>(loaded.Memory[*aim.index]) : 0U));
        if (state.PC != named)
            return "cell " + std::to_string(cell) + " («" + placed->text + "») names cell " +
                   std::to_string(named) + ", the machine reaches " + std::to_string(state.PC);
    }
    return std::nullopt;
}

}  // namespace vorn::test_support
