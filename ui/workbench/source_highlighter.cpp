/*
 * Colours each line of a document by the parts the lexer finds in it. A table of light and dark
 * colours fills one format per part, and highlighting a line picks from those formats. The lexer
 * counts UTF-8 bytes while Qt counts UTF-16 units, so each line's spans go through a map from one
 * to the other.
 */
#include "ui/workbench/source_highlighter.h"

#include <QTextDocument>

namespace vorn {
namespace {

struct PartLook {
    SourcePart part;
    QColor light;
    QColor dark;
    bool bold = false;
    bool italic = false;
};

// Rows may stand in any order, since each is filed under its own part; kName has no row.
const std::array<PartLook, 8> kLooks{{
    {SourcePart::kMnemonic, QColor(0x00, 0x3F, 0xA0), QColor(0x7C, 0xB7, 0xFF), true},
    {SourcePart::kDirective, QColor(0x8A, 0x1C, 0x9C), QColor(0xE0, 0x9C, 0xF0), true},
    {SourcePart::kRegister, QColor(0x00, 0x6E, 0x6E), QColor(0x5F, 0xD7, 0xD7)},
    {SourcePart::kLabel, QColor(0x80, 0x40, 0x00), QColor(0xFF, 0xC0, 0x70), true},
    {SourcePart::kNumber, QColor(0xA0, 0x30, 0x00), QColor(0xFF, 0x9E, 0x7A)},
    {SourcePart::kPunct, QColor(0x50, 0x50, 0x50), QColor(0xB8, 0xB8, 0xB8)},
    {SourcePart::kBad, QColor(0xC0, 0x00, 0x00), QColor(0xFF, 0x70, 0x70), true},
    {SourcePart::kComment, QColor(0x34, 0x6B, 0x22), QColor(0x8F, 0xCF, 0x7A), false, true},
}};

}  // namespace

std::vector<int> Utf16Positions(const QString& text, const QByteArray& utf8) {
    // Filling with the end position makes the extra last entry right from the start: "é;" gives 0,
    // 0, 1, 2.
    std::vector<int> positions(static_cast<std::size_t>(utf8.size()) + 1, static_cast<int>(text.size()));
    std::size_t byte = 0;
    for (int i = 0; i < text.size(); ++i) {
        const char32_t c = text.at(i).unicode();
        int bytes = c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
        if (text.at(i).isHighSurrogate()) bytes = 4;
        // The high half has already taken all four bytes of the pair.
        if (text.at(i).isLowSurrogate()) continue;
        for (int k = 0; k < bytes && byte < positions.size(); ++k) positions[byte++] = i;
    }
    return positions;
}

SourceHighlighter::SourceHighlighter(QTextDocument* document) : QSyntaxHighlighter(document) {
    UseDarkColours(false);
}

void SourceHighlighter::UseDarkColours(bool dark) {
    for (const PartLook& look : kLooks) {
        QTextCharFormat& format = formats_[static_cast<std::size_t>(look.part)];
        format.setForeground(dark ? look.dark : look.light);
        format.setFontWeight(look.bold ? QFont::Bold : QFont::Normal);
        format.setFontItalic(look.italic);
    }
    // Lines already coloured keep their old formats until highlighted again.
    rehighlight();
}

void SourceHighlighter::highlightBlock(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    const std::vector<int> at = Utf16Positions(text, utf8);
    for (const SourceSpan& span : SourceLineParts(std::string_view(utf8.constData(), utf8.size()))) {
        if (span.part == SourcePart::kName) continue;
        const int start = at[span.offset];
        // Both ends are mapped, as a span's byte length exceeds its UTF-16 length beyond ASCII.
        setFormat(start, at[span.offset + span.length] - start,
                  formats_[static_cast<std::size_t>(span.part)]);
    }
}

}  // namespace vorn
