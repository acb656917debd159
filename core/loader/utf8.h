#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vorn {

// What NextCharacter gives for bytes that are not well-formed UTF-8.
inline constexpr char32_t kNotUtf8 = 0xFFFFFFFF;

// The character that starts at pos (below text.size()), pos moved behind it;
// kNotUtf8 when the bytes there are not well-formed UTF-8 (then pos stays).
char32_t NextCharacter(std::string_view text, std::size_t& pos);

// Whether text is well-formed UTF-8.
bool IsValidUtf8(std::string_view text);

// The longest start of text of at most size bytes that cuts no character:
// the cut goes back over the continuation bytes of the character at size.
std::string_view CutAtCharacter(std::string_view text, std::size_t size);

// The characters of text when it is well-formed UTF-8 (no overlong forms, no
// surrogates, nothing past U+10FFFF). False for anything else; codePoints then
// holds what came before the first fault.
bool DecodeUtf8(std::string_view text, std::u32string& codePoints);

// Appends the UTF-8 form of a character (U+0000 to U+10FFFF, no surrogate).
void AppendUtf8(std::string& text, char32_t c);

}  // namespace vorn
