#include "ui/kept_cell_paintings.h"

#include <QAbstractItemView>
#include <QPaintDevice>
#include <QPainter>
#include <QRect>

#include <memory>

namespace vorn {

size_t qHash(const KeptCellPaintings::Key& key, size_t seed) {
    return qHashMulti(seed, key.text, key.size.width(), key.size.height(), key.colours[0], key.colours[1],
                      key.colours[2], key.flags[0]);
}

QColor KeptCellPaintings::UnderCells(const QStyleOptionViewItem& option) {
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    const QWidget* viewport = view != nullptr ? view->viewport() : option.widget;
    return viewport != nullptr ? viewport->palette().color(viewport->backgroundRole())
                               : option.palette.color(QPalette::Base);
}

void KeptCellPaintings::PaintCell(QPainter& painter, const QRect& cell, Key key, const QColor& underlay,
                                  const Paint& paint) {
    key.size = cell.size();
    key.ratio = painter.device()->devicePixelRatioF();
    if (const QPixmap* kept = paintings_.object(key)) {
        painter.drawPixmap(cell.topLeft(), *kept);
        return;
    }
    // A look shown for the first time (a number that grows, say) is painted
    // in place: most never come again, and a painting kept for them would
    // cost its pixels, its painter and a copy for nothing.
    if (NoteFirstShowing(qHash(key))) {
        PaintInPlace(painter, cell, underlay, paint);
        return;
    }
    auto painting = std::make_unique<QPixmap>(cell.size() * key.ratio);
    painting->setDevicePixelRatio(key.ratio);
    painting->fill(underlay);
    {
        QPainter into(painting.get());
        into.setFont(painter.font());
        paint(into);
    }
    painter.drawPixmap(cell.topLeft(), *painting);
    const qsizetype bytes = qsizetype(painting->width()) * painting->height() * painting->depth() / 8;
    if (bytes <= paintings_.maxCost()) paintings_.insert(key, painting.release(), bytes);
}

bool KeptCellPaintings::NoteFirstShowing(size_t hash) {
    if (shown_.size() >= kShownLooks) shown_.clear();
    const qsizetype before = shown_.size();
    shown_.insert(hash);
    return shown_.size() != before;
}

// The cell as its kept painting would show it: on the underlay, nothing of
// it beyond its bounds.
void KeptCellPaintings::PaintInPlace(QPainter& painter, const QRect& cell, const QColor& underlay,
                                     const Paint& paint) {
    painter.save();
    painter.setClipRect(cell, Qt::IntersectClip);
    painter.translate(cell.topLeft());
    painter.fillRect(QRect(QPoint(0, 0), cell.size()), underlay);
    paint(painter);
    painter.restore();
}

}  // namespace vorn
