#include "ui/program_animation.h"

#include <algorithm>

namespace vorn {
namespace {

// A tick that comes late catches up at most this long a stretch of the run,
// so that a window busy for a while does not see a burst afterwards.
constexpr std::int64_t kMostCatchUpMs = 100;

}  // namespace

ProgramAnimation::ProgramAnimation(QObject* parent) : QObject(parent) {
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &ProgramAnimation::Tick);
}

void ProgramAnimation::Start(Emulator& emulator, std::optional<std::uint8_t> target) {
    Stop();
    emulator_ = &emulator;
    target_ = target;
    started_ = false;
    total_ = 0;
    Restart();
    Advance(1);  // the first instruction at once, the next when due
}

void ProgramAnimation::Stop() {
    if (Running()) {
        End({});
    }
}

void ProgramAnimation::SetSpeed(int instructionsPerSecond) {
    speed_ = std::clamp(instructionsPerSecond, kMinSpeed, kMaxSpeed);
    if (Running()) {
        Restart();
    }
}

// The clock counts from now at the present speed; the timer fires about
// when the next instruction is due.
void ProgramAnimation::Restart() {
    steps_ = 0;
    clock_.start();
    timer_.start(std::max(1, 1000 / speed_));
}

void ProgramAnimation::Tick() {
    const auto due = static_cast<std::uint64_t>(clock_.elapsed() * speed_ / 1000);
    if (due <= steps_) {
        return;
    }
    // A late tick catches up a short stretch; a longer backlog is dropped.
    const auto most = static_cast<std::uint64_t>(std::max<std::int64_t>(1, kMostCatchUpMs * speed_ / 1000));
    const std::uint64_t count = std::min(due - steps_, most);
    steps_ = due;
    Advance(count);
}

void ProgramAnimation::Advance(std::uint64_t count) {
    RunReport report;
    if (started_) {
        report = emulator_->ContinueRun(count);
    } else {
        report = target_ ? emulator_->RunUntil(*target_, count) : emulator_->Run(count);
        started_ = true;
    }
    total_ += report.steps;
    if (report.steps > 0) {
        emit stepped();
    }
    if (report.stop != RunStop::kStepBound && Running()) {
        End(report);
    }
}

void ProgramAnimation::End(RunReport report) {
    timer_.stop();
    emulator_ = nullptr;
    report.steps = total_;
    emit ended(report);
}

}  // namespace vorn
