#include "core/text/explanation_text.h"

#include <cstdint>

#include "core/machine/instruction_cycle.h"
#include "core/text/instruction_text.h"

namespace vorn {
namespace {

std::string Number(std::int64_t value) {
    return std::to_string(value);
}

std::string Flag(const char* name, std::uint8_t rp, std::uint8_t bit) {
    return std::string(name) + " = " + ((rp & bit) != 0 ? "1" : "0");
}

// The instruction, the state it finds and the state it leaves.
struct Instruction {
    const MachineState& before;
    MachineState after;
    std::uint16_t word;
    unsigned code;
    std::string reg;  // R1 or R2
    Word selected;    // its value before
    std::uint8_t b, x, e;

    explicit Instruction(const MachineState& s)
        : before(s),
          after(s),
          word(Pattern(s.Memory[s.SAK])),
          code(OperationCode(word)),
          reg(RegisterBit(word) ? "R2" : "R1"),
          selected(s.R[RegisterBit(word)]),
          b(static_cast<std::uint8_t>(s.Memory[BaseField(word)])),
          x(static_cast<std::uint8_t>(s.Memory[IndexField(word)])) {
        e = static_cast<std::uint8_t>(b + x + Displacement(word));
        ExecuteStep(after);
    }

    Word Result() const { return after.R[RegisterBit(word)]; }
    Word Operand() const { return before.Memory[e]; }
    std::string Cell() const { return "M[" + Number(e) + "] (" + Number(Operand()) + ")"; }
    std::string Next() const { return Number(static_cast<std::uint8_t>(before.SAK + 1)); }

    std::string Address() const {
        std::string text =
            "ИА = " + Number(b) + " + " + Number(x) + " + " + Number(Displacement(word)) + " = " + Number(e);
        if (b + x + Displacement(word) > 255) text += " (по модулю 256)";
        return text;
    }
    std::string ArithmeticFlags() const {
        return "флаги " + Flag("C", after.RP, kFlagC) + ", " + Flag("Z", after.RP, kFlagZ) + ", " +
               Flag("S", after.RP, kFlagS);
    }
    std::string ZeroRuleFlags() const {
        return "флаги " + Flag("Z", after.RP, kFlagZ) + ", " + Flag("S", after.RP, kFlagS) +
               ", C не меняется";
    }

    // reg := reg SIGN M[e] = result, with the exact value when it does not fit.
    std::string Arithmetic(const char* sign, std::int32_t exact) const {
        std::string text =
            reg + " := " + Number(selected) + " " + sign + " " + Cell() + " = " + Number(exact);
        if (exact != Result()) text += ", в слове " + Number(Result());
        return Address() + "; " + text + "; " + ArithmeticFlags();
    }

    std::string Divide() const {
        if (Operand() == 0)
            return Address() + "; " + Cell() + " - деление на ноль: " + reg + " не меняется; C := 1";
        return Arithmetic("/", std::int32_t{selected} / Operand());
    }

    std::string Shift(const char* sign, unsigned places) const {
        std::string text =
            Address() + "; " + reg + " := " + Number(selected) + " " + sign + " " + Number(places);
        if (places != e) text += " (" + Number(e) + " по модулю 32)";
        return text + " = " + Number(Result()) + "; " + ZeroRuleFlags();
    }

    std::string ConditionalJump(const char* flag, std::uint8_t bit) const {
        if ((before.RP & bit) == 0) return std::string(flag) + " = 0, перехода не будет: SAK := " + Next();
        return std::string(flag) + " = 1, переход будет: " + Address() + "; SAK := " + Number(e);
    }

    std::string What() const {
        switch (code) {
            case 0:
                return "останов; SAK := " + Next();
            case 1:
                return Address() + "; " + reg + " := " + Cell();
            case 2:
                if (e == 0) return Address() + "; в ячейку 0 запись не выполняется";
                return Address() + "; M[" + Number(e) + "] := " + reg + " (" + Number(selected) + ")";
            case 3:
                return Arithmetic("+", std::int32_t{selected} + Operand());
            case 4:
                return Arithmetic("-", std::int32_t{selected} - Operand());
            case 5:
                return Arithmetic("*", std::int32_t{selected} * Operand());
            case 6:
                return Divide();
            case 7:
                return Address() + "; " + reg + " := " + Number(selected) + " OR " + Cell() + " = " +
                       Number(Result()) + "; " + ZeroRuleFlags();
            case 8:
                return Shift(">>", e);
            case 9:
                return Shift("<<", e & 31U);
            case 10:
                return "M[8] := " + Next() + " (адрес возврата); " + Address() + "; SAK := " + Number(e);
            case 11:
                return "SAK := младший байт M[8] (" + Number(before.Memory[kLinkCell]) +
                       ") = " + Number(after.SAK);
            case 12:
                return Address() + "; SAK := " + Number(e);
            case 13:
                return ConditionalJump("S", kFlagS);
            case 14:
                return ConditionalJump("Z", kFlagZ);
            default:
                return ConditionalJump("C", kFlagC);
        }
    }
};

}  // namespace

std::string ExplainInstruction(const MachineState& state) {
    const Instruction instruction(state);
    return InstructionText(instruction.word) + ": " + instruction.What();
}

}  // namespace vorn
