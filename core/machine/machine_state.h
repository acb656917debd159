#pragma once

#include <array>
#include <cstdint>

#include "core/machine/instruction_word.h"

namespace vorn {

inline constexpr int kMemoryCells = 256;

using Word = std::int16_t;
using MemoryArray = std::array<Word, kMemoryCells>;

// Flag bits of RP; bits 3 to 7 are always 0.
inline constexpr std::uint8_t kFlagS = 1;
inline constexpr std::uint8_t kFlagZ = 2;
inline constexpr std::uint8_t kFlagC = 4;

// The link cell that call writes and return reads.
inline constexpr std::uint8_t kLinkCell = 8;

// Everything the Vorn holds. A plain record: all zero at program start,
// never reset; the loader writes cells and SAK, the instruction cycle
// everything, the windows only read it.
struct MachineState {
    MemoryArray Memory{};     // 256 signed 16-bit words
    std::uint8_t RA = 0;      // address register
    std::uint8_t SAK = 0;     // address of the next instruction
    std::uint16_t RS = 0;     // word register
    std::uint16_t RK = 0;     // instruction register
    std::array<Word, 2> R{};  // general registers: R[0] is R1, R[1] is R2
    std::uint8_t PC = 0;      // effective address (shift count)
    std::uint8_t RP = 0;      // flags: S bit 0, Z bit 1, C bit 2

    bool operator==(const MachineState&) const = default;
};

// The unsigned 16-bit pattern of a word.
constexpr std::uint16_t Pattern(Word w) {
    return static_cast<std::uint16_t>(w);
}

}  // namespace vorn
