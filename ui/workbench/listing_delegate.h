#pragma once

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QString>

#include "ui/hand_edit_delegate.h"
#include "ui/kept_cell_paintings.h"
#include "ui/laid_out_texts.h"

namespace vorn {

// The workbench listing's cells as the toolkit's item delegate paints them,
// pixel for pixel, without laying a text out anew at each paint, and from
// the pixels kept of an earlier painting where it shows the same: a cell's
// background (the selection, or the change mark), then its text from the
// cell's margin, centred in its height and elided at its right when it does
// not fit. A cell that has the focus frame is left to the toolkit. Words and
// instructions are edited in place as HandEditDelegate edits them.
class ListingDelegate : public HandEditDelegate {
    Q_OBJECT
public:
    using HandEditDelegate::HandEditDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    void PaintCell(QPainter& into, const QStyleOptionViewItem& option, const QBrush& fill,
                   const QString& text, const QColor& colour) const;
    QString Fitted(const QString& text, const QFont& font, int width) const;

    // Beyond this many kept texts the store starts afresh: a listing shows far
    // fewer at a time.
    static constexpr qsizetype kMaxLaidOut = 2048;
    mutable LaidOutTexts laidOut_{kMaxLaidOut, QStaticText::AggressiveCaching};
    mutable KeptCellPaintings looks_;  // the cells it paints itself
};

}  // namespace vorn
