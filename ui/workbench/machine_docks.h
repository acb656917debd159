#pragma once

#include <QObject>
#include <QPoint>
#include <QString>

#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "core/asm/assembled_program.h"
#include "core/emulator/emulator.h"

class QDockWidget;
class QMainWindow;
class QTableView;
class QTableWidget;

namespace vorn {

class DebuggerListingModel;
class MachineRequests;
class RegisterEdits;
class RegisterLinesView;

// The labels of a program's source that name a cell holding a word of the
// program, in the order of the lines.
std::vector<std::pair<QString, std::uint8_t>> NamedCells(const AssembledProgram& program,
                                                         const QString& source);

// The workbench's panes on the machine, docks the student can move or hide:
// the listing of every cell with the source line that put its word there,
// the breakpoints (a double-click toggles one) and the watchpoints, its words
// edited in place (F2) and a context menu on each cell; the registers, each
// edited in place; and the watch list of the program's named cells in
// decimal, octal and hexadecimal. What the last command changed is marked.
// It changes nothing itself: its signals ask for each change.
class WorkbenchMachineDocks : public QObject {
    Q_OBJECT
public:
    explicit WorkbenchMachineDocks(QMainWindow* window);

    // The program loaded from the workbench, for source lines and names.
    void UseProgram(const std::optional<AssembledProgram>& program, const QString& source);
    void Show(const Emulator& emulator, const StateChanges& changes);

    QDockWidget* Listing() const { return listingDock_; }
    QDockWidget* Registers() const { return registersDock_; }
    QDockWidget* Watch() const { return watchDock_; }
    QTableWidget* WatchTable() const { return watch_; }
    QTableView* ListingView() const { return listingView_; }

    // What the user asks for in the listing and the registers.
    MachineRequests* Requests() const { return requests_; }

private:
    void SetUpListing();
    void SetUpWatch();
    QWidget* RegistersPane();
    void OfferCellMenu(const QPoint& position);
    // What a row of the watch list shows: its cell's value, and whether the
    // last command changed it.
    struct WatchRow {
        std::int16_t value = 0;
        bool marked = false;
        bool operator==(const WatchRow&) const = default;
    };
    void FillWatch(const Emulator& emulator, const StateChanges& changes);
    void ShowWatchRow(int row, const WatchRow& shown);

    QDockWidget* listingDock_;
    QDockWidget* registersDock_;
    QDockWidget* watchDock_;
    MachineRequests* requests_;
    DebuggerListingModel* listing_;
    QTableView* listingView_;
    RegisterEdits* registerEdits_;
    RegisterLinesView* registerLines_ = nullptr;  // and the flags line
    QTableWidget* watch_;
    MachineState state_;  // as last shown: the bases of an instruction typed in place
    std::bitset<kMemoryCells> watchpoints_;
    // The named cells: a name and its cell, in the order of the source.
    std::vector<std::pair<QString, std::uint8_t>> names_;
    std::vector<std::optional<WatchRow>> watchShown_;  // none: not shown yet
};

}  // namespace vorn
