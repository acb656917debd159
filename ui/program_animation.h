#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <cstdint>
#include <optional>

#include "core/emulator/emulator.h"

namespace vorn {

// The animated run: the emulator runs one instruction at a time at a chosen
// speed, on the user-interface thread between the events, until a halt, a
// breakpoint, the target cell, Stop or any other command on the emulator.
// Each tick is a slice of the emulator's run, which the windows hear of.
class ProgramAnimation : public QObject {
    Q_OBJECT
public:
    static constexpr int kMinSpeed = 1;     // instructions per second
    static constexpr int kMaxSpeed = 1000;  // instructions per second

    explicit ProgramAnimation(QObject* parent = nullptr);
    ~ProgramAnimation() override;

    // Starts a new run on the emulator, which must outlive it; with a target,
    // the run also ends once SAK reaches that cell.
    void Start(Emulator& emulator, std::optional<std::uint8_t> target);

    // Ends the run under way between two instructions; nothing when none is.
    void Stop();

    bool Running() const { return emulator_ != nullptr; }

    // Instructions per second, kMinSpeed to kMaxSpeed; takes effect at once.
    void SetSpeed(int instructionsPerSecond);
    int Speed() const { return speed_; }

signals:
    // The run ended, by itself or by Stop.
    void ended(const vorn::RunReport& report);

private:
    void Tick();
    void Restart();
    void Advance(std::uint64_t count);
    void Execute(std::uint64_t count);
    void End(RunReport report);  // with the steps of the whole animation

    QTimer timer_;
    QElapsedTimer clock_;
    Emulator* emulator_ = nullptr;
    Emulator::ListenerId listener_ = 0;
    std::optional<std::uint8_t> target_;
    int speed_ = 10;
    bool started_ = false;     // the first instruction of the run is executed
    std::uint64_t steps_ = 0;  // due since the clock last started
    std::uint64_t total_ = 0;  // executed in the whole run
};

}  // namespace vorn
