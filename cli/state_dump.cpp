#include "cli/state_dump.h"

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

}  // namespace vorn
