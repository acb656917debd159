#pragma once

#include <QCache>
#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QSet>
#include <QSize>
#include <QString>

#include <array>
#include <functional>

class QPainter;
class QRect;
class QStyleOptionViewItem;

namespace vorn {

// The pixels of a grid's cells, kept by what each painting depends on: a
// cell that shows again what it showed before (most of a grid at every Step)
// costs one copy instead of laying out and drawing its glyphs anew. A look is
// kept once it comes again: the first time the cell is painted in place.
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

    // The colour that the view of a cell shows under its cells: its
    // viewport's background.
    static QColor UnderCells(const QStyleOptionViewItem& option);

private:
    // Whether the look of this hash is shown for the first time.
    bool NoteFirstShowing(size_t hash);
    static void PaintInPlace(QPainter& painter, const QRect& cell, const QColor& underlay,
                             const Paint& paint);

    QCache<Key, QPixmap> paintings_{kStoreBytes};
    static constexpr qsizetype kStoreBytes = 4 * 1024 * 1024;
    QSet<size_t> shown_;  // the looks shown, by their hash
    static constexpr qsizetype kShownLooks = 8192;
};

size_t qHash(const KeptCellPaintings::Key& key, size_t seed = 0);

}  // namespace vorn
