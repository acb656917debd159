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

// An operation that takes an operand, with the operand's text.
std::string WithOperand(std::uint16_t word, const std::string& operand) {
    const OperationInfo& operation = OperationOf(word);
    std::string text(operation.mnemonic);
    text += ' ';
    // Call and the jumps use no register: it is shown only when its bit is set.
    if (TakesRegister(operation) || RegisterBit(word)) text += Register(word) + ", ";
    return text + operand;
}

std::string InstructionText(std::uint16_t word, std::uint8_t cellZero) {
    if (OperationOf(word).operand == OperandKind::kNone) return WithoutFields(word);
    return WithOperand(word, OperandText(word, cellZero));
}

BaseCells BaseCellsOf(const MachineState& state) {
    BaseCells cells{};
    for (std::size_t cell = 0; cell < cells.size(); ++cell)
        cells[cell] = static_cast<std::uint8_t>(state.Memory[cell]);
    return cells;
}

// The machine reaches M[B] + M[X] + D: without an index cell that is the
// cell itself, with one the cell M[B] + D that the index counts from.
std::string LabelledInstructionText(std::uint16_t word, const BaseCells& baseCells, const CellNames& names) {
    const std::uint8_t cellZero = baseCells[0];
    const OperandKind operand = OperationOf(word).operand;
    if (operand == OperandKind::kNone) return WithoutFields(word);
    if (operand == OperandKind::kCount) return InstructionText(word, cellZero);  // a number, not a cell
    const unsigned index = IndexField(word);
    const unsigned aim = baseCells[BaseField(word)] + (index == 0 ? cellZero : 0U) + Displacement(word);
    const std::string& name = names[aim & 0xFFU];
    if (name.empty()) return InstructionText(word, cellZero);
    return WithOperand(word, index == 0 ? name : name + "(" + Digit(index) + ")");
}

}  // namespace vorn
