#include "ui/memory_grid_delegate.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QtMath>
#include <algorithm>

namespace vorn {
namespace {

// Left margin of a cell text, in pixels.
constexpr int kTextMargin = 2;

}  // namespace

void MemoryGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    const QPalette::ColorGroup group =
        (option.state & QStyle::State_Active) ? QPalette::Active : QPalette::Inactive;
    const bool selected = option.state & QStyle::State_Selected;
    // A marked cell lies on its mark colour; a selected one keeps the
    // highlight and shows its mark in the colour of its text.
    const QVariant mark = index.data(Qt::BackgroundRole);
    const QBrush fill = selected         ? option.palette.brush(group, QPalette::Highlight)
                        : mark.isValid() ? mark.value<QBrush>()
                                         : QBrush();
    const QColor line = option.palette.color(group, QPalette::Mid);
    const QColor text = TextColour(option, group, index, selected, mark);
    const QString shown = index.data(Qt::DisplayRole).toString();
    const int textHeight = option.fontMetrics.height();
    const QSize size = option.rect.size();
    const auto paintCell = [&](QPainter& into) {
        // The cell's own lines: one pixel at its right and at its bottom.
        into.fillRect(size.width() - 1, 0, 1, size.height(), line);
        into.fillRect(0, size.height() - 1, size.width() - 1, 1, line);
        const QRect inner(0, 0, size.width() - 1, size.height() - 1);
        if (fill.style() != Qt::NoBrush) into.fillRect(inner, fill);
        into.setPen(text);
        DrawText(&into, inner, textHeight, laidOut_.Of(shown, option.font));
    };
    if (fill.style() != Qt::NoBrush && fill.style() != Qt::SolidPattern) {
        painter->save();
        painter->translate(option.rect.topLeft());
        paintCell(*painter);
        painter->restore();
        return;
    }
    KeptCellPaintings::Key key{
        shown, {}, {line.rgba(), text.rgba(), fill.color().rgba()}, {fill.style()}, option.font};
    kept_.PaintCell(*painter, option.rect, std::move(key), KeptCellPaintings::UnderCells(option), paintCell);
}

QColor MemoryGridDelegate::TextColour(const QStyleOptionViewItem& option, QPalette::ColorGroup group,
                                      const QModelIndex& index, bool selected, const QVariant& mark) {
    if (selected) {
        return mark.isValid() ? mark.value<QBrush>().color()
                              : option.palette.color(group, QPalette::HighlightedText);
    }
    const QVariant own = index.data(Qt::ForegroundRole);
    return own.isValid() ? own.value<QBrush>().color() : option.palette.color(group, QPalette::Text);
}

void MemoryGridDelegate::DrawText(QPainter* painter, const QRect& inner, int textHeight,
                                  const QStaticText& text) {
    // A text that would not fit gives up its margin first; beyond that it is
    // cut at the cell's edge.
    const int spare = inner.width() - qCeil(text.size().width());
    const QPoint at(inner.left() + std::clamp(spare, 0, kTextMargin),
                    inner.top() + (inner.height() - textHeight) / 2);
    const bool tooWide = spare < 0;
    if (tooWide) {
        painter->save();
        painter->setClipRect(inner, Qt::IntersectClip);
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

}  // namespace vorn
