#pragma once

#include <cstdint>

#include "core/machine/machine_state.h"
#include "core/machine/registers.h"

namespace vorn {

// A change made by hand between instructions: a cell (0 to 255) or a
// register takes a new value, a 16-bit pattern that is cut to the register's
// width (8 bits, RP 3) when applied.
struct HandEdit {
    bool isRegister = false;
    std::uint8_t cell = 0;                 // when !isRegister
    RegisterName reg = RegisterName::kRA;  // when isRegister
    std::uint16_t value = 0;

    static HandEdit Cell(std::uint8_t cell, std::uint16_t value) {
        return {false, cell, RegisterName::kRA, value};
    }
    static HandEdit Register(RegisterName reg, std::uint16_t value) { return {true, 0, reg, value}; }
};

// Writes the edit into state.
void ApplyEdit(MachineState& state, const HandEdit& edit) noexcept;

}  // namespace vorn
