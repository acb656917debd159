/*
 * Connects a table listing to in-place editing, to the program's requests and to a cell menu.
 * Edits and double-clicks leave through signals, while the menu emits its requests directly once
 * an entry is chosen. Rows stand for cell numbers throughout.
 */
#include "ui/listing_editing.h"

#include <QAction>
#include <QMenu>
#include <QTableView>

#include "core/emulator/hand_input.h"
#include "core/text/debugging_text.h"
#include "ui/core_text.h"
#include "ui/debugger_listing_model.h"
#include "ui/machine_requests.h"

namespace vorn {

HandEditDelegate::Check CellCheck(const MachineState& shown) {
    // The state is captured by reference, so each check sees the machine as it is at that moment,
    // not as it was when the delegate was made.
    return [&shown](const QModelIndex&, const QString& text) { return CellInput(text.toStdString(), shown); };
}

void EditWordsInPlace(QTableView& listing, const MachineState& shown) {
    EditWordsInPlace(listing, new HandEditDelegate(CellCheck(shown), &listing));
}

void EditWordsInPlace(QTableView& listing, HandEditDelegate* delegate) {
    // The view does not take ownership of its delegate; the overload above makes the listing its
    // parent for that reason.
    listing.setItemDelegate(delegate);
    listing.setEditTriggers(QAbstractItemView::EditKeyPressed);
    listing.setContextMenuPolicy(Qt::CustomContextMenu);
}

void SendListingRequests(QTableView& listing, MachineRequests& requests) {
    // The listing must already have its model: the cast reads it once, and a model set later would
    // not be connected.
    const auto* model = qobject_cast<const DebuggerListingModel*>(listing.model());
    QObject::connect(model, &DebuggerListingModel::wordEdited, &requests, &MachineRequests::cellEdited);
    QObject::connect(&listing, &QAbstractItemView::doubleClicked, &requests,
                     [&requests](const QModelIndex& index) {
                         emit requests.breakpointToggled(static_cast<std::uint8_t>(index.row()));
                     });
}

void ShowCellMenu(QTableView& listing, const QPoint& position, std::uint8_t cell, bool watched,
                  MachineRequests& requests) {
    QMenu menu(&listing);
    menu.setAccessibleName(CoreText(CellMenuName(cell)));
    QAction* watchEntry = menu.addAction(CoreText(kWatchCellEntry));
    watchEntry->setCheckable(true);
    watchEntry->setChecked(watched);
    QAction* backEntry = menu.addAction(CoreText(kBackToWriteEntry));
    menu.addSeparator();
    QAction* editEntry = menu.addAction(CoreText(kEditWordEntry));
    editEntry->setShortcut(Qt::Key_F2);
    // The menu blocks until it closes and gives null when dismissed, so none of the three branches
    // runs then.
    const QAction* chosen = menu.exec(listing.viewport()->mapToGlobal(position));
    if (chosen == watchEntry) emit requests.watchpointToggled(cell);
    if (chosen == backEntry) emit requests.backToWriteRequested(cell);
    if (chosen == editEntry) listing.edit(listing.model()->index(cell, DebuggerListingModel::kWordColumn));
}

}  // namespace vorn
