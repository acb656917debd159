#pragma once

#include "ui/cell_exact_table_view.h"

namespace vorn {

// The memory grid: whole rows, exactly one of them selected. The user may
// select another row with the mouse or the keyboard but never leave the grid
// without a selected row. The cells draw their own grid lines, so the view's
// grid is off. A change repaints its cells and no others.
class MemoryGridView : public CellExactTableView {
    Q_OBJECT
public:
    explicit MemoryGridView(QWidget* parent = nullptr);

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;
};

}  // namespace vorn
