#include "ui/cell_exact_table_view.h"

namespace vorn {
namespace {

// Ranges of up to this many cells are told cell by cell: the row or two of a
// Step; a larger one (a load) repaints as the toolkit does.
constexpr int kCellsOneByOne = 64;

}  // namespace

void CellExactTableView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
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
