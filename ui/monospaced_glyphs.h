#pragma once

#include <QRawFont>
#include <QRect>
#include <QStringView>

#include <array>
#include <utility>
#include <vector>

class QFont;
class QPainter;
class QRegion;

namespace vorn {

// The glyphs of a font in which every Latin-1 character has one advance (a
// monospaced font that has them all), to draw a run of characters where a
// text's layout would place them without laying the text out: shaping a
// line costs more than drawing the few glyphs of it that changed.
class MonospacedGlyphs {
public:
    MonospacedGlyphs() = default;  // empty
    // Empty for a font whose characters differ in advance.
    explicit MonospacedGlyphs(const QFont& font);

    qreal Advance() const { return advance_; }
    // Whether the font has a glyph of its own for every character: for one it
    // lacks, a text's layout would take another font's.
    bool Cover(QStringView characters) const;
    // Of the characters of line laid from the left of place and in its
    // middle, those whose glyphs reach into parts (a glyph reaching reach
    // pixels past its advance either side), each drawn once however many
    // parts it reaches: a glyph drawn twice over the same pixels blends its
    // edges darker.
    void DrawReaching(QPainter& painter, const QRect& place, QStringView line, const QRegion& parts,
                      qreal reach) const;
    // A line where a text's layout aligned to the right of place and in its
    // middle puts it.
    void DrawRight(QPainter& painter, const QRect& place, QStringView line) const;

private:
    // Of a line of length characters laid from left on, the first and the end
    // of those whose glyphs reach into part, a glyph reaching reach pixels
    // past its advance either side.
    std::pair<qsizetype, qsizetype> Reaching(qreal left, qsizetype length, const QRect& part,
                                             qreal reach) const;
    void Draw(QPainter& painter, qreal left, const QRect& place, QStringView line,
              const std::vector<std::pair<qsizetype, qsizetype>>& runs) const;

    qreal advance_ = 0;
    qreal ascent_ = 0;
    qreal height_ = 0;
    QRawFont font_;
    std::array<quint32, 256> glyphs_{};
};

}  // namespace vorn
