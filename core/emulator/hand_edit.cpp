/*
 * Writes one hand edit into a machine state, cutting the value to the width of its destination.
 * ExecutionHistory uses it both to make an edit and to replay it, so the result must depend on the
 * arguments alone.
 */
#include "core/emulator/hand_edit.h"

namespace vorn {

void ApplyEdit(MachineState& state, const HandEdit& edit) noexcept {
    const auto word = static_cast<Word>(edit.value);
    const auto byte = static_cast<std::uint8_t>(edit.value);
    if (!edit.isRegister) {
        state.Memory[edit.cell] = word;
        return;
    }
    switch (edit.reg) {
        case RegisterName::kRA:
            state.RA = byte;
            break;
        case RegisterName::kPC:
            state.PC = byte;
            break;
        case RegisterName::kSAK:
            state.SAK = byte;
            break;
        case RegisterName::kRS:
            state.RS = edit.value;
            break;
        case RegisterName::kRK:
            state.RK = edit.value;
            break;
        case RegisterName::kR1:
            state.R[0] = word;
            break;
        case RegisterName::kR2:
            state.R[1] = word;
            break;
        case RegisterName::kRP:
            // Bits outside the three flags are dropped: 0xFF sets S, Z and C and nothing more.
            state.RP = byte & (kFlagS | kFlagZ | kFlagC);
            break;
    }
}

}  // namespace vorn
