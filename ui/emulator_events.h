#pragma once

#include <QObject>

#include <cstdint>

#include "core/emulator/emulator.h"

namespace vorn {

// The emulator's changes as a Qt signal: a window connects to changed and
// refreshes itself from the emulator, so that no command has to tell it to.
// The signal comes once per command, synchronously, inside the call that
// changed the machine; windows hear it in the order they connected.
class EmulatorEvents : public QObject {
    Q_OBJECT
public:
    explicit EmulatorEvents(Emulator& emulator, QObject* parent = nullptr);
    ~EmulatorEvents() override;
    EmulatorEvents(const EmulatorEvents&) = delete;
    EmulatorEvents& operator=(const EmulatorEvents&) = delete;

    const Emulator& Machine() const { return emulator_; }

    // How many runs have ended (at a halt, a breakpoint, a watchpoint or the
    // target cell) since the events began: a window made later still knows
    // whether one has.
    std::uint64_t EndedRuns() const { return endedRuns_; }

signals:
    void changed(vorn::EmulatorChange kind);

private:
    Emulator& emulator_;
    Emulator::ListenerId listener_;
    std::uint64_t endedRuns_ = 0;
};

}  // namespace vorn
