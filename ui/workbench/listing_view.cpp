/*
 * Filters the model's change reports so that a cell reaches QTableView::dataChanged when its text
 * or brushes differ from those last noted. dataChanged walks the reported range and asks Changed,
 * which compares a cell with its slot in shown_ and stores the new look. The slots lie row by row,
 * so setModel ties the model's structural signals to ForgetShown, which sizes them anew.
 */
#include "ui/workbench/listing_view.h"

namespace vorn {

WorkbenchListingView::WorkbenchListingView(QWidget* parent) : QTableView(parent) {}

void WorkbenchListingView::setModel(QAbstractItemModel* model) {
    // An old model that lives on would otherwise keep clearing the slots of the new one.
    if (QAbstractItemModel* old = this->model()) disconnect(old, nullptr, this, nullptr);
    QTableView::setModel(model);
    // Comes after the base call because ForgetShown takes its size from model().
    ForgetShown();
    if (model == nullptr) return;
    // Rows or columns that move make what the cells showed unknown.
    connect(model, &QAbstractItemModel::modelReset, this, &WorkbenchListingView::ForgetShown);
    connect(model, &QAbstractItemModel::layoutChanged, this, &WorkbenchListingView::ForgetShown);
    connect(model, &QAbstractItemModel::rowsInserted, this, &WorkbenchListingView::ForgetShown);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &WorkbenchListingView::ForgetShown);
    connect(model, &QAbstractItemModel::columnsInserted, this, &WorkbenchListingView::ForgetShown);
    connect(model, &QAbstractItemModel::columnsRemoved, this, &WorkbenchListingView::ForgetShown);
}

void WorkbenchListingView::ForgetShown() {
    // An empty slot equals no look, so a cell's first report after this counts as a change.
    shown_.assign(model() != nullptr ? std::size_t(model()->rowCount()) * model()->columnCount() : 0,
                  std::nullopt);
}

WorkbenchListingView::Shown WorkbenchListingView::ShownAt(const QModelIndex& cell) const {
    return {cell.data(Qt::DisplayRole).toString(), cell.data(Qt::ForegroundRole).value<QBrush>(),
            cell.data(Qt::BackgroundRole).value<QBrush>()};
}

bool WorkbenchListingView::Changed(const QModelIndex& cell) {
    // With 4 columns, row 2 and column 3 give slot 2 * 4 + 3 = 11. A slot past the end counts as
    // changed, so the cell is still updated.
    const std::size_t at = std::size_t(cell.row()) * model()->columnCount() + cell.column();
    if (at >= shown_.size()) return true;
    Shown now = ShownAt(cell);
    if (shown_[at] == now) return false;
    shown_[at] = std::move(now);
    return true;
}

// Each cell that differs is updated by itself, its editor too when one is open.
void WorkbenchListingView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                       const QList<int>& roles) {
    // Invalid corners and child rows have no slots, so the base class takes the report whole.
    if (!topLeft.isValid() || !bottomRight.isValid() || topLeft.parent().isValid()) {
        QTableView::dataChanged(topLeft, bottomRight, roles);
        return;
    }
    for (int row = topLeft.row(); row <= bottomRight.row(); ++row) {
        for (int column = topLeft.column(); column <= bottomRight.column(); ++column) {
            const QModelIndex cell = model()->index(row, column);
            if (Changed(cell)) QTableView::dataChanged(cell, cell, roles);
        }
    }
}

}  // namespace vorn
