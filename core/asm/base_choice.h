#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "core/machine/instruction_word.h"

namespace vorn {

inline constexpr unsigned kBaseCellCount = kLargestCellField + 1;  // cell 0 and the base cells 1 to 7

// The low bytes that the base cells hold as a program is loaded, for those
// that the address form may use: cell 0 and the cells the program declares.
using BaseValues = std::array<std::optional<std::uint8_t>, kBaseCellCount>;

struct BaseChoice {
    unsigned base = 0;          // B
    unsigned displacement = 0;  // D
};

// B and D that reach address: cell 0 when it reaches, else the base with the
// smallest displacement, the lower cell on a tie. Empty when none reaches.
std::optional<BaseChoice> ChooseBase(const BaseValues& bases, std::uint8_t address);

// The usable base whose value lies nearest to address, either side, modulo
// 256; the lower cell on a tie. Empty when there is no usable base at all.
std::optional<unsigned> NearestBase(const BaseValues& bases, std::uint8_t address);

}  // namespace vorn
