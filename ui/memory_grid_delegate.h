#pragma once

#include <QAbstractItemDelegate>
#include <QPalette>
#include <QStaticText>
#include <QString>

#include "ui/kept_cell_paintings.h"
#include "ui/laid_out_texts.h"

namespace vorn {

// Paints a memory grid cell: its grid lines, the selection highlight or the
// cell's mark (its background and text colours from the model) and the
// cell's text, nothing else. The laid-out texts and the cells' paintings are
// kept for reuse: from one refresh to the next most cells show the same texts
// again.
class MemoryGridDelegate : public QAbstractItemDelegate {
    Q_OBJECT
public:
    using QAbstractItemDelegate::QAbstractItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    static QColor TextColour(const QStyleOptionViewItem& option, QPalette::ColorGroup group,
                             const QModelIndex& index, bool selected, const QVariant& mark);
    static void DrawText(QPainter* painter, const QRect& inner, int textHeight, const QStaticText& text);

    // Beyond this many kept texts the store starts afresh; a grid shows far fewer.
    static constexpr qsizetype kMaxLaidOut = 4096;
    mutable LaidOutTexts laidOut_{kMaxLaidOut, QStaticText::ModerateCaching};
    mutable KeptCellPaintings kept_;
};

}  // namespace vorn
