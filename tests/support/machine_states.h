#pragma once

#include <cstdint>
#include <iosfwd>

#include "core/machine/machine_state.h"

namespace vorn {

// How a state shows in a failed test's message: the registers, then the
// cells that are not zero.
void PrintTo(const MachineState& state, std::ostream* out);

namespace test_support {

// A state as a run might have left it: every cell and register distinct, so
// that any write nobody asked for shows.
MachineState SeededState();

// Memory of arbitrary words from a fixed seed, all registers zero: every kind
// of instruction runs, and every row of the memory window shows texts of its own.
MachineState RandomProgram(std::uint32_t seed);

}  // namespace test_support
}  // namespace vorn
