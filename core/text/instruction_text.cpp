#include "core/text/instruction_text.h"

#include "core/machine/operations.h"
#include "core/machine/registers.h"

namespace vorn {
namespace {

std::string Digit(unsigned value) {
    return std::to_string(value);
}

std::string Register(std::uint16_t word) {
    return std::string(SelectedRegister(RegisterBit(word)).text);
}

// Halt and return use no field: they show only those that are set.
std::string WithoutFields(std::uint16_t word) {
    std::string text(Mnemonic(OperationCode(word)));
    const bool fields = BaseField(word) != 0 || IndexField(word) != 0 || Displacement(word) != 0;
    if (RegisterBit(word)) text += " " + Register(word);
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
    return kOperations[operationCode % kOperationCount].mnemonic;
}

std::string OperandText(std::uint16_t word, std::uint8_t cellZero) {
    if (BaseField(word) != 0)
        return "[" + Digit(BaseField(word)) + ", " + Digit(IndexField(word)) + ", " +
               Digit(Displacement(word)) + "]";
    const unsigned index = IndexField(word);
    const unsigned reached = (index != 0 ? cellZero : 2U * cellZero) + Displacement(word);
    std::string text = Digit(reached & 0xFFU);
    if (index != 0) text += "(" + Digit(index) + ")";
    return text;
}

std::string InstructionText(std::uint16_t word, std::uint8_t cellZero) {
    const OperationInfo& operation = OperationOf(word);
    if (operation.operand == OperandKind::kNone) return WithoutFields(word);
    std::string text(operation.mnemonic);
    text += ' ';
    // Call and the jumps use no register: it is shown only when its bit is set.
    if (TakesRegister(operation) || RegisterBit(word)) text += Register(word) + ", ";
    return text + OperandText(word, cellZero);
}

}  // namespace vorn
