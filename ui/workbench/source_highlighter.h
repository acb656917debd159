#pragma once

#include <QSyntaxHighlighter>
#include <QTextCharFormat>

#include <array>

#include "core/asm/source_colouring.h"

class QTextDocument;

namespace vorn {

// Colours an assembler source line by line with the parts that the
// assembler's own lexer reads (SourceLineParts); light or dark colours to
// suit the palette.
class SourceHighlighter : public QSyntaxHighlighter {
    Q_OBJECT
public:
    explicit SourceHighlighter(QTextDocument* document);

    // Picks the colours for a dark or a light background and colours again.
    void UseDarkColours(bool dark);

protected:
    void highlightBlock(const QString& text) override;

private:
    static constexpr std::size_t kParts = static_cast<std::size_t>(SourcePart::kComment) + 1;
    std::array<QTextCharFormat, kParts> formats_;
};

// The UTF-16 positions of a line's UTF-8 byte offsets: entry i is where
// byte i starts (and entry size the end).
std::vector<int> Utf16Positions(const QString& text, const QByteArray& utf8);

}  // namespace vorn
