/*
 * Cuts the comment off a line and upper-cases the rest, by a short way for ASCII and a general one
 * that decodes characters and encodes them as UTF-8. The short way returns a view into the
 * caller's line when nothing has to change. Other results are views into processed_, which a later
 * call overwrites.
 */
#include "core/loader/line_text.h"

#include <algorithm>

#include "core/loader/cp1251.h"
#include "core/loader/utf8.h"

namespace vorn {
namespace {

constexpr char kCommentMark = '#';

bool IsAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool IsBetween(char32_t c, char32_t first, char32_t last) {
    return c >= first && c <= last;
}

}  // namespace

char32_t UpperCase(char32_t c) noexcept {
    if (IsBetween(c, U'a', U'z') || IsBetween(c, U'\u0430', U'\u044F')) {
        return c - 0x20;  // a to z, а to я
    }
    if (IsBetween(c, U'\u0450', U'\u045F')) {
        // The capitals of this row lie 0x50 lower: U+0451 becomes U+0401.
        return c - 0x50;  // ѐ to џ
    }
    if (c == U'\u0491') {
        return U'\u0490';  // ґ
    }
    // Without the exception U+00F7 would turn into U+00D7, the multiplication sign.
    if (IsBetween(c, U'\u00E0', U'\u00FE') && c != U'\u00F7') {
        return c - 0x20;  // à to þ, but not the division sign
    }
    // Its capital lies outside Latin-1, so the offset of the other letters does not reach it.
    if (c == U'\u00FF') {
        return U'\u0178';  // ÿ
    }
    return c;
}

std::string_view LineProcessor::Process(std::string_view line) {
    // The common case, a line of ASCII text, is scanned once and copied only
    // when it has lower-case letters.
    if (!asciiShortcut_) {
        return ProcessCharacters(line);
    }
    bool lowerCase = false;
    std::size_t length = 0;
    for (; length < line.size() && line[length] != kCommentMark; ++length) {
        const auto c = static_cast<unsigned char>(line[length]);
        if (c >= 0x80) {
            return ProcessCharacters(line);
        }
        lowerCase |= c >= 'a' && c <= 'z';
    }
    if (!IsAscii(line.substr(length))) {
        return ProcessCharacters(line);
    }
    const std::string_view kept = line.substr(0, length);
    return lowerCase ? UpperCaseAscii(kept) : kept;
}

std::string_view LineProcessor::UpperCaseAscii(std::string_view kept) {
    processed_.assign(kept);
    for (char& c : processed_) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - ('a' - 'A'));
        }
    }
    return processed_;
}

std::string_view LineProcessor::ProcessCharacters(std::string_view line) {
    // Without a # find gives npos, and substr keeps the whole line.
    const std::string_view kept = line.substr(0, line.find(kCommentMark));
    processed_.clear();
    // The encoding is judged on the whole line, comment included: bytes D0 90 before the # are the
    // one letter U+0410 if the comment is well-formed UTF-8 too, otherwise two code page 1251
    // characters.
    if (IsValidUtf8(line)) {
        UpperCaseUtf8(kept);
    } else {
        UpperCaseCp1251(kept);
    }
    return processed_;
}

void LineProcessor::UpperCaseUtf8(std::string_view kept) {
    for (std::size_t pos = 0; pos < kept.size();) {
        // NextCharacter moves pos on, which is why the loop has no step of its own.
        const char32_t c = NextCharacter(kept, pos);
        if (c == kNotUtf8) {
            return;  // not met: the whole line was checked first
        }
        AppendUtf8(processed_, UpperCase(c));
    }
}

void LineProcessor::UpperCaseCp1251(std::string_view kept) {
    for (char byte : kept) {
        // The result can be longer than the input: byte E0 is U+0430, its capital U+0410, stored
        // as the two bytes D0 90.
        AppendUtf8(processed_, UpperCase(Cp1251ToUnicode(static_cast<unsigned char>(byte))));
    }
}

}  // namespace vorn
