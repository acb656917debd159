#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/machine/machine_state.h"
#include "core/machine/registers.h"

namespace vorn {

// "%.2x (%d)": two upper-case hexadecimal digits, a blank, the decimal address
// in parentheses, e.g. "0A (10)".
std::string AddressLabel(std::uint8_t cell);

// The low count bits of value, most significant first (zeros past bit 15).
std::string BinaryText(std::uint8_t count, std::uint16_t value);

// Octal digits without leading zeros; 0 gives "0".
std::string OctalText(std::uint16_t value);

// Columns 1 to 8 of a memory grid row: КОР, R, B, X, D in binary, then the
// word in octal, as four hexadecimal digits and as a signed decimal number.
using MemoryRow = std::array<std::string, 8>;
MemoryRow MemoryRowTexts(Word word);

// The register lines RA, PC, SAK, RS, RK, R1, R2, RP and the flags line.
using RegisterTexts = std::array<std::string, kRegisterCount + 1>;
RegisterTexts RegisterLines(const MachineState& state);
// The number of characters of the longest line RegisterLines can give: a
// 16-bit register at 0x8000 (-32768 signed, 32768 unsigned), an 8-bit one at 255.
std::size_t LongestRegisterLine();

}  // namespace vorn
