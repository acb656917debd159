#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/machine/machine_state.h"

namespace vorn::fuzz {

// The instruction cycle target's input: the registers, a step bound and as
// many memory words as the bytes hold (the rest of memory 0), little-endian.
//   0 RA  1 SAK  2-3 RS  4-5 RK  6-7 R1  8-9 R2  10 PC  11 RP  12-13 bound
//   14... Memory[0], Memory[1], ...
struct MachineImage {
    MachineState state;
    std::uint32_t bound = 0;  // steps for RunProgramFor, below kLargestBound + 1
};

inline constexpr std::size_t kRegisterBytes = 14;
inline constexpr std::uint32_t kLargestBound = 2047;

inline MachineImage DecodeImage(const std::uint8_t* data, std::size_t size) {
    const auto byte = [&](std::size_t i) -> std::uint8_t { return i < size ? data[i] : 0; };
    const auto word = [&](std::size_t i) { return static_cast<std::uint16_t>(byte(i) | byte(i + 1) << 8); };
    MachineImage image;
    MachineState& s = image.state;
    s.RA = byte(0);
    s.SAK = byte(1);
    s.RS = word(2);
    s.RK = word(4);
    s.R = {static_cast<Word>(word(6)), static_cast<Word>(word(8))};
    s.PC = byte(10);
    s.RP = byte(11) & (kFlagS | kFlagZ | kFlagC);  // bits 3 to 7 are always 0
    image.bound = word(12) % (kLargestBound + 1);
    for (std::size_t cell = 0; cell < s.Memory.size() && kRegisterBytes + 2 * cell < size; ++cell) {
        s.Memory[cell] = static_cast<Word>(word(kRegisterBytes + 2 * cell));
    }
    return image;
}

inline std::vector<std::uint8_t> EncodeImage(const MachineImage& image) {
    std::vector<std::uint8_t> bytes;
    const auto put = [&bytes](unsigned value, int count) {
        for (int k = 0; k < count; ++k) bytes.push_back(static_cast<std::uint8_t>(value >> 8 * k));
    };
    const MachineState& s = image.state;
    put(s.RA, 1);
    put(s.SAK, 1);
    put(s.RS, 2);
    put(s.RK, 2);
    put(Pattern(s.R[0]), 2);
    put(Pattern(s.R[1]), 2);
    put(s.PC, 1);
    put(s.RP, 1);
    put(image.bound, 2);
    for (const Word w : s.Memory) put(Pattern(w), 2);
    return bytes;
}

}  // namespace vorn::fuzz
