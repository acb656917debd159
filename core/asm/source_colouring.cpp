/*
 * Cuts a source line into coloured spans by running the assembler's lexer over it. SourceLineParts
 * takes token after token, and PartOf sorts each by its kind; a name also needs a look at the
 * token behind it.
 */
#include "core/asm/source_colouring.h"

#include "core/asm/source_lexer.h"
#include "core/text/instruction_text.h"

namespace vorn {
namespace {

constexpr unsigned kOperationCodes = 16;

bool IsMnemonic(std::string_view name) {
    for (unsigned code = 0; code < kOperationCodes; ++code)
        if (SameName(name, Mnemonic(code))) return true;
    return false;
}

SourcePart NamePart(std::string_view name, const LineLexer& after) {
    // Tested first, so that a register's or an operation's name before a colon is coloured as a
    // label.
    if (after.Peek().Is(':')) return SourcePart::kLabel;
    if (SameName(name, "R1") || SameName(name, "R2")) return SourcePart::kRegister;
    return IsMnemonic(name) ? SourcePart::kMnemonic : SourcePart::kName;
}

SourcePart PartOf(const Token& token, const LineLexer& after) {
    switch (token.kind) {
        case TokenKind::kName:
            return NamePart(token.text, after);
        case TokenKind::kDirective:
            return SourcePart::kDirective;
        case TokenKind::kNumber:
            return SourcePart::kNumber;
        case TokenKind::kPunct:
            return SourcePart::kPunct;
        default:
            return SourcePart::kBad;
    }
}

}  // namespace

std::vector<SourceSpan> SourceLineParts(std::string_view line) {
    std::vector<SourceSpan> parts;
    LineLexer lexer(line);
    while (true) {
        const Token token = lexer.Next();
        if (token.kind == TokenKind::kEnd) {
            // The end token starts at the ";" or at the line's end. In "ST R1 ; x" it starts at 6
            // of 9 bytes, giving a comment of 3; trailing blanks alone give none.
            if (token.offset < line.size())
                parts.push_back({token.offset, line.size() - token.offset, SourcePart::kComment});
            return parts;
        }
        parts.push_back({token.offset, token.text.size(), PartOf(token, lexer)});
    }
}

}  // namespace vorn
