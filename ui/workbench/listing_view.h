#pragma once

#include <QBrush>
#include <QList>
#include <QString>
#include <QTableView>

#include <optional>
#include <vector>

namespace vorn {

// The workbench's listing: a table view that repaints, of the cells its
// model says changed, only those whose text or colours differ from what they
// show. The listing's model reports whole rows when SAK's arrow moves or a
// mark comes or goes, where one cell of the row changed.
class WorkbenchListingView : public QTableView {
    Q_OBJECT
public:
    explicit WorkbenchListingView(QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;

protected:
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles = QList<int>()) override;

private:
    // What a cell shows: its text and its colours.
    struct Shown {
        QString text;
        QBrush foreground;
        QBrush background;
        bool operator==(const Shown&) const = default;
    };
    Shown ShownAt(const QModelIndex& cell) const;
    // Takes what the cell shows now; true when it differs from what it showed.
    bool Changed(const QModelIndex& cell);
    void ForgetShown();

    std::vector<std::optional<Shown>> shown_;  // by row and column; none: not known
};

}  // namespace vorn
