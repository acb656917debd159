#pragma once

#include <cstdint>
#include <string>

#include "core/machine/machine_state.h"

namespace vorn {

// Appends the state as vorn-cli prints it: the nine register lines of the
// memory window, then one line a cell, 0 to 255: its address label and the
// eight column texts, each after a TAB. Every line ends in "\n".
void AppendStateDump(std::string& out, const MachineState& state);

// Appends one line a cell, from to to: its address label, a TAB, its word as
// six octal digits, a TAB, and its instruction text. Every line ends in "\n".
void AppendDisassembly(std::string& out, const MachineState& state, std::uint8_t from, std::uint8_t to);

}  // namespace vorn
