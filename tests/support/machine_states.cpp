/*
 * Builds machine states for tests, one with recognisable values and one with seeded random memory,
 * and prints a state for failure messages.
 */
#include "tests/support/machine_states.h"

#include <ostream>
#include <random>

namespace vorn {

// GoogleTest finds this through the argument's namespace, so it must stay in vorn beside
// MachineState.
void PrintTo(const MachineState& state, std::ostream* out) {
    *out << "{RA " << int{state.RA} << ", SAK " << int{state.SAK} << ", RS " << state.RS << ", RK "
         << state.RK << ", R1 " << state.R[0] << ", R2 " << state.R[1] << ", PC " << int{state.PC} << ", RP "
         << int{state.RP} << "; cells";
    for (int cell = 0; cell < kMemoryCells; ++cell) {
        if (state.Memory[cell] != 0) *out << ' ' << cell << ':' << state.Memory[cell];
    }
    *out << '}';
}

namespace test_support {

MachineState SeededState() {
    MachineState state;
    // Cell 10 holds 0x5A0A, so a value also tells its cell.
    for (int cell = 0; cell < kMemoryCells; ++cell) state.Memory[cell] = static_cast<Word>(0x5A00 + cell);
    state.RA = 11;
    state.SAK = 22;
    state.RS = 33;
    state.RK = 44;
    state.R = {55, -66};
    state.PC = 77;
    state.RP = kFlagS | kFlagC;
    return state;
}

MachineState RandomProgram(std::uint32_t seed) {
    MachineState state;
    std::mt19937 random(seed);
    // The seed repeats the same memory only within one standard library, since the distribution's
    // algorithm is not standardised.
    std::uniform_int_distribution<int> word(-32768, 32767);
    for (Word& cell : state.Memory) cell = static_cast<Word>(word(random));
    return state;
}

}  // namespace test_support
}  // namespace vorn
