#pragma once

#include <QAbstractItemDelegate>
#include <QHash>
#include <QPalette>
#include <QStaticText>
#include <QString>

#include "ui/kept_cell_paintings.h"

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
    static QColor Underlay(const QStyleOptionViewItem& option);
    const QStaticText& LaidOut(const QString& text, const QFont& font) const;

    mutable QHash<QString, QStaticText> laidOut_;
    mutable QFont laidOutFont_;
    mutable KeptCellPaintings kept_;
};

}  // namespace vorn
