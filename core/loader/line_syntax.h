#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace vorn {

inline constexpr std::uint32_t kLargestWord = 0177777;

// What a word line's digit run holds. The value stops growing past the
// largest word, so that runs of any length neither overflow nor wrap.
struct OctalRun {
    bool hasDecimalDigit = false;  // an 8 or a 9
    std::uint32_t value = 0;       // kLargestWord + 1 stands for anything larger
};

OctalRun ReadOctal(std::string_view digits);

// The word of a line that holds only a word: octal digits, then at most
// blanks and a comment. Such lines, the bulk of a test file, need none of
// the general handling; every other line gives none and is left to it.
std::optional<std::uint16_t> BareWord(std::string_view line);

enum class LineKind { Segment, Start, Base, Other };

// The kind of a processed line: its first keyword in the order SA, RA, BA,
// found anywhere in it.
LineKind KindOf(std::string_view line);

}  // namespace vorn
