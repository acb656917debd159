/*
 * Turns memory cells, words and the machine's registers into the strings that the memory grid and
 * the register lines show. The number helpers at the top do the digit work; a grid row decodes its
 * word once and hands them each field with its bit width. Register lines take their layout from a
 * table of printf formats, with the binary digits appended after it.
 */
#include "core/text/memory_text.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "core/machine/registers.h"

namespace vorn {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

// The memory grid formats 256 rows at every refresh: its numbers are
// written directly rather than through printf.

// digits upper-case hexadecimal digits of value ("%.2x", "%.4x").
std::string Hex(unsigned value, int digits) {
    // Filling from the right keeps the width fixed: with 2 digits, 10 gives "0A", and bits above
    // the last digit are dropped, so 0x123 gives "23".
    std::string text(static_cast<std::size_t>(digits), '0');
    for (auto i = text.rbegin(); i != text.rend(); ++i, value >>= 4) *i = kHexDigits[value & 15U];
    return text;
}

// "%d".
std::string Decimal(int value) {
    char buffer[12];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}

// The stored format texts of the register lines use printf directives.
template <typename... Args>
std::string Format(const char* format, Args... args) {
    char buffer[64];
    // snprintf returns the full length even when it cuts the text, so a formatted line must stay
    // under 64 characters.
    const int n = std::snprintf(buffer, sizeof buffer, format, args...);
    return std::string(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
}

// "C=0; Z=0; S=0".
std::string FlagsLine(std::uint8_t rp) {
    std::string line;
    for (const FlagInfo& flag : kFlags) {
        if (!line.empty()) line += "; ";
        line += flag.text;
        line += (rp & flag.bit) != 0 ? "=1" : "=0";
    }
    return line;
}

// The register lines' format texts, in the order of the registers: the
// value in decimal, then its pattern in hexadecimal; its bits follow.
constexpr std::array<const char*, kRegisterCount> kRegisterFormats{
    " RA(10)=%d;  RA(16)=%.2X;  RA(2)=", " PC(10)=%d;  PC(16)=%.2X;  PC(2)=",
    "SAK(10)=%d; SAK(16)=%.2X; SAK(2)=", " RS(10)=%d; RS(16)=%.4X; RS(2)=",
    " RK(10)=%d; RK(16)=%.4X; RK(2)=",   " R1(10)=%d; R1(16)=%.4X; R1(2)=",
    " R2(10)=%d; R2(16)=%.4X; R2(2)=",   " RP(10)=%d; RP(16)=%X; RP(2)=",
};

}  // namespace

std::string AddressLabel(std::uint8_t cell) {
    return Hex(cell, 2) + " (" + Decimal(cell) + ")";
}

std::string BinaryText(std::uint8_t count, std::uint16_t value) {
    std::string text(count, '0');
    // Stops once value is 0, as the rest of the text is zeros already: count 4 and value 5 give
    // "0101", while count 2 keeps only "01".
    for (std::size_t i = count; i-- > 0 && value != 0; value >>= 1) {
        text[i] = static_cast<char>('0' + (value & 1));
    }
    return text;
}

std::string OctalText(std::uint16_t value) {
    std::string text;
    // do rather than while, so that 0 still yields one digit.
    do {
        text.insert(text.begin(), static_cast<char>('0' + (value & 7U)));
        value = static_cast<std::uint16_t>(value >> 3);
    } while (value != 0);
    return text;
}

MemoryRow MemoryRowTexts(Word word) {
    const std::uint16_t u = Pattern(word);
    const InstructionFields f = DecodeInstruction(u);
    const auto bits = [](unsigned width, unsigned field) {
        return BinaryText(static_cast<std::uint8_t>(width), static_cast<std::uint16_t>(field));
    };
    return {
        bits(kOperationBits, f.operation),
        bits(kRegisterBits, f.registerBit),
        bits(kBaseBits, f.base),
        bits(kIndexBits, f.index),
        bits(kDisplacementBits, f.displacement),
        OctalText(u),
        Hex(u, 4),
        Decimal(word),
    };
}

RegisterTexts RegisterLines(const MachineState& s) {
    const RegisterValues values = RegistersOf(s);
    RegisterTexts lines;
    for (const RegisterInfo& r : kRegisters) {
        const std::int32_t value = RegisterValue(values, r.name);
        // The cast keeps the low 16 bits, so -1 prints as FFFF and not as a 32-bit pattern.
        const auto pattern = static_cast<std::uint16_t>(value);
        // The enumerator picks both the format and the line, so kRegisterFormats must follow the
        // order of its values.
        const auto line = static_cast<std::size_t>(r.name);
        lines[line] = Format(kRegisterFormats[line], int{value}, unsigned{pattern}) +
                      BinaryText(static_cast<std::uint8_t>(r.bits), pattern);
    }
    lines[kRegisterCount] = FlagsLine(s.RP);
    return lines;
}

std::size_t LongestRegisterLine() {
    MachineState longest;
    // -32768 has the most characters of any signed 16-bit value; the binary digits have a fixed
    // width, so they need no extreme value.
    longest.R = {-32768, -32768};
    longest.RS = longest.RK = 0x8000;
    longest.RA = longest.SAK = longest.PC = longest.RP = 0xFF;
    std::size_t characters = 0;
    for (const std::string& line : RegisterLines(longest)) characters = std::max(characters, line.size());
    return characters;
}

}  // namespace vorn
