/*
 * Explains the instruction at SAK by executing it on a copy of the machine. Instruction decodes
 * the word and works out the address from the state it is given, then steps the copy; What picks
 * the sentence for the operation, taking operands from the state before and flags and most results
 * from the state after. The caller's state is never changed, and ExplainInstruction puts the
 * instruction's own text in front.
 */
#include "core/text/explanation_text.h"

#include <cstdint>

#include "core/machine/instruction_cycle.h"
#include "core/machine/operations.h"
#include "core/text/instruction_text.h"

namespace vorn {
namespace {

// The wide parameter also takes std::uint8_t values, which print as numbers and not as characters.
std::string Number(std::int64_t value) {
    return std::to_string(value);
}

std::string Flag(const FlagInfo& flag, std::uint8_t rp) {
    return std::string(flag.text) + " = " + ((rp & flag.bit) != 0 ? "1" : "0");
}

// The flags that an operation sets, in the flags line's order, and those it keeps.
std::string FlagsSet(FlagEffect effect, std::uint8_t rp) {
    std::string text = "флаги ";
    for (const FlagInfo& flag : kFlags) {
        // Under the zero rule C is left out of the list, and the ending says that it does not
        // change.
        if (effect == FlagEffect::kZeroRule && flag.bit == kFlagC) continue;
        // Text longer than the prefix means that a flag is already listed, so a comma is due. The
        // literal must stay equal to the one that text starts with.
        if (text.size() > std::string_view("флаги ").size()) text += ", ";
        text += Flag(flag, rp);
    }
    return effect == FlagEffect::kZeroRule ? text + ", C не меняется" : text;
}

// The instruction, the state it finds and the state it leaves.
struct Instruction {
    // Only a reference: the explained state must outlive this object.
    const MachineState& before;
    MachineState after;
    // Members are initialized in the order they are declared, and operation, reg, selected, b and
    // x all read word, so it must stay above them.
    std::uint16_t word;
    const OperationInfo& operation;
    std::string reg;  // R1 or R2
    Word selected;    // its value before
    std::uint8_t b, x, e;

    explicit Instruction(const MachineState& s)
        : before(s),
          after(s),
          word(Pattern(s.Memory[s.SAK])),
          operation(OperationOf(word)),
          reg(SelectedRegister(RegisterBit(word)).text),
          selected(s.R[RegisterBit(word)]),
          b(static_cast<std::uint8_t>(s.Memory[BaseField(word)])),
          x(static_cast<std::uint8_t>(s.Memory[IndexField(word)])) {
        // The cast keeps the low 8 bits: 200 + 100 + 10 = 310 gives cell 54. Address() tests the
        // uncut sum to tell the reader about the wrap.
        e = static_cast<std::uint8_t>(b + x + Displacement(word));
        ExecuteStep(after);
    }

    // Read from the stepped copy, so the text shows what the machine really left in the register.
    Word Result() const { return after.R[RegisterBit(word)]; }
    Word Operand() const { return before.Memory[e]; }
    std::string Cell() const { return "M[" + Number(e) + "] (" + Number(Operand()) + ")"; }
    // Wraps like an 8-bit address: after cell 255 comes 0.
    std::string Next() const { return Number(static_cast<std::uint8_t>(before.SAK + 1)); }

    std::string Address() const {
        std::string text =
            "ИА = " + Number(b) + " + " + Number(x) + " + " + Number(Displacement(word)) + " = " + Number(e);
        if (b + x + Displacement(word) > 255) text += " (по модулю 256)";
        return text;
    }
    std::string Flags() const { return FlagsSet(operation.flags, after.RP); }

    std::string Sign() const { return std::string(operation.formula); }

    // reg := reg SIGN M[e] = result, with the exact value when it does not fit.
    std::string Arithmetic(std::int32_t exact) const {
        std::string text =
            reg + " := " + Number(selected) + " " + Sign() + " " + Cell() + " = " + Number(exact);
        // exact is computed outside the machine; when the register holds something else, both
        // values are shown.
        if (exact != Result()) text += ", в слове " + Number(Result());
        return Address() + "; " + text + "; " + Flags();
    }

    std::string Divide() const {
        // Must come before the division below, which C++ leaves undefined for a zero divisor. That
        // division truncates toward zero, so -7 / 2 counts as -3.
        if (Operand() == 0)
            return Address() + "; " + Cell() + " - деление на ноль: " + reg + " не меняется; C := 1";
        return Arithmetic(std::int32_t{selected} / Operand());
    }

    std::string Shift(unsigned places) const {
        std::string text =
            Address() + "; " + reg + " := " + Number(selected) + " " + Sign() + " " + Number(places);
        // The two differ only when the caller reduced the count: a left shift with e = 35 passes
        // 35 & 31 = 3 and shows both numbers. A right shift passes e itself, so the note does not
        // appear.
        if (places != e) text += " (" + Number(e) + " по модулю 32)";
        return text + " = " + Number(Result()) + "; " + Flags();
    }

    std::string ConditionalJump() const {
        std::string flag;
        for (const FlagInfo& f : kFlags)
            if (f.bit == operation.condition) flag = f.text;
        // The flag is tested as it was before the step. With SAK = 10 and e = 40, a clear flag
        // gives 11 and a set one 40; the address is worked out in the text only when the jump is
        // taken.
        if ((before.RP & operation.condition) == 0) return flag + " = 0, перехода не будет: SAK := " + Next();
        return flag + " = 1, переход будет: " + Address() + "; SAK := " + Number(e);
    }

    std::string What() const {
        switch (operation.operation) {
            case Operation::kHalt:
                return "останов; SAK := " + Next();
            case Operation::kLoad:
                return Address() + "; " + reg + " := " + Cell();
            case Operation::kStore:
                if (e == 0) return Address() + "; в ячейку 0 запись не выполняется";
                return Address() + "; M[" + Number(e) + "] := " + reg + " (" + Number(selected) + ")";
            case Operation::kAdd:
                // The operand is widened first, so Arithmetic gets the full sum and can tell
                // whether the word held it.
                return Arithmetic(std::int32_t{selected} + Operand());
            case Operation::kSubtract:
                return Arithmetic(std::int32_t{selected} - Operand());
            case Operation::kMultiply:
                return Arithmetic(std::int32_t{selected} * Operand());
            case Operation::kDivide:
                return Divide();
            case Operation::kOr:
                return Address() + "; " + reg + " := " + Number(selected) + " " + Sign() + " " + Cell() +
                       " = " + Number(Result()) + "; " + Flags();
            case Operation::kShiftRight:
                return Shift(e);
            case Operation::kShiftLeft:
                return Shift(e & 31U);
            case Operation::kCall:
                return "M[8] := " + Next() + " (адрес возврата); " + Address() + "; SAK := " + Number(e);
            case Operation::kReturn:
                // The link word comes from before the step and SAK from after it; a link word of
                // 300, for instance, has the low byte 44.
                return "SAK := младший байт M[8] (" + Number(before.Memory[kLinkCell]) +
                       ") = " + Number(after.SAK);
            case Operation::kJump:
                return Address() + "; SAK := " + Number(e);
            case Operation::kJumpIfS:
            case Operation::kJumpIfZ:
            case Operation::kJumpIfC:
                // The conditional jumps leave the switch and share the return below. With no
                // default case, a compiler can warn about an operation that has no case; such an
                // operation would be worded as a conditional jump.
                break;
        }
        return ConditionalJump();
    }
};

}  // namespace

std::string ExplainInstruction(const MachineState& state) {
    const Instruction instruction(state);
    return InstructionText(instruction.word, static_cast<std::uint8_t>(state.Memory[0])) + ": " +
           instruction.What();
}

}  // namespace vorn
