#include "ui/workbench/listing_delegate.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QtMath>

namespace vorn {
namespace {

// Beyond this many kept texts the store starts afresh: a listing shows far
// fewer at a time.
constexpr qsizetype kMaxLaidOut = 2048;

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
    const QStaticText& laidOut = LaidOut(Fitted(text, option.font, room.width()), option.font);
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
    if (qCeil(LaidOut(text, font).size().width()) <= width) return text;
    return QFontMetrics(font).elidedText(text, Qt::ElideRight, width);
}

const QStaticText& ListingDelegate::LaidOut(const QString& text, const QFont& font) const {
    if (font != laidOutFont_ || laidOut_.size() >= kMaxLaidOut) {
        laidOut_.clear();
        laidOutFont_ = font;
    }
    auto found = laidOut_.find(text);
    if (found == laidOut_.end()) {
        QStaticText laidOut(text);
        laidOut.setTextFormat(Qt::PlainText);
        laidOut.setPerformanceHint(QStaticText::AggressiveCaching);
        laidOut.prepare(QTransform(), font);
        found = laidOut_.insert(text, laidOut);
    }
    return found.value();
}

}  // namespace vorn
