#include "cli/state_dump.h"

#include "core/text/instruction_text.h"
#include "core/text/memory_text.h"

namespace vorn {

void AppendStateDump(std::string& out, const MachineState& state) {
    for (const std::string& line : RegisterLines(state)) {
        out += line;
        out += '\n';
    }
    for (int cell = 0; cell < kMemoryCells; ++cell) {
        out += AddressLabel(static_cast<std::uint8_t>(cell));
        for (const std::string& text : MemoryRowTexts(state.Memory[cell])) {
            out += '\t';
            out += text;
        }
        out += '\n';
    }
}

void AppendDisassembly(std::string& out, const MachineState& state, std::uint8_t from, std::uint8_t to) {
    for (unsigned cell = from; cell <= to; ++cell) {
        const std::uint16_t word = Pattern(state.Memory[cell]);
        out += AddressLabel(static_cast<std::uint8_t>(cell));
        out += '\t';
        out += OctalWord(word);
        out += '\t';
        out += InstructionText(word);
        out += '\n';
    }
}

}  // namespace vorn
