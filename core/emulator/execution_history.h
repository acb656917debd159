#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/machine/instruction_cycle.h"
#include "core/machine/machine_state.h"

namespace vorn {

// The way back through the instructions executed since the history began:
// the whole state at every kSpacing-th instruction, the newest kCapacity of
// them in a ring. The machine is deterministic, so the state after any
// instruction in between is its checkpoint run on exactly so many steps.
// Forward execution passes through Advance, which cuts it at the checkpoint
// positions; the run loop itself records nothing.
class ExecutionHistory {
public:
    static constexpr std::uint64_t kSpacing = 128;
    static constexpr std::size_t kCapacity = 8192;  // 8192 * 128 = 1,048,576 instructions, about 4.3 MB

    // A new history that begins at the present state: nothing to undo.
    void Clear();

    // Instructions executed since the history began.
    std::uint64_t Position() const { return position_; }

    // How many instructions can be undone.
    std::uint64_t Depth() const { return count_ == 0 ? 0 : position_ - oldest_; }

    // Executes on state with run(state, bound, first), which runs at most
    // bound instructions the way a RunProgram... function does, first telling
    // it whether this is the first piece of the run; stops where a piece halts
    // or stops. Gives the run's outcome.
    template <class Run>
    RunOutcome Advance(MachineState& state, std::uint64_t maxSteps, Run run) {
        RunOutcome total;
        for (bool first = true; total.steps < maxSteps; first = false) {
            SaveIfDue(state);
            const std::uint64_t piece = std::min(maxSteps - total.steps, kSpacing - position_ % kSpacing);
            const RunOutcome part = run(state, piece, first);
            position_ += part.steps;
            total.steps += part.steps;
            if (part.halted || part.stopped) {
                total.halted = part.halted;
                total.stopped = part.stopped;
                break;
            }
        }
        SaveIfDue(state);
        return total;
    }

    // Puts into state what it was count instructions ago (count at most
    // Depth()), and forgets the instructions undone.
    void Rewind(MachineState& state, std::uint64_t count);

    // The state count instructions ago (count from 1 to Depth()), left in
    // state; the history stays as it is.
    void StateBefore(std::uint64_t count, MachineState& state) const;

private:
    void SaveIfDue(const MachineState& state);
    const MachineState& Checkpoint(std::size_t index) const { return ring_[(head_ + index) % kCapacity]; }

    std::vector<MachineState> ring_;  // grows up to kCapacity
    std::size_t head_ = 0;            // index in ring_ of the oldest checkpoint
    std::size_t count_ = 0;           // checkpoints held
    std::uint64_t oldest_ = 0;        // position of the oldest checkpoint
    std::uint64_t position_ = 0;
};

// Executes exactly count instructions, halts included.
void ExecuteSteps(MachineState& state, std::uint64_t count) noexcept;

}  // namespace vorn
