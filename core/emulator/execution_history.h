#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <type_traits>
#include <vector>

#include "core/emulator/hand_edit.h"
#include "core/machine/instruction_cycle.h"
#include "core/machine/machine_state.h"

namespace vorn {

// Executes exactly count instructions, halts included.
void ExecuteSteps(MachineState& state, std::uint64_t count) noexcept;

// The way back through the events since the history began: the instructions
// executed and the hand edits made between them. The whole state is kept at
// every kSpacing-th event, the newest kCapacity of them in a ring, and each
// edit in a log beside it. The machine is deterministic, so the state after
// any event in between is its checkpoint run on through exactly so many
// events, the logged edits applied where they were made. Forward execution
// passes through Advance, which cuts it at the checkpoint positions; the run
// loop itself records nothing.
class ExecutionHistory {
public:
    static constexpr std::uint64_t kSpacing = 128;
    static constexpr std::size_t kCapacity = 8192;  // 8192 * 128 = 1,048,576 events, about 4.3 MB

    // A new history that begins at the present state: nothing to undo.
    void Clear();

    // Events since the history began.
    std::uint64_t Position() const { return position_; }

    // How many events can be undone.
    std::uint64_t Depth() const { return count_ == 0 ? 0 : position_ - oldest_; }

    // Executes on state with run(state, bound, first), which runs at most
    // bound instructions the way a RunProgram... function does, first telling
    // it whether this is the first piece of the run; stops where a piece
    // halts, stops, sees a watched write or is abandoned. Gives the run's outcome.
    template <class Run>
    RunOutcome Advance(MachineState& state, std::uint64_t maxSteps, Run run) {
        RunOutcome total;
        for (bool first = true; total.steps < maxSteps; first = false) {
            SaveIfDue(state);
            const std::uint64_t piece = std::min(maxSteps - total.steps, kSpacing - position_ % kSpacing);
            const RunOutcome part = run(state, piece, first);
            position_ += part.steps;
            total.steps += part.steps;
            if (part.halted || part.stopped || part.watched || part.abandoned) {
                const std::uint64_t steps = total.steps;
                total = part;
                total.steps = steps;
                break;
            }
        }
        SaveIfDue(state);
        return total;
    }

    // Applies a hand edit to state as the next event.
    void Edit(MachineState& state, const HandEdit& edit);

    // Puts into state what it was count events ago (count at most Depth()),
    // and forgets the events undone.
    void Rewind(MachineState& state, std::uint64_t count);

    // The state count events ago (count from 1 to Depth()), left in state;
    // the history stays as it is.
    void StateBefore(std::uint64_t count, MachineState& state) const;

    // Replays the last count events (at most Depth()) from the state before
    // them: run(s, n) executes n instructions on s; edits are applied between.
    template <class Run>
    void Replay(std::uint64_t count, MachineState& state, Run run) const {
        const std::uint64_t from = position_ - count;
        StateAt(from, state, [](MachineState& s, std::uint64_t n) { ExecuteSteps(s, n); });
        ReplayBetween(from, position_, state, run);
    }

    // The position of the newest instruction for which find says so, or none
    // in the history. find(s, n) executes n instructions on s and gives the
    // offset among them (from 0) of the last one it looks for, if any. The
    // history is searched from its newest checkpoint back.
    template <class Find>
    std::optional<std::uint64_t> FindLast(Find find) const {
        for (std::size_t index = count_; index-- > 0;) {
            const std::uint64_t begin = oldest_ + index * kSpacing;
            const std::uint64_t end = std::min(position_, begin + kSpacing);
            if (begin == end) continue;
            MachineState s = Checkpoint(index);
            std::optional<std::uint64_t> found;
            ReplayBetween(begin, end, s, [&](MachineState& state, std::uint64_t n, std::uint64_t at) {
                if (const auto offset = find(state, n)) found = at + *offset;
            });
            if (found) return found;
        }
        return std::nullopt;
    }

    // The hand edits the history holds, for the measurement of its size.
    std::size_t EditCount() const { return edits_.size(); }

private:
    struct LoggedEdit {
        std::uint64_t position;  // the event's position: the edit is event position + 1
        HandEdit edit;
    };

    void SaveIfDue(const MachineState& state);
    const MachineState& Checkpoint(std::size_t index) const { return ring_[(head_ + index) % kCapacity]; }
    std::deque<LoggedEdit>::const_iterator FirstEditFrom(std::uint64_t position) const;

    // Puts into state the state at position (from oldest_ to position_).
    template <class Run>
    void StateAt(std::uint64_t position, MachineState& state, Run run) const {
        const std::uint64_t index = (position - oldest_) / kSpacing;
        const std::uint64_t begin = oldest_ + index * kSpacing;
        state = Checkpoint(static_cast<std::size_t>(index));
        ReplayBetween(begin, position, state, run);
    }

    // Takes state from position begin to end: the instructions through
    // run(state, n[, position]), the edits applied where they were made.
    template <class Run>
    void ReplayBetween(std::uint64_t begin, std::uint64_t end, MachineState& state, Run run) const {
        std::uint64_t at = begin;
        for (auto e = FirstEditFrom(begin); e != edits_.end() && e->position < end; ++e) {
            if (e->position > at) Instructions(run, state, e->position - at, at);
            ApplyEdit(state, e->edit);
            at = e->position + 1;
        }
        if (end > at) Instructions(run, state, end - at, at);
    }

    template <class Run>
    static void Instructions(Run& run, MachineState& state, std::uint64_t n, std::uint64_t at) {
        if constexpr (std::is_invocable_v<Run&, MachineState&, std::uint64_t, std::uint64_t>)
            run(state, n, at);
        else
            run(state, n);
    }

    std::vector<MachineState> ring_;  // grows up to kCapacity
    std::size_t head_ = 0;            // index in ring_ of the oldest checkpoint
    std::size_t count_ = 0;           // checkpoints held
    std::uint64_t oldest_ = 0;        // position of the oldest checkpoint
    std::uint64_t position_ = 0;
    std::deque<LoggedEdit> edits_;  // in order of position, none before oldest_
};

}  // namespace vorn
