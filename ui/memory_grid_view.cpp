#include "ui/memory_grid_view.h"

#include "ui/memory_grid_delegate.h"

namespace vorn {
namespace {

// Ranges of up to this many cells are told cell by cell.
constexpr int kCellsOneByOne = 64;

}  // namespace

MemoryGridView::MemoryGridView(QWidget* parent) : QTableView(parent) {
    setItemDelegate(new MemoryGridDelegate(this));
}

QItemSelectionModel::SelectionFlags MemoryGridView::selectionCommand(const QModelIndex& index,
                                                                     const QEvent* event) const {
    // No deselecting (Ctrl with a click or Space) and no clearing by a click
    // beside the rows: the selected row stays until another is selected.
    if (!index.isValid()) {
        return QItemSelectionModel::NoUpdate;
    }
    const QItemSelectionModel::SelectionFlags command = QTableView::selectionCommand(index, event);
    if (command & (QItemSelectionModel::Deselect | QItemSelectionModel::Toggle)) {
        return QItemSelectionModel::NoUpdate;
    }
    return command;
}

// The table view marks a range of cells for repainting one pixel taller and
// wider than it is (its far corner counted in), and so repaints the whole row
// below it too; a single cell it marks exactly. A small range, the row or two
// of a Step, goes cell by cell.
void MemoryGridView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                 const QList<int>& roles) {
    const int rows = bottomRight.row() - topLeft.row() + 1;
    const int columns = bottomRight.column() - topLeft.column() + 1;
    if (!topLeft.isValid() || topLeft == bottomRight || rows * columns > kCellsOneByOne) {
        QTableView::dataChanged(topLeft, bottomRight, roles);
        return;
    }
    for (int row = topLeft.row(); row <= bottomRight.row(); ++row) {
        for (int column = topLeft.column(); column <= bottomRight.column(); ++column) {
            const QModelIndex cell = topLeft.sibling(row, column);
            QTableView::dataChanged(cell, cell, roles);
        }
    }
}

}  // namespace vorn
