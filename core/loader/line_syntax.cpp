/*
 * Recognises what a line holds by plain scanning: runs of octal digits, lines that are a bare
 * word, and the keyword that gives a line its kind. ReadOctal and BareWord both hold a value at
 * kLargestWord + 1, so one comparison tells an oversize word from a valid one. ReadOctal expects
 * decimal digits only, while BareWord checks the characters itself.
 */
#include "core/loader/line_syntax.h"

#include <algorithm>
#include <cstddef>

namespace vorn {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

}  // namespace

OctalRun ReadOctal(std::string_view digits) {
    OctalRun run;
    for (const char digit : digits) {
        run.hasDecimalDigit |= digit > '7';
        // Once at 65536 the value stays there, since 65536 * 8 + digit is cut back again, and the
        // product fits in 32 bits.
        run.value = std::min(run.value * 8 + static_cast<std::uint32_t>(digit - '0'), kLargestWord + 1);
    }
    return run;
}

std::optional<std::uint16_t> BareWord(std::string_view line) {
    // One pass reads the digits and their value together.
    std::uint32_t value = 0;
    std::size_t rest = 0;
    for (; rest < line.size(); ++rest) {
        // Characters below '0' wrap to large unsigned values, so the one test against 7 rejects
        // them along with 8, 9 and letters.
        const auto digit = static_cast<std::uint32_t>(static_cast<unsigned char>(line[rest]) - '0');
        if (digit > 7) {
            break;
        }
        value = std::min(value * 8 + digit, kLargestWord + 1);
    }
    if (rest == 0 || value > kLargestWord) {
        return std::nullopt;
    }
    while (rest < line.size() && IsBlank(line[rest])) {
        ++rest;
    }
    // "17 #x" gives 15; "17 5" and "18" give none.
    if (rest < line.size() && line[rest] != '#') {
        return std::nullopt;
    }
    return static_cast<std::uint16_t>(value);
}

LineKind KindOf(std::string_view line) {
    bool start = false;
    bool base = false;
    for (std::size_t i = 1; i < line.size(); ++i) {
        if (line[i] != 'A') {
            continue;
        }
        switch (line[i - 1]) {
            case 'S':
                // SA settles the kind at once, while RA and BA are only noted, as an SA may still
                // follow; "BA RA" gives Start.
                return LineKind::Segment;
            case 'R':
                start = true;
                break;
            case 'B':
                base = true;
                break;
            default:
                break;
        }
    }
    return start ? LineKind::Start : base ? LineKind::Base : LineKind::Other;
}

}  // namespace vorn
