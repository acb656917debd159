#include "machine/instruction_cycle.h"

namespace vorn {
namespace {

// The registers of a MachineState, copied into locals for the length of a
// run so that the compiler can keep them in machine registers; memory stays
// where it is.
struct Registers {
    std::uint8_t RA, SAK;
    std::uint16_t RS, RK;
    Word R[2];
    std::uint8_t PC, RP;

    explicit Registers(const MachineState& s)
        : RA(s.RA), SAK(s.SAK), RS(s.RS), RK(s.RK), R{s.R[0], s.R[1]}, PC(s.PC), RP(s.RP) {}

    void StoreInto(MachineState& s) const {
        s.RA = RA;
        s.SAK = SAK;
        s.RS = RS;
        s.RK = RK;
        s.R[0] = R[0];
        s.R[1] = R[1];
        s.PC = PC;
        s.RP = RP;
    }
};

constexpr std::uint8_t LowByte(Word w) { return static_cast<std::uint8_t>(w); }

inline void EffectiveAddress(Registers& r, const MemoryArray& m) {
    const std::uint8_t b = LowByte(m[BaseField(r.RK)]);
    r.RA = b;
    r.RS = b;
    r.PC = static_cast<std::uint8_t>(b + LowByte(m[IndexField(r.RK)]) + Displacement(r.RK));
}

inline Word ArithmeticFlags(Registers& r, std::int32_t exact) {
    const auto w = static_cast<Word>(exact);
    std::uint8_t flags = (exact < -32768 || exact > 32767) ? kFlagC : 0;
    if (w == 0) flags |= kFlagZ;
    if (w < 0) flags |= kFlagS;
    r.RP = flags;
    return w;
}

// OR and the shifts: S marks any non-zero result, Z a zero one; C stays.
inline void ZeroRule(Registers& r, Word w) {
    r.RP = static_cast<std::uint8_t>((r.RP & kFlagC) | (w == 0 ? kFlagZ : kFlagS));
}

inline Word ShiftRight(Word v, unsigned n) {
    return static_cast<Word>(v >> (n < 15 ? n : 15));
}

inline Word ShiftLeft(Word v, unsigned n) {
    const unsigned u = Pattern(v);
    const unsigned shifted = (n & 31U) < 16 ? (u << (n & 31U)) & 0x7FFFU : 0;
    return static_cast<Word>((u & 0x8000U) | shifted);
}

inline void Jump(Registers& r, const MemoryArray& m) {
    EffectiveAddress(r, m);
    r.SAK = r.PC;
}

// One instruction: fetch, decode, execute. True for the halt.
inline bool Step(Registers& r, MemoryArray& m) {
    r.RA = r.SAK;
    const std::uint16_t w = Pattern(m[r.SAK]);
    r.RS = w;
    r.RK = w;
    ++r.SAK;
    Word& reg = r.R[RegisterBit(w)];
    switch (OperationCode(w)) {
    case 0:  // halt
        return true;
    case 1:  // load
        EffectiveAddress(r, m);
        r.RA = r.PC;
        r.RS = Pattern(m[r.PC]);
        reg = static_cast<Word>(r.RS);
        break;
    case 2:  // store; cell 0 is never written
        EffectiveAddress(r, m);
        r.RS = Pattern(reg);
        r.RA = r.PC;
        if (r.PC != 0) m[r.PC] = reg;
        break;
    case 3:  // add
        EffectiveAddress(r, m);
        r.RA = r.PC;
        reg = ArithmeticFlags(r, std::int32_t{reg} + m[r.PC]);
        break;
    case 4:  // subtract
        EffectiveAddress(r, m);
        r.RA = r.PC;
        reg = ArithmeticFlags(r, std::int32_t{reg} - m[r.PC]);
        break;
    case 5:  // multiply
        EffectiveAddress(r, m);
        r.RA = r.PC;
        reg = ArithmeticFlags(r, std::int32_t{reg} * m[r.PC]);
        break;
    case 6:  // divide; by zero only C changes
        EffectiveAddress(r, m);
        r.RA = r.PC;
        if (m[r.PC] == 0)
            r.RP |= kFlagC;
        else
            reg = ArithmeticFlags(r, std::int32_t{reg} / m[r.PC]);
        break;
    case 7:  // logical OR
        EffectiveAddress(r, m);
        r.RA = r.PC;
        reg = static_cast<Word>(reg | m[r.PC]);
        ZeroRule(r, reg);
        break;
    case 8:  // arithmetic shift right by PC places
        EffectiveAddress(r, m);
        reg = ShiftRight(reg, r.PC);
        ZeroRule(r, reg);
        break;
    case 9:  // shift left by PC modulo 32 places, keeping the sign bit
        EffectiveAddress(r, m);
        reg = ShiftLeft(reg, r.PC);
        ZeroRule(r, reg);
        break;
    case 10:  // call: the return address goes to the link cell
        r.RA = kLinkCell;
        m[kLinkCell] = r.SAK;
        Jump(r, m);
        break;
    case 11:  // return
        r.RA = kLinkCell;
        r.RS = Pattern(m[kLinkCell]);
        r.SAK = static_cast<std::uint8_t>(r.RS);
        break;
    case 12:  // jump
        Jump(r, m);
        break;
    case 13:  // jump if S
        if (r.RP & kFlagS) Jump(r, m);
        break;
    case 14:  // jump if Z
        if (r.RP & kFlagZ) Jump(r, m);
        break;
    default:  // 15, jump if C
        if (r.RP & kFlagC) Jump(r, m);
        break;
    }
    return false;
}

}  // namespace

void ComputeAddress(MachineState& state) noexcept {
    Registers r(state);
    EffectiveAddress(r, state.Memory);
    r.StoreInto(state);
}

Word SetFlags(MachineState& state, std::int32_t exact) noexcept {
    Registers r(state);
    const Word w = ArithmeticFlags(r, exact);
    r.StoreInto(state);
    return w;
}

bool ExecuteStep(MachineState& state) noexcept {
    Registers r(state);
    const bool halted = Step(r, state.Memory);
    r.StoreInto(state);
    return halted;
}

RunOutcome RunProgramFor(MachineState& state, std::uint64_t maxSteps) noexcept {
    Registers r(state);
    RunOutcome outcome;
    while (outcome.steps < maxSteps) {
        ++outcome.steps;
        if (Step(r, state.Memory)) {
            outcome.halted = true;
            break;
        }
    }
    r.StoreInto(state);
    return outcome;
}

void RunProgram(MachineState& state) noexcept {
    RunProgramFor(state, kUnbounded);
}

void StepProgram(MachineState& state) noexcept {
    ExecuteStep(state);
}

}  // namespace vorn
