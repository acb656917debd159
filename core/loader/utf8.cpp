/*
 * Converts between UTF-8 and code points and checks UTF-8 text. NextCharacter does the strict
 * decoding of one character, and both IsValidUtf8 and DecodeUtf8 step through a text with it,
 * stopping at the first fault. AppendUtf8 goes the other way, while CutAtCharacter looks only at
 * continuation bytes.
 */
#include "core/loader/utf8.h"

#include <optional>

namespace vorn {
namespace {

struct SequenceForm {
    std::size_t length;  // bytes, the lead byte included
    char32_t least;      // smallest character of that length (no overlong forms)
};

// Bytes 0x80 to 0xBF only continue a character, 0xC0 and 0xC1 could start only overlong forms, and
// 0xF5 upwards would pass U+10FFFF; none of them has a form.
std::optional<SequenceForm> FormOf(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF) {
        return SequenceForm{2, 0x80};
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        return SequenceForm{3, 0x800};
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        return SequenceForm{4, 0x10000};
    }
    return std::nullopt;
}

bool IsScalarValue(char32_t c) {
    return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
}

}  // namespace

char32_t NextCharacter(std::string_view text, std::size_t& pos) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    const auto form = FormOf(lead);
    // The length is checked before the loop reads ahead, so a character cut off by the end of the
    // text is refused.
    if (!form || text.size() - pos < form->length) {
        return kNotUtf8;
    }
    // Leaves the payload bits of the lead byte: masks 0x1F, 0x0F and 0x07 for lengths 2, 3 and 4.
    // The bytes E2 82 AC give 0x2, then 0x82, then 0x20AC.
    char32_t c = lead & (0x7FU >> form->length);
    for (std::size_t k = 1; k < form->length; ++k) {
        const auto next = static_cast<unsigned char>(text[pos + k]);
        if ((next & 0xC0U) != 0x80U) {
            return kNotUtf8;
        }
        c = (c << 6) | (next & 0x3FU);
    }
    // The lead byte alone cannot rule these out: E0 80 80 decodes to 0, below 0x800, and ED A0 80
    // to the surrogate 0xD800.
    if (c < form->least || !IsScalarValue(c)) {
        return kNotUtf8;
    }
    pos += form->length;
    return c;
}

bool IsValidUtf8(std::string_view text) {
    // NextCharacter moves pos by at least one byte on success, so the loop ends.
    for (std::size_t pos = 0; pos < text.size();) {
        if (NextCharacter(text, pos) == kNotUtf8) {
            return false;
        }
    }
    return true;
}

std::string_view CutAtCharacter(std::string_view text, std::size_t size) {
    // Past this test text[size] exists, and the loop below may read it. Cutting D0 96 at 1 finds
    // the continuation byte 96 and goes back to 0, giving an empty text.
    if (text.size() <= size) return text;
    while (size > 0 && (static_cast<unsigned char>(text[size]) & 0xC0U) == 0x80U) --size;
    return text.substr(0, size);
}

bool DecodeUtf8(std::string_view text, std::u32string& codePoints) {
    codePoints.clear();
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t c = NextCharacter(text, pos);
        if (c == kNotUtf8) {
            return false;
        }
        codePoints.push_back(c);
    }
    return true;
}

void AppendUtf8(std::string& text, char32_t c) {
    const auto byte = [](char32_t bits) { return static_cast<char>(bits); };
    if (c < 0x80) {
        text.push_back(byte(c));
    } else if (c < 0x800) {
        text.push_back(byte(0xC0 | (c >> 6)));
        text.push_back(byte(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        // For 0x20AC the three bytes are E2, 82 and AC, which NextCharacter turns back into
        // 0x20AC.
        text.push_back(byte(0xE0 | (c >> 12)));
        text.push_back(byte(0x80 | ((c >> 6) & 0x3F)));
        text.push_back(byte(0x80 | (c & 0x3F)));
    } else {
        text.push_back(byte(0xF0 | (c >> 18)));
        text.push_back(byte(0x80 | ((c >> 12) & 0x3F)));
        text.push_back(byte(0x80 | ((c >> 6) & 0x3F)));
        text.push_back(byte(0x80 | (c & 0x3F)));
    }
}

}  // namespace vorn
