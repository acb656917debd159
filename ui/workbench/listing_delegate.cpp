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
    if (selected) {
        painter->fillRect(option.rect, option.palette.brush(group, QPalette::Highlight));
    } else if (mark.isValid()) {
        painter->fillRect(option.rect, mark.value<QBrush>());
    }
    const QString text = index.data(Qt::DisplayRole).toString();
    if (text.isEmpty()) return;
    const QVariant own = index.data(Qt::ForegroundRole);
    QColor colour = option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text);
    if (!selected && own.isValid()) colour = own.value<QBrush>().color();
    const QWidget* widget = option.widget;
    const QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect room = option.rect.adjusted(margin, 0, -margin, 0);
    const QStaticText& laidOut = laidOut_.Of(Fitted(text, option.font, room.width()), option.font);
    const QFontMetrics metrics(option.font);
    painter->save();
    painter->setClipRect(option.rect, Qt::IntersectClip);
    painter->setFont(option.font);
    painter->setPen(colour);
    painter->drawStaticText(QPointF(room.left(), room.top() + (room.height() - metrics.height()) / 2.0),
                            laidOut);
    painter->restore();
}

// The text as it fits the width: whole, or cut with an ellipsis at its right.
QString ListingDelegate::Fitted(const QString& text, const QFont& font, int width) const {
    if (qCeil(laidOut_.Of(text, font).size().width()) <= width) return text;
    return QFontMetrics(font).elidedText(text, Qt::ElideRight, width);
}

}  // namespace vorn
