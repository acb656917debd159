/*
 * Saves machine states while execution moves forward and rebuilds earlier ones to undo events.
 * SaveIfDue stores the state at multiples of kSpacing; StateBefore starts from the closest stored
 * state at or before the wanted position and replays instructions and logged edits, and Rewind
 * then cuts the history there.
 */
#include "core/emulator/execution_history.h"

namespace vorn {

void ExecuteSteps(MachineState& state, std::uint64_t count) noexcept {
    for (std::uint64_t left = count; left > 0;) left -= RunProgramFor(state, left).steps;
}

void ExecutionHistory::Clear() {
    head_ = 0;
    count_ = 0;
    oldest_ = 0;
    position_ = 0;
    edits_.clear();
}

void ExecutionHistory::SaveIfDue(const MachineState& state) {
    if (position_ % kSpacing != 0) return;
    // The end of one Advance and the start of the next can both offer the same position; the
    // second offer is dropped.
    if (count_ > 0 && oldest_ + (count_ - 1) * kSpacing == position_) return;
    if (count_ == 0) oldest_ = position_;
    if (count_ == kCapacity) {
        ring_[head_] = state;
        head_ = (head_ + 1) % kCapacity;
        oldest_ += kSpacing;
        while (!edits_.empty() && edits_.front().position < oldest_) edits_.pop_front();
        return;
    }
    // The ring is full before it first wraps, so until then the oldest
    // checkpoint is at index 0 and a new one goes at the end.
    const std::size_t slot = (head_ + count_) % kCapacity;
    // After a Clear or Rewind, ring_ can be longer than count_, so its old entries are overwritten
    // instead of the vector growing.
    if (slot == ring_.size())
        ring_.push_back(state);
    else
        ring_[slot] = state;
    ++count_;
}

void ExecutionHistory::Edit(MachineState& state, const HandEdit& edit) {
    // The first event of a new history needs a checkpoint at position 0 from before the edit, or
    // nothing could be replayed.
    SaveIfDue(state);
    ApplyEdit(state, edit);
    edits_.push_back({position_, edit});
    ++position_;
    SaveIfDue(state);
}

std::deque<ExecutionHistory::LoggedEdit>::const_iterator ExecutionHistory::FirstEditFrom(
    std::uint64_t position) const {
    return std::lower_bound(edits_.begin(), edits_.end(), position,
                            [](const LoggedEdit& e, std::uint64_t p) { return e.position < p; });
}

void ExecutionHistory::StateBefore(std::uint64_t count, MachineState& state) const {
    StateAt(position_ - count, state, [](MachineState& s, std::uint64_t n) { ExecuteSteps(s, n); });
}

void ExecutionHistory::Rewind(MachineState& state, std::uint64_t count) {
    if (count == 0) return;
    StateBefore(count, state);
    position_ -= count;
    // With oldest_ 0 and position_ 300, 300 / 128 + 1 keeps three checkpoints: 0, 128 and 256.
    count_ = static_cast<std::size_t>((position_ - oldest_) / kSpacing) + 1;
    edits_.erase(FirstEditFrom(position_), edits_.end());
}

}  // namespace vorn
