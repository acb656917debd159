#include "ui/program_animation.h"

#include <algorithm>
#include <utility>

namespace vorn {
namespace {

// A tick that comes late catches up at most this long a stretch of the run,
// so that a window busy for a while does not see a burst afterwards.
constexpr std::int64_t kMostCatchUpMs = 100;

}  // namespace

ProgramAnimation::ProgramAnimation(QObject* parent) : QObject(parent) {
    // A child by name, so that a look at the window shows whether a step is due.
    timer_.setParent(this);
    timer_.setObjectName(QStringLiteral("AnimationTimer"));
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &ProgramAnimation::Tick);
}

ProgramAnimation::~ProgramAnimation() {
    if (emulator_ != nullptr) {
        emulator_->Unsubscribe(listener_);
    }
}

void ProgramAnimation::Start(Emulator& emulator, std::optional<std::uint8_t> target) {
    Stop();
    emulator_ = &emulator;
    // Any other command on the machine (a load, a step, a hand edit) ends
    // the run; breakpoints may change under way.
    listener_ = emulator.Subscribe([this](EmulatorChange kind) {
        if (kind != EmulatorChange::kRun && kind != EmulatorChange::kRunSlice &&
            kind != EmulatorChange::kBreakpoints) {
            Stop();
        }
    });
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

// A window that fails to show the machine ends the run, and the error goes
// on to the application's handler.
void ProgramAnimation::Advance(std::uint64_t count) {
    try {
        Execute(count);
    } catch (...) {
        Stop();
        throw;
    }
}

void ProgramAnimation::Execute(std::uint64_t count) {
    RunReport report;
    if (started_) {
        report = emulator_->ContinueRun(count);
    } else {
        report = emulator_->StartRun(target_, count);
        started_ = true;
    }
    total_ += report.steps;
    if (report.stop != RunStop::kStepBound && Running()) {
        End(report);
    }
}

// A run stopped between two instructions ends in the emulator too, so that
// the windows show the whole run.
void ProgramAnimation::End(RunReport report) {
    timer_.stop();
    Emulator* emulator = std::exchange(emulator_, nullptr);
    emulator->Unsubscribe(listener_);
    emulator->FinishRun();
    report.steps = total_;
    emit ended(report);
}

}  // namespace vorn
