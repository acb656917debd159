#pragma once

#include <string>

#include "core/machine/machine_state.h"

namespace vorn {

// What the instruction at SAK will do in state, in Russian with the actual
// numbers: its instruction text, then the effective address as the sum of
// its parts, the operation with its operands and result, the flags it sets;
// for a conditional jump whether it jumps and why. For example
// "ADD R1, [1, 2, 3]: ИА = 32 + 5 + 3 = 40; R1 := 12 + M[40] (7) = 19;
// флаги C = 0, Z = 0, S = 0".
std::string ExplainInstruction(const MachineState& state);

}  // namespace vorn
