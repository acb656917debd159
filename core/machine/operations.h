#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "core/machine/instruction_word.h"
#include "core/machine/machine_state.h"

namespace vorn {

// The sixteen operations, each named by its code.
enum class Operation : unsigned {
    kHalt,
    kLoad,
    kStore,
    kAdd,
    kSubtract,
    kMultiply,
    kDivide,
    kOr,
    kShiftRight,
    kShiftLeft,
    kCall,
    kReturn,
    kJump,
    kJumpIfS,
    kJumpIfZ,
    kJumpIfC,
};
inline constexpr unsigned kOperationCount = 16;

constexpr unsigned CodeOf(Operation operation) {
    return static_cast<unsigned>(operation);
}

// What the B, X and D of an operation mean.
enum class OperandKind {
    kNone,    // none: halt and return ignore the fields
    kCell,    // a register and the operand cell M[E]
    kCount,   // a register and E itself, the number of places of a shift
    kTarget,  // the cell where execution goes on; no register
};

// Which flags an operation sets.
enum class FlagEffect {
    kNone,
    kArithmetic,  // C, Z and S from the exact result (division by zero sets C alone)
    kZeroRule,    // Z for a zero result, S for any other; C stays
};

struct OperationInfo {
    Operation operation;
    std::string_view mnemonic;
    OperandKind operand;
    FlagEffect flags;
    bool fallsThrough;         // execution may go on at the next cell
    std::uint8_t condition;    // the flag a conditional jump tests, else 0
    std::string_view formula;  // the operator its explanation writes ("+", "OR", "<<"), else empty
};

inline constexpr std::array<OperationInfo, kOperationCount> kOperations{{
    {Operation::kHalt, "HLT", OperandKind::kNone, FlagEffect::kNone, false, 0, ""},
    {Operation::kLoad, "LD", OperandKind::kCell, FlagEffect::kNone, true, 0, ""},
    {Operation::kStore, "ST", OperandKind::kCell, FlagEffect::kNone, true, 0, ""},
    {Operation::kAdd, "ADD", OperandKind::kCell, FlagEffect::kArithmetic, true, 0, "+"},
    {Operation::kSubtract, "SUB", OperandKind::kCell, FlagEffect::kArithmetic, true, 0, "-"},
    {Operation::kMultiply, "MUL", OperandKind::kCell, FlagEffect::kArithmetic, true, 0, "*"},
    {Operation::kDivide, "DIV", OperandKind::kCell, FlagEffect::kArithmetic, true, 0, "/"},
    {Operation::kOr, "OR", OperandKind::kCell, FlagEffect::kZeroRule, true, 0, "OR"},
    {Operation::kShiftRight, "SHR", OperandKind::kCount, FlagEffect::kZeroRule, true, 0, ">>"},
    {Operation::kShiftLeft, "SHL", OperandKind::kCount, FlagEffect::kZeroRule, true, 0, "<<"},
    {Operation::kCall, "CALL", OperandKind::kTarget, FlagEffect::kNone, true, 0, ""},
    {Operation::kReturn, "RET", OperandKind::kNone, FlagEffect::kNone, false, 0, ""},
    {Operation::kJump, "JMP", OperandKind::kTarget, FlagEffect::kNone, false, 0, ""},
    {Operation::kJumpIfS, "JS", OperandKind::kTarget, FlagEffect::kNone, true, kFlagS, ""},
    {Operation::kJumpIfZ, "JZ", OperandKind::kTarget, FlagEffect::kNone, true, kFlagZ, ""},
    {Operation::kJumpIfC, "JC", OperandKind::kTarget, FlagEffect::kNone, true, kFlagC, ""},
}};

constexpr bool TableFollowsCodes() {
    for (unsigned code = 0; code < kOperationCount; ++code)
        if (CodeOf(kOperations[code].operation) != code) return false;
    return true;
}
static_assert(TableFollowsCodes(), "the table of operations stands in the order of their codes");

constexpr const OperationInfo& Describe(Operation operation) {
    return kOperations[CodeOf(operation)];
}

// The operation of an instruction word.
constexpr const OperationInfo& OperationOf(std::uint16_t word) {
    return kOperations[OperationCode(word)];
}

// The operation's register bit selects R1 or R2.
constexpr bool TakesRegister(const OperationInfo& info) {
    return info.operand == OperandKind::kCell || info.operand == OperandKind::kCount;
}

// An instruction word of an operation and its fields.
constexpr std::uint16_t EncodeInstruction(Operation operation, unsigned registerBit, unsigned base,
                                          unsigned index, unsigned displacement) {
    return EncodeInstruction(InstructionFields{CodeOf(operation), registerBit, base, index, displacement});
}

}  // namespace vorn
