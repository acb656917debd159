#pragma once

#include <QPointer>
#include <QProgressDialog>

#include <chrono>
#include <cstdint>
#include <optional>

#include "core/emulator/emulator.h"

class QWidget;

namespace vorn {

// "Выполнено команд: " and the count, in the user's digit grouping.
QString CountText(std::uint64_t steps);

// Runs the loaded program up to its halt, or a breakpoint, or the target cell
// of a run to a cell, on the user-interface thread, a slice of instructions at
// a time. A program that halts within a short quiet
// time runs without anything shown; past it, a modal progress dialog counts
// the instructions executed and offers to stop. A stopped run ends between two
// instructions, so SAK addresses the next one, as after a halt.
class ProgramRun {
public:
    explicit ProgramRun(QWidget* dialogParent);

    // Returns once the run has ended by itself or was stopped; with a
    // target, the run also ends once SAK reaches that cell.
    RunReport Execute(Emulator& emulator, std::optional<std::uint8_t> target = std::nullopt);

    // Ends a run under way (e.g. when the program is closed meanwhile).
    void Stop();

    bool Running() const { return running_; }

private:
    bool RunFor(Emulator& emulator, std::chrono::milliseconds budget);
    bool RunWithProgress(Emulator& emulator);

    QWidget* dialogParent_;
    QPointer<QProgressDialog> dialog_;
    std::uint64_t steps_ = 0;
    RunReport last_;  // the last slice: why it ended and, at a watchpoint, where
    bool running_ = false;
    bool stopRequested_ = false;
};

}  // namespace vorn
