/*
 * Draws single lines of fixed-pitch text straight from glyph indexes, without laying them out. The
 * constructor fills a table from character code to glyph, and stays without an advance if the font
 * does not suit. Callers ask Cover first, since the drawing methods look characters up unchecked.
 * DrawReaching and DrawRight both end in Draw, which places the glyphs by multiples of the one
 * advance.
 */
#include "ui/monospaced_glyphs.h"

#include <QFont>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QList>
#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <cmath>
#include <vector>

namespace vorn {
namespace {

// The advance of every character where the font gives the Latin-1 ones one;
// else none.
qreal CommonAdvance(const QFont& font) {
    if (!QFontInfo(font).fixedPitch()) return 0;
    const QFontMetricsF metrics(font);
    const qreal advance = metrics.horizontalAdvance(QLatin1Char('0'));
    const QString sample = QStringLiteral(" ()-0123456789;=ABCDEFKPRSWX_abcmw");
    // The whole sample must be as wide as its length times the advance of a zero, within a
    // hundredth of a pixel; kerning or a single odd width shows up in the sum.
    return std::abs(metrics.horizontalAdvance(sample) - advance * qreal(sample.size())) < 0.01 ? advance : 0;
}

}  // namespace

MonospacedGlyphs::MonospacedGlyphs(const QFont& font) : advance_(CommonAdvance(font)) {
    if (advance_ <= 0) return;
    const QFontMetricsF metrics(font);
    ascent_ = metrics.ascent();
    height_ = metrics.height();
    font_ = QRawFont::fromFont(font);
    for (char16_t code = 0; code < glyphs_.size(); ++code) {
        const QList<quint32> glyph = font_.glyphIndexesForString(QString(QChar(code)));
        // Glyph 0 is the font's missing glyph, so it also marks characters that do not map to
        // exactly one glyph; Cover refuses both.
        glyphs_[code] = glyph.size() == 1 ? glyph.front() : 0;
    }
}

bool MonospacedGlyphs::Cover(QStringView characters) const {
    return advance_ > 0 && std::all_of(characters.cbegin(), characters.cend(), [this](QChar c) {
               return c.unicode() < glyphs_.size() && glyphs_[c.unicode()] != 0;
           });
}

std::pair<qsizetype, qsizetype> MonospacedGlyphs::Reaching(qreal left, qsizetype length, const QRect& part,
                                                           qreal reach) const {
    // Rounds outwards to take in partly touched characters. With an advance of 8, left 10, reach 2
    // and a part from 30 to 49, the bounds are floor(18 / 8) = 2 and ceil(42 / 8) = 6, so
    // characters 2 to 5 are drawn.
    const auto first = std::clamp<qsizetype>(
        static_cast<qsizetype>(std::floor((qreal(part.left()) - left - reach) / advance_)), 0, length);
    const auto end = std::clamp<qsizetype>(
        static_cast<qsizetype>(std::ceil((qreal(part.right() + 1) - left + reach) / advance_)), first,
        length);
    return {first, end};
}

void MonospacedGlyphs::DrawReaching(QPainter& painter, const QRect& place, QStringView line,
                                    const QRegion& parts, qreal reach) const {
    std::vector<std::pair<qsizetype, qsizetype>> runs;
    for (const QRect& part : parts) {
        const auto run = Reaching(place.x(), line.size(), part, reach);
        if (run.first < run.second) runs.push_back(run);
    }
    // Draw skips repeats by looking only at the furthest end so far, which needs the runs in
    // order.
    std::sort(runs.begin(), runs.end());
    Draw(painter, place.x(), place, line, runs);
}

void MonospacedGlyphs::DrawRight(QPainter& painter, const QRect& place, QStringView line) const {
    Draw(painter, place.x() + place.width() - qreal(line.size()) * advance_, place, line, {{0, line.size()}});
}

// The characters of line in runs (sorted by their first), each once, one
// advance apart from left on, on the baseline of a line in the middle of
// place.
void MonospacedGlyphs::Draw(QPainter& painter, qreal left, const QRect& place, QStringView line,
                            const std::vector<std::pair<qsizetype, qsizetype>>& runs) const {
    QList<quint32> indexes;
    QList<QPointF> positions;
    qsizetype next = 0;
    for (const auto& [first, end] : runs) {
        // Runs may overlap: after 0 to 5, a run from 3 to 8 starts at 5. Drawing a glyph twice
        // would darken its smoothed edges.
        for (qsizetype at = std::max(first, next); at < end; ++at) {
            indexes.append(glyphs_[line[at].unicode()]);
            positions.append(QPointF(qreal(at) * advance_, 0));
        }
        next = std::max(next, end);
    }
    if (indexes.isEmpty()) return;
    QGlyphRun run;
    run.setRawFont(font_);
    run.setGlyphIndexes(indexes);
    run.setPositions(positions);
    painter.drawGlyphRun(QPointF(left, place.y() + (place.height() - height_) / 2 + ascent_), run);
}

}  // namespace vorn
