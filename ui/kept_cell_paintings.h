#pragma once

#include <QCache>
#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QSize>
#include <QString>

#include <array>
#include <functional>

class QPainter;
class QRect;

namespace vorn {

// The pixels of a grid's cells, kept by what each painting depends on: a
// cell that shows again what it showed before (most of a grid at every Step)
// costs one copy instead of laying out and drawing its glyphs anew.
class KeptCellPaintings {
public:
    // Everything a cell's painting depends on, as its delegate knows it.
    struct Key {
        QString text;
        QSize size;
        std::array<QRgb, 6> colours{};
        std::array<int, 4> flags{};
        QFont font;
        qreal ratio = 1;
        bool operator==(const Key& other) const = default;
    };
    // Paints into a painter whose origin is the cell's top left corner.
    using Paint = std::function<void(QPainter& painter)>;

    // Paints the cell at its place on painter from the painting kept for key,
    // first making it with paint over underlay, the colour under the cell,
    // when none is kept.
    void PaintCell(QPainter& painter, const QRect& cell, Key key, const QColor& underlay, const Paint& paint);

private:
    QCache<Key, QPixmap> paintings_{kStoreBytes};
    static constexpr qsizetype kStoreBytes = 4 * 1024 * 1024;
};

size_t qHash(const KeptCellPaintings::Key& key, size_t seed = 0);

}  // namespace vorn
