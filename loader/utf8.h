#pragma once

#include <string>
#include <string_view>

namespace vorn {

// The characters of text when it is well-formed UTF-8 (no overlong forms, no
// surrogates, nothing past U+10FFFF). False for anything else; codePoints then
// holds what came before the first fault.
bool DecodeUtf8(std::string_view text, std::u32string& codePoints);

// Appends the UTF-8 form of a character (U+0000 to U+10FFFF, no surrogate).
void AppendUtf8(std::string& text, char32_t c);

}  // namespace vorn
