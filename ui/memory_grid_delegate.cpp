#include "ui/memory_grid_delegate.h"

#include <QPainter>

namespace vorn {
namespace {

// Left margin of a cell text, in pixels.
constexpr int kTextMargin = 2;
// Beyond this many kept texts the store starts afresh; a grid shows far fewer.
constexpr qsizetype kMaxLaidOut = 4096;

}  // namespace

void MemoryGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    const QPalette::ColorGroup group =
        (option.state & QStyle::State_Active) ? QPalette::Active : QPalette::Inactive;
    const bool selected = option.state & QStyle::State_Selected;
    if (selected) {
        painter->fillRect(option.rect, option.palette.brush(group, QPalette::Highlight));
    }
    painter->setPen(option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    const QStaticText& text = LaidOut(index.data(Qt::DisplayRole).toString(), option.font);
    const QPoint at(option.rect.left() + kTextMargin,
                    option.rect.top() + (option.rect.height() - option.fontMetrics.height()) / 2);
    // A text wider than its cell is cut at the cell's edge.
    const bool tooWide = text.size().width() + kTextMargin > option.rect.width();
    if (tooWide) {
        painter->save();
        painter->setClipRect(option.rect, Qt::IntersectClip);
    }
    painter->drawStaticText(at, text);
    if (tooWide) {
        painter->restore();
    }
}

QSize MemoryGridDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const QString text = index.data(Qt::DisplayRole).toString();
    return {option.fontMetrics.horizontalAdvance(text) + 2 * kTextMargin, option.fontMetrics.height()};
}

const QStaticText& MemoryGridDelegate::LaidOut(const QString& text, const QFont& font) const {
    if (font != laidOutFont_ || laidOut_.size() >= kMaxLaidOut) {
        laidOut_.clear();
        laidOutFont_ = font;
    }
    auto found = laidOut_.find(text);
    if (found == laidOut_.end()) {
        QStaticText laidOut(text);
        laidOut.setTextFormat(Qt::PlainText);
        laidOut.prepare(QTransform(), font);
        found = laidOut_.insert(text, laidOut);
    }
    return found.value();
}

}  // namespace vorn
