#include "ui/workbench/listing_delegate.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QtMath>

namespace vorn {
namespace {

QPalette::ColorGroup GroupOf(const QStyleOptionViewItem& option) {
    if (!(option.state & QStyle::State_Enabled)) return QPalette::Disabled;
    return (option.state & QStyle::State_Active) ? QPalette::Normal : QPalette::Inactive;
}

}  // namespace

void ListingDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
    if (option.state & QStyle::State_HasFocus) {
        HandEditDelegate::paint(painter, option, index);
        return;
    }
    const QPalette::ColorGroup group = GroupOf(option);
    const bool selected = option.state & QStyle::State_Selected;
    const QVariant mark = index.data(Qt::BackgroundRole);
    const QBrush fill = selected         ? option.palette.brush(group, QPalette::Highlight)
                        : mark.isValid() ? mark.value<QBrush>()
                                         : QBrush();
    const QString text = index.data(Qt::DisplayRole).toString();
    const QVariant own = index.data(Qt::ForegroundRole);
    QColor colour = option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text);
    if (!selected && own.isValid()) colour = own.value<QBrush>().color();
    const auto paintCell = [&](QPainter& into) { PaintCell(into, option, fill, text, colour); };
    // A cell on a plain colour, or on none, is kept as its pixels: the
    // listing shows the same rows again and again as SAK moves.
    if (fill.style() == Qt::NoBrush || (fill.style() == Qt::SolidPattern && fill.isOpaque())) {
        KeptCellPaintings::Key key{
            text, {}, {fill.color().rgba(), colour.rgba()}, {fill.style()}, option.font};
        looks_.PaintCell(*painter, option.rect, std::move(key), KeptCellPaintings::UnderCells(option),
                         paintCell);
        return;
    }
    painter->save();
    painter->translate(option.rect.topLeft());
    paintCell(*painter);
    painter->restore();
}

// The cell at the painter's origin: its background, then its text from the
// cell's margin, centred in its height and elided at its right.
void ListingDelegate::PaintCell(QPainter& into, const QStyleOptionViewItem& option, const QBrush& fill,
                                const QString& text, const QColor& colour) const {
    const QRect cell(QPoint(0, 0), option.rect.size());
    if (fill.style() != Qt::NoBrush) into.fillRect(cell, fill);
    if (text.isEmpty()) return;
    const QWidget* widget = option.widget;
    const QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect room = cell.adjusted(margin, 0, -margin, 0);
    const QStaticText& laidOut = laidOut_.Of(Fitted(text, option.font, room.width()), option.font);
    const QFontMetrics metrics(option.font);
    into.save();
    into.setClipRect(cell, Qt::IntersectClip);
    into.setFont(option.font);
    into.setPen(colour);
    into.drawStaticText(QPointF(room.left(), room.top() + (room.height() - metrics.height()) / 2.0), laidOut);
    into.restore();
}

// The text as it fits the width: whole, or cut with an ellipsis at its right.
QString ListingDelegate::Fitted(const QString& text, const QFont& font, int width) const {
    if (qCeil(laidOut_.Of(text, font).size().width()) <= width) return text;
    return QFontMetrics(font).elidedText(text, Qt::ElideRight, width);
}

}  // namespace vorn
