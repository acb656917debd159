#include "ui/memory_grid_view.h"

#include "ui/memory_grid_delegate.h"

namespace vorn {

MemoryGridView::MemoryGridView(QWidget* parent) : CellExactTableView(parent) {
    setItemDelegate(new MemoryGridDelegate(this));
}

QItemSelectionModel::SelectionFlags MemoryGridView::selectionCommand(const QModelIndex& index,
                                                                     const QEvent* event) const {
    // No deselecting (Ctrl with a click or Space) and no clearing by a click
    // beside the rows: the selected row stays until another is selected.
    if (!index.isValid()) {
        return QItemSelectionModel::NoUpdate;
    }
    const QItemSelectionModel::SelectionFlags command = CellExactTableView::selectionCommand(index, event);
    if (command & (QItemSelectionModel::Deselect | QItemSelectionModel::Toggle)) {
        return QItemSelectionModel::NoUpdate;
    }
    return command;
}

}  // namespace vorn
