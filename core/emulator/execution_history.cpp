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
}

void ExecutionHistory::SaveIfDue(const MachineState& state) {
    if (position_ % kSpacing != 0) return;
    if (count_ > 0 && oldest_ + (count_ - 1) * kSpacing == position_) return;
    if (count_ == 0) oldest_ = position_;
    if (count_ == kCapacity) {
        ring_[head_] = state;
        head_ = (head_ + 1) % kCapacity;
        oldest_ += kSpacing;
        return;
    }
    // The ring is full before it first wraps, so until then the oldest
    // checkpoint is at index 0 and a new one goes at the end.
    const std::size_t slot = (head_ + count_) % kCapacity;
    if (slot == ring_.size())
        ring_.push_back(state);
    else
        ring_[slot] = state;
    ++count_;
}

void ExecutionHistory::StateBefore(std::uint64_t count, MachineState& state) const {
    const std::uint64_t target = position_ - count;
    const std::uint64_t index = (target - oldest_) / kSpacing;
    state = Checkpoint(static_cast<std::size_t>(index));
    ExecuteSteps(state, target - (oldest_ + index * kSpacing));
}

void ExecutionHistory::Rewind(MachineState& state, std::uint64_t count) {
    if (count == 0) return;
    StateBefore(count, state);
    position_ -= count;
    count_ = static_cast<std::size_t>((position_ - oldest_) / kSpacing) + 1;
}

}  // namespace vorn
