#pragma once

#include <QWidget>

#include <array>
#include <bitset>
#include <cstdint>
#include <optional>
#include <string>

#include "core/emulator/emulator.h"
#include "core/text/instruction_text.h"

class QAction;

namespace Ui {
class DebuggerWindow;
}

namespace vorn {

class DebuggerListingModel;
class EmulatorEvents;
class RecentInstructionsModel;
class MachineRequests;
class RegisterEdits;

// The debugger window: every cell as a program listing with the marks of SAK,
// the breakpoints, the watchpoints and the changed cells; what the instruction
// at SAK will do; the registers, to edit in place; the last instructions
// executed; why the last run ended and
// its statistics; the speed of the animated run. It follows the emulator while
// it is shown, and catches up when it is shown again. It changes nothing
// itself: a double-click on a row asks for its breakpoint, a word edited in
// place (F2) for a hand edit, the context menu of a row for its watchpoint or
// a way back to its last writer. Built hidden; its close box only hides it.
class DebuggerWindow : public QWidget {
    Q_OBJECT
public:
    explicit DebuggerWindow(QWidget* parent = nullptr);
    ~DebuggerWindow() override;

    // Follows the emulator from now on.
    void Follow(const EmulatorEvents& events);

    // The names of the loaded program's cells, when its labels are known.
    void UseNames(std::optional<CellNames> names);

    // Says why a command did nothing, on the line of the run's end.
    void ShowRefusal(const std::string& text);

    // The statistics of the last run; none before a run.
    void ShowStatistics(const std::optional<RunStatistics>& statistics);

    // The cell of the listing's selected row: the cursor of run to the cursor.
    std::uint8_t CursorCell() const;
    void SetCursorCell(std::uint8_t cell);

    // The commands behind the buttons above the listing (the main window's
    // menu entries, shared).
    void UseCommands(const std::array<QAction*, 5>& commands);

    // Instructions per second of the animated run.
    int AnimationSpeed() const;

    // What the user asks for in the listing and the registers.
    MachineRequests* Requests() const { return requests_; }

signals:
    void animationSpeedChanged(int instructionsPerSecond);

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Shows the machine, the breakpoints and the history as the emulator
    // holds them, the changed cells marked, and why the last run ended.
    void Refresh();
    void ShowRunStop(const std::optional<RunReport>& report, std::uint8_t sak);
    void SetUpListing();
    void SetUpEditing();
    void ShowCellMenu(const QPoint& position);
    void SetUpSpeed();
    void ShowExplanation(const std::string& text);
    void BringSakIntoView();

    Ui::DebuggerWindow* ui;
    MachineRequests* requests_;
    DebuggerListingModel* listing_;
    RecentInstructionsModel* recent_;
    RegisterEdits* registers_;
    std::string explanation_;
    std::uint8_t sak_ = 0;
    bool cursorPlaced_ = false;  // at the first showing
    MachineState state_;         // as of the last refresh: the bases of an edited instruction
    std::bitset<kMemoryCells> watchpoints_;
    const EmulatorEvents* events_ = nullptr;
    const Emulator* emulator_ = nullptr;
    bool stale_ = false;             // the emulator changed while the window was hidden
    std::uint64_t runsCounted_ = 0;  // the ended runs when the statistics were shown
};

// Positions of the animation speed slider: a logarithmic scale, 100 steps a
// decade from 1 to 1000 instructions per second.
int SpeedAtSliderPosition(int position);
int SliderPositionOfSpeed(int speed);

}  // namespace vorn
