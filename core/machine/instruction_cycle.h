#pragma once

#include <cstdint>
#include <limits>

#include "core/machine/machine_state.h"

namespace vorn {

// Executes the instruction at SAK; true when it was the halt (operation 0).
// Never fails and allocates nothing.
bool ExecuteStep(MachineState& state) noexcept;

// Inner step: forms the effective address of the instruction in RK into PC,
// leaving the base cell's low byte in RA and RS.
void ComputeAddress(MachineState& state) noexcept;

// Inner step of add, subtract, multiply and divide: sets C, Z and S from the
// exact result and gives the signed 16-bit result.
Word SetFlags(MachineState& state, std::int32_t exact) noexcept;

struct RunOutcome {
    bool halted = false;      // a halt instruction was executed (and counted)
    std::uint64_t steps = 0;  // instructions executed, the halt included
};

inline constexpr std::uint64_t kUnbounded = std::numeric_limits<std::uint64_t>::max();

// Executes instructions until a halt has been executed or maxSteps
// instructions have run, whichever comes first.
RunOutcome RunProgramFor(MachineState& state, std::uint64_t maxSteps) noexcept;

// Executes instructions up to and including the next halt; no bound.
void RunProgram(MachineState& state) noexcept;

// Executes one instruction, whatever it is.
void StepProgram(MachineState& state) noexcept;

}  // namespace vorn
