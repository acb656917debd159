#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace vorn {

// What a stretch of a source line is to the assembler, for an editor's
// colours: read by the assembler's own lexer, so that the colours never say
// other than what the assembler reads.
enum class SourcePart {
    kMnemonic,   // the name of one of the sixteen operations
    kDirective,  // .ORG, .WORD and the others (any "." and a name)
    kRegister,   // R1 or R2
    kLabel,      // a name that a ":" follows: a label's definition
    kName,       // any other name: a label or a constant used
    kNumber,
    kPunct,
    kBad,      // a character that the language does not know
    kComment,  // from ";" to the end of the line
};

struct SourceSpan {
    std::size_t offset = 0;  // bytes into the line
    std::size_t length = 0;  // bytes
    SourcePart part = SourcePart::kName;
};

// The parts of one line, in order; blanks belong to none.
std::vector<SourceSpan> SourceLineParts(std::string_view line);

}  // namespace vorn
