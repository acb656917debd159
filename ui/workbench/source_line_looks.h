#pragma once

#include <QHashFunctions>
#include <QList>
#include <QPalette>
#include <QSize>
#include <QString>
#include <QTextLayout>

namespace vorn {

// What a source line's text looks like in the editor's viewport, as far as
// its pixels go, for the editor's own font and tab stops (a change of them
// empties the store): its text with the colours of its parts and the
// selections over it, SAK's shade, its place and size, the palette.
struct TextLineLook {
    int line = 0;
    QString text;
    QList<QTextLayout::FormatRange> colouring;
    QList<QTextLayout::FormatRange> selections;
    bool executing = false;
    bool dark = false;
    QSize size;
    qreal left = 0;       // where the text starts, scrolled to the side
    qreal textWidth = 0;  // its laid out width
    int shadeRight = 0;   // where SAK's shade ends
    qint64 palette = 0;   // the palettes' keys and groups, the editor's and its viewport's
    qint64 viewportPalette = 0;
    int groups = 0;
    qreal ratio = 1;
    bool operator==(const TextLineLook& other) const = default;
};

inline size_t qHash(const TextLineLook& look, size_t seed) {
    return qHashMulti(seed, look.line, look.text, look.executing, look.size.width(), look.size.height(),
                      look.left);
}

// What the margin shows beside a line: its number, its marks, its size.
struct MarginLineLook {
    int line = 0;
    int marks = 0;
    QSize size;
    int lineHeight = 0;
    bool dark = false;
    qreal ratio = 1;
    bool operator==(const MarginLineLook& other) const = default;
};

inline size_t qHash(const MarginLineLook& look, size_t seed) {
    return qHashMulti(seed, look.line, look.marks, look.size.width(), look.size.height(), look.dark);
}

}  // namespace vorn
