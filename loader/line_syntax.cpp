/*
 * Reads one test file line by its characters alone: ReadOctal turns digits into a value, BareWord
 * accepts a line holding just an octal word, and KindOf sorts a line by its section letters.
 */
#include "loader/line_syntax.h"

#include <algorithm>
#include <cstddef>

namespace vorn {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

// The caller passes decimal digits only. The value stops at kLargestWord + 1, so a long run cannot
// overflow and still reads as too large.
OctalRun ReadOctal(std::string_view digits) {
    OctalRun run;
    for (const char digit : digits) {
        run.hasDecimalDigit |= digit > '7';
        run.value = std::min(run.value * 8 + static_cast<std::uint32_t>(digit - '0'), kLargestWord + 1);
    }
    return run;
}

// "011400 # x" gives 4864; "200000" is 65536 and gives nothing.
std::optional<std::uint16_t> BareWord(std::string_view line) {
    std::size_t digits = 0;
    while (digits < line.size() && line[digits] >= '0' && line[digits] <= '7') {
        ++digits;
    }
    std::size_t rest = digits;
    while (rest < line.size() && IsBlank(line[rest])) {
        ++rest;
    }
    if (digits == 0 || (rest < line.size() && line[rest] != '#')) {
        return std::nullopt;
    }
    const OctalRun run = ReadOctal(line.substr(0, digits));
    if (run.value > kLargestWord) {
        return std::nullopt;
    }
    return static_cast<std::uint16_t>(run.value);
}

LineKind KindOf(std::string_view line) {
    bool start = false;
    bool base = false;
    for (std::size_t i = 1; i < line.size(); ++i) {
        if (line[i] != 'A') {
            continue;
        }
        // SA wins at once; RA outranks BA wherever each stands.
        switch (line[i - 1]) {
            case 'S':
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
