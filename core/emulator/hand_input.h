#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/emulator/hand_edit.h"
#include "core/machine/machine_state.h"

namespace vorn {

// What the text typed for a hand edit gives: the value, or the error to show
// where it was typed.
struct HandInput {
    std::optional<std::uint16_t> value;  // the 16-bit pattern
    std::string error;                   // when there is no value, in Russian
    std::size_t column = 0;              // of the error, 1-based in the text; 0 for the whole text
};

// A cell's new word: a decimal number from -32768 to 65535, an octal one with
// a leading 0 (either with a minus sign), or an instruction's text in the
// assembly language, encoded as the assembler would with cells 0 to 7 of
// state as its base cells.
HandInput CellInput(std::string_view text, const MachineState& state);

// A register's new value: numbers as for a cell, within what the register
// holds (RA, PC and SAK 0 to 255, RP 0 to 7); RS, RK, R1 and R2 also take an
// instruction's text.
HandInput RegisterInput(std::string_view text, RegisterName name, const MachineState& state);

}  // namespace vorn
