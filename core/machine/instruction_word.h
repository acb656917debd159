#pragma once

#include <cstdint>

namespace vorn {

// The instruction word, most significant bit first: the operation code (4
// bits), the register bit R (1), the base cell B (3), the index cell X (3)
// and the displacement D (5). This header is its only encoder and decoder.
inline constexpr unsigned kOperationShift = 12;
inline constexpr unsigned kRegisterShift = 11;
inline constexpr unsigned kBaseShift = 8;
inline constexpr unsigned kIndexShift = 5;

// The widths of the fields, in bits.
inline constexpr unsigned kOperationBits = 16 - kOperationShift;
inline constexpr unsigned kRegisterBits = kOperationShift - kRegisterShift;
inline constexpr unsigned kBaseBits = kRegisterShift - kBaseShift;
inline constexpr unsigned kIndexBits = kBaseShift - kIndexShift;
inline constexpr unsigned kDisplacementBits = kIndexShift;

// B and X name cells 0 to 7; D counts 0 to 31.
inline constexpr unsigned kLargestCellField = 7;
inline constexpr unsigned kLargestDisplacement = 31;

// Fields of an instruction word, cut from its unsigned 16-bit pattern.
constexpr unsigned OperationCode(std::uint16_t w) {
    return w >> kOperationShift;
}
constexpr unsigned RegisterBit(std::uint16_t w) {
    return (w >> kRegisterShift) & 1U;
}
constexpr unsigned BaseField(std::uint16_t w) {
    return (w >> kBaseShift) & kLargestCellField;
}
constexpr unsigned IndexField(std::uint16_t w) {
    return (w >> kIndexShift) & kLargestCellField;
}
constexpr unsigned Displacement(std::uint16_t w) {
    return w & kLargestDisplacement;
}

// The five fields of a word, each in its own range.
struct InstructionFields {
    unsigned operation = 0;     // 0 to 15
    unsigned registerBit = 0;   // 0 (R1) or 1 (R2)
    unsigned base = 0;          // 0 to 7
    unsigned index = 0;         // 0 to 7
    unsigned displacement = 0;  // 0 to 31

    bool operator==(const InstructionFields&) const = default;
};

// The word of five fields; a field out of its range is cut to its bits.
constexpr std::uint16_t EncodeInstruction(const InstructionFields& f) {
    return static_cast<std::uint16_t>(
        (f.operation & 15U) << kOperationShift | (f.registerBit & 1U) << kRegisterShift |
        (f.base & kLargestCellField) << kBaseShift | (f.index & kLargestCellField) << kIndexShift |
        (f.displacement & kLargestDisplacement));
}

constexpr InstructionFields DecodeInstruction(std::uint16_t w) {
    return {OperationCode(w), RegisterBit(w), BaseField(w), IndexField(w), Displacement(w)};
}

}  // namespace vorn
