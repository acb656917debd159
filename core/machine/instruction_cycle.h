#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <limits>

#include "core/machine/machine_state.h"
#include "core/machine/operations.h"
#include "core/machine/registers.h"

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
    bool stopped = false;     // stopped before an instruction at a stop cell
    bool watched = false;     // stopped after an instruction that wrote a watched cell
    bool abandoned = false;   // ended by its observer after an instruction
    std::uint8_t cell = 0;    // when watched: the cell written
    std::uint8_t writer = 0;  // when watched: the address the instruction was fetched from
};

// Cells before whose instructions a run stops.
using CellSet = std::bitset<kMemoryCells>;

// What one executed instruction did: the registers before its fetch and
// after it, and the cell it wrote, if any (a store to cell 0 writes none).
// It was fetched from before.SAK; its word is after.RK.
struct ExecutedStep {
    RegisterValues before, after;
    bool wrote = false;
    std::uint8_t cell = 0;
    Word oldWord = 0, newWord = 0;
};

// Told of every instruction of an observed run, in order. An observer that
// can no longer follow (its output failed, say) asks the run to end; every
// observed run ends right after the instruction it was told of then.
class StepObserver {
public:
    virtual void Executed(const ExecutedStep& step) = 0;
    bool StopRequested() const { return stopRequested_; }

protected:
    ~StepObserver() = default;
    void RequestStop() { stopRequested_ = true; }

private:
    bool stopRequested_ = false;
};

inline constexpr std::uint64_t kUnbounded = std::numeric_limits<std::uint64_t>::max();

// Executes instructions until a halt has been executed or maxSteps
// instructions have run, whichever comes first.
RunOutcome RunProgramFor(MachineState& state, std::uint64_t maxSteps) noexcept;

// RunProgramFor that also stops before executing an instruction at a cell of
// stops; the first instruction of the run is checked only when checkFirst.
RunOutcome RunProgramUntil(MachineState& state, std::uint64_t maxSteps, const CellSet& stops,
                           bool checkFirst) noexcept;

// RunProgramUntil that also stops right after an instruction that wrote a
// cell of watches (a store to cell 0 writes nothing; a call writes the link
// cell), even when it writes the value the cell held.
RunOutcome RunProgramWatched(MachineState& state, std::uint64_t maxSteps, const CellSet& stops,
                             bool checkFirst, const CellSet& watches) noexcept;

// RunProgramWatched without stops before instructions.
RunOutcome RunProgramWatched(MachineState& state, std::uint64_t maxSteps, const CellSet& watches) noexcept;

// RunProgramWatched that tells observer of each instruction once it has run;
// with no watches, a RunProgramUntil. Ends, abandoned, after an instruction
// once the observer has asked for it.
RunOutcome RunProgramObserved(MachineState& state, std::uint64_t maxSteps, const CellSet& stops,
                              bool checkFirst, StepObserver& observer, const CellSet* watches = nullptr);

// How many instructions of each operation code.
using OperationCounts = std::array<std::uint64_t, kOperationCount>;

// Executes exactly count instructions, halts included, adding each to the
// count of its operation code.
void CountOperations(MachineState& state, std::uint64_t count, OperationCounts& counts) noexcept;

// Executes instructions up to and including the next halt; no bound.
void RunProgram(MachineState& state) noexcept;

// Executes one instruction, whatever it is.
void StepProgram(MachineState& state) noexcept;

}  // namespace vorn
