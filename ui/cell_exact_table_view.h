#pragma once

#include <QTableView>

namespace vorn {

// A table view whose changed cells repaint themselves and no others: the
// toolkit's view marks a changed range one pixel taller and wider than it is
// (its far corner counted in), and so repaints the whole row below it too,
// while a single cell it marks exactly.
class CellExactTableView : public QTableView {
    Q_OBJECT
public:
    using QTableView::QTableView;

protected:
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles = QList<int>()) override;
};

}  // namespace vorn
