#pragma once

#include <QPoint>

#include <cstdint>

#include "core/machine/machine_state.h"
#include "ui/hand_edit_delegate.h"

class QTableView;
class QWidget;

namespace vorn {

class MachineRequests;

// The listing of cells edited in place, as the debugger and the workbench
// have it: F2 edits the word or the instruction of the row, checked against
// the machine as shown (an instruction is encoded with its cells 0 to 7 as
// base cells), the error shown where it was typed. shown must outlive the
// listing; the new word goes out through the model's wordEdited.
void EditWordsInPlace(QTableView& listing, const MachineState& shown);
// The same with a delegate of the listing's own, made with CellCheck.
void EditWordsInPlace(QTableView& listing, HandEditDelegate* delegate);
// What a word or an instruction typed in place is checked against: the
// machine as shown, which must outlive the check.
HandEditDelegate::Check CellCheck(const MachineState& shown);

// What the listing asks for: a double-click toggles the row's breakpoint, a
// word typed in is a hand edit of its cell.
void SendListingRequests(QTableView& listing, MachineRequests& requests);

// The context menu of a cell of a listing: its watchpoint (checked when
// watched), the way back to its last writer, both asked of requests, and the
// edit of its word in place, at a point of the listing's viewport. The cell
// is the one clicked, even when choosing its row has scrolled the listing
// since.
void ShowCellMenu(QTableView& listing, const QPoint& position, std::uint8_t cell, bool watched,
                  MachineRequests& requests);

}  // namespace vorn
