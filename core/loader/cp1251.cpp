/*
 * Maps code page 1251 bytes to Unicode and back in three ranges: below 0x80 the value is
 * unchanged, from 0xC0 up it is shifted by a fixed offset, and the 64 bytes between go through a
 * table. The way back searches that same table, so changing an entry changes both directions
 * together. They stay inverse only while its entries are distinct and none falls in the ranges
 * handled by arithmetic.
 */
#include "core/loader/cp1251.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace vorn {
namespace {

constexpr unsigned char kFirstTableByte = 0x80;
constexpr unsigned char kFirstLetterByte = 0xC0;  // А to я follow in order
constexpr char32_t kFirstLetter = U'\u0410';
constexpr char32_t kLastLetter = U'\u044F';

// Bytes 0x80 to 0xBF.
constexpr std::array<char32_t, 64> kUpperHalf = {
    U'\u0402', U'\u0403', U'\u201A', U'\u0453', U'\u201E', U'\u2026', U'\u2020', U'\u2021',
    U'\u20AC', U'\u2030', U'\u0409', U'\u2039', U'\u040A', U'\u040C', U'\u040B', U'\u040F',
    U'\u0452', U'\u2018', U'\u2019', U'\u201C', U'\u201D', U'\u2022', U'\u2013', U'\u2014',
    U'\u0098', U'\u2122', U'\u0459', U'\u203A', U'\u045A', U'\u045C', U'\u045B', U'\u045F',
    U'\u00A0', U'\u040E', U'\u045E', U'\u0408', U'\u00A4', U'\u0490', U'\u00A6', U'\u00A7',
    U'\u0401', U'\u00A9', U'\u0404', U'\u00AB', U'\u00AC', U'\u00AD', U'\u00AE', U'\u0407',
    U'\u00B0', U'\u00B1', U'\u0406', U'\u0456', U'\u0491', U'\u00B5', U'\u00B6', U'\u00B7',
    U'\u0451', U'\u2116', U'\u0454', U'\u00BB', U'\u0458', U'\u0405', U'\u0455', U'\u0457',
};

}  // namespace

char32_t Cp1251ToUnicode(unsigned char byte) noexcept {
    if (byte < kFirstTableByte) {
        return byte;
    }
    if (byte >= kFirstLetterByte) {
        // Bytes 0xC0 to 0xFF cover U+0410 to U+044F exactly: 0xE0 gives 0x410 + 0x20 = U+0430.
        return kFirstLetter + (byte - kFirstLetterByte);
    }
    return kUpperHalf[byte - kFirstTableByte];
}

std::optional<unsigned char> UnicodeToCp1251(char32_t c) noexcept {
    if (c < kFirstTableByte) {
        return static_cast<unsigned char>(c);
    }
    if (c >= kFirstLetter && c <= kLastLetter) {
        return static_cast<unsigned char>(kFirstLetterByte + (c - kFirstLetter));
    }
    // The index found is the byte's distance from 0x80: U+2116 stands at index 57, which gives
    // 0xB9.
    const auto* found = std::find(kUpperHalf.begin(), kUpperHalf.end(), c);
    if (found == kUpperHalf.end()) {
        return std::nullopt;
    }
    return static_cast<unsigned char>(kFirstTableByte + std::distance(kUpperHalf.begin(), found));
}

}  // namespace vorn
