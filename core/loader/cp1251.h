#pragma once

#include <optional>

namespace vorn {

// The character of a code page 1251 byte. The one byte the code page leaves
// undefined, 0x98, stands for U+0098, so every byte has a character and
// converts back to itself.
char32_t Cp1251ToUnicode(unsigned char byte) noexcept;

// The code page 1251 byte of a character; none for a character that the code
// page lacks.
std::optional<unsigned char> UnicodeToCp1251(char32_t c) noexcept;

}  // namespace vorn
