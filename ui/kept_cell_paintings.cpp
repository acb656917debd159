#include "ui/kept_cell_paintings.h"

#include <QPaintDevice>
#include <QPainter>
#include <QRect>

#include <memory>

namespace vorn {

size_t qHash(const KeptCellPaintings::Key& key, size_t seed) {
    return qHashMulti(seed, key.text, key.size.width(), key.size.height(), key.colours[0], key.colours[1],
                      key.colours[2], key.flags[0]);
}

void KeptCellPaintings::PaintCell(QPainter& painter, const QRect& cell, Key key, const QColor& underlay,
                                  const Paint& paint) {
    key.size = cell.size();
    key.ratio = painter.device()->devicePixelRatioF();
    if (const QPixmap* kept = paintings_.object(key)) {
        painter.drawPixmap(cell.topLeft(), *kept);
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

}  // namespace vorn
