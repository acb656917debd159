#pragma once

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "core/asm/assembled_program.h"
#include "core/emulator/emulator.h"

class QDockWidget;
class QListWidget;
class QMainWindow;
class QTableView;
class QTableWidget;

namespace vorn {

class WorkbenchListingModel;

// The labels of a program's source that name a cell holding a word of the
// program, in the order of the lines.
std::vector<std::pair<QString, std::uint8_t>> NamedCells(const AssembledProgram& program,
                                                         const QString& source);

// The workbench's panes on the machine, docks the student can move or hide:
// the listing of every cell with the source line that put its word there and
// the breakpoints (a double-click toggles one), the registers, and the watch
// list of the program's named cells in decimal, octal and hexadecimal. What
// the last command changed is marked.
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

signals:
    void breakpointToggled(std::uint8_t cell);

private:
    void FillWatch(const Emulator& emulator, const StateChanges& changes);

    QDockWidget* listingDock_;
    QDockWidget* registersDock_;
    QDockWidget* watchDock_;
    WorkbenchListingModel* listing_;
    QTableView* listingView_;
    QListWidget* registers_;
    QTableWidget* watch_;
    // The named cells: a name and its cell, in the order of the source.
    std::vector<std::pair<QString, std::uint8_t>> names_;
};

}  // namespace vorn
