#include "ui/monospaced_glyphs.h"

#include <QFont>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QList>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vorn {
namespace {

// The advance of every character where the font gives the Latin-1 ones one;
// else none.
qreal CommonAdvance(const QFont& font) {
    if (!QFontInfo(font).fixedPitch()) return 0;
    const QFontMetricsF metrics(font);
    const qreal advance = metrics.horizontalAdvance(QLatin1Char('0'));
    const QString sample = QStringLiteral(" ()-0123456789;=ABCDEFKPRSWX_abcmw");
    return std::abs(metrics.horizontalAdvance(sample) - advance * qreal(sample.size())) < 0.01 ? advance : 0;
}

}  // namespace

MonospacedGlyphs::MonospacedGlyphs(const QFont& font) : advance_(CommonAdvance(font)) {
    if (advance_ <= 0) return;
    font_ = QRawFont::fromFont(font);
    for (char16_t code = 0; code < glyphs_.size(); ++code) {
        const QList<quint32> glyph = font_.glyphIndexesForString(QString(QChar(code)));
        glyphs_[code] = glyph.size() == 1 ? glyph.front() : 0;
    }
}

bool MonospacedGlyphs::Cover(QStringView characters) const {
    return advance_ > 0 && std::all_of(characters.cbegin(), characters.cend(), [this](QChar c) {
               return c.unicode() < glyphs_.size() && glyphs_[c.unicode()] != 0;
           });
}

void MonospacedGlyphs::Draw(QPainter& painter, QPointF first, QStringView characters) const {
    QList<quint32> indexes;
    QList<QPointF> positions;
    indexes.reserve(characters.size());
    positions.reserve(characters.size());
    for (qsizetype at = 0; at < characters.size(); ++at) {
        indexes.append(glyphs_[characters[at].unicode()]);
        positions.append(QPointF(qreal(at) * advance_, 0));
    }
    QGlyphRun run;
    run.setRawFont(font_);
    run.setGlyphIndexes(indexes);
    run.setPositions(positions);
    painter.drawGlyphRun(first, run);
}

}  // namespace vorn
