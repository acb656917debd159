#pragma once

#include <QWidget>
#include <array>
#include <cstdint>
#include <vector>

#include "core/emulator/emulator.h"
#include "core/machine/machine_state.h"

class QLabel;

namespace Ui {
class TForm2;
}

namespace vorn {

class EmulatorEvents;
class MemoryGridModel;

// The memory window: every memory cell as a grid row, the registers and flags
// below. It shows the machine as of its last refresh and never changes it.
// Built hidden; its close box only hides it. It follows the emulator by
// itself, shown or hidden.
class TForm2 : public QWidget {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);
    ~TForm2() override;

    // Rewrites columns 1 to 8 of every row and the register lines, shown or
    // hidden; the selected row and the scroll position stay.
    void RefreshMemoryView(const MachineState& state);

    // Selects the cell's row and scrolls the least that shows it; nothing at
    // all when that row is already the selected one.
    void SelectMemoryRow(std::uint8_t cell);

    // The cell of the selected row.
    std::uint8_t SelectedRow() const;

    // Marks the rows and register lines of what the last command changed
    // (the flags line goes with RP) and clears the other marks; the texts
    // stay as they are.
    void MarkChanges(const StateChanges& changes);

    // Follows the emulator from now on: after a load it refreshes; after a
    // run, a step or a step back it first selects the row of SAK; a hand edit
    // refreshes; each marks what the command changed. Breakpoints change
    // nothing here.
    void Follow(const EmulatorEvents& events);

private:
    void EmulatorChanged(const Emulator& emulator, EmulatorChange kind);
    void FormCreate();
    void SetUpGrid();
    void FitRegisterFont();
    int RegisterLineWidth(qsizetype characters);
    void SetUpRegisterMarks();

    Ui::TForm2* ui;
    MemoryGridModel* model_;
    std::array<QLabel*, 9> registerLabels_{};
    // Register line widths by number of characters, -1 until known; empty
    // until the register font is fitted.
    std::vector<int> registerLineWidths_;
};

}  // namespace vorn
