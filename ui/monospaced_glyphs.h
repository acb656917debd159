#pragma once

#include <QPointF>
#include <QRawFont>
#include <QStringView>

#include <array>

class QFont;
class QPainter;

namespace vorn {

// The glyphs of a font in which every Latin-1 character has one advance (a
// monospaced font that has them all), to draw a run of characters where a
// text's layout would place them without laying the text out: shaping a
// line costs more than drawing the few glyphs of it that changed.
class MonospacedGlyphs {
public:
    // Empty for a font whose characters differ in advance.
    explicit MonospacedGlyphs(const QFont& font);

    qreal Advance() const { return advance_; }
    // Whether the font has a glyph of its own for every character: for one it
    // lacks, a text's layout would take another font's.
    bool Cover(QStringView characters) const;
    // The characters from where the first stands, on the baseline.
    void Draw(QPainter& painter, QPointF first, QStringView characters) const;

private:
    qreal advance_ = 0;
    QRawFont font_;
    std::array<quint32, 256> glyphs_{};
};

}  // namespace vorn
