#include "core/text/instruction_text.h"

#include <array>

#include "core/machine/machine_state.h"

namespace vorn {
namespace {

constexpr std::array<std::string_view, 16> kMnemonics{"HLT", "LD",  "ST",   "ADD", "SUB", "MUL", "DIV", "OR",
                                                      "SHR", "SHL", "CALL", "RET", "JMP", "JS",  "JZ",  "JC"};

constexpr unsigned kHalt = 0;
constexpr unsigned kReturn = 11;
constexpr unsigned kCall = 10;

std::string Digit(unsigned value) {
    return std::to_string(value);
}

std::string Register(std::uint16_t word) {
    return RegisterBit(word) ? "R2" : "R1";
}

// Halt and return use no field: they show only those that are set.
std::string WithoutFields(std::uint16_t word) {
    std::string text(Mnemonic(OperationCode(word)));
    const bool fields = (word & 0x07FFU) != 0;
    if (RegisterBit(word)) text += " R2";
    if (fields)
        text += (RegisterBit(word) ? ", [" : " [") + Digit(BaseField(word)) + ", " + Digit(IndexField(word)) +
                ", " + Digit(Displacement(word)) + "]";
    return text;
}

}  // namespace

std::string OctalWord(std::uint16_t word) {
    std::string text(6, '0');
    for (auto i = text.rbegin(); i != text.rend(); ++i, word >>= 3) *i = static_cast<char>('0' + (word & 7U));
    return text;
}

std::string_view Mnemonic(unsigned operationCode) {
    return kMnemonics[operationCode & 15U];
}

std::string OperandText(std::uint16_t word) {
    if (BaseField(word) != 0)
        return "[" + Digit(BaseField(word)) + ", " + Digit(IndexField(word)) + ", " +
               Digit(Displacement(word)) + "]";
    std::string text = Digit(Displacement(word));
    if (IndexField(word) != 0) text += "(" + Digit(IndexField(word)) + ")";
    return text;
}

std::string InstructionText(std::uint16_t word) {
    const unsigned code = OperationCode(word);
    if (code == kHalt || code == kReturn) return WithoutFields(word);
    std::string text(Mnemonic(code));
    text += ' ';
    // Call and the jumps use no register: it is shown only when its bit is set.
    if (code < kCall || RegisterBit(word)) text += Register(word) + ", ";
    return text + OperandText(word);
}

}  // namespace vorn
