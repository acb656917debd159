#include "core/machine/instruction_cycle.h"

#include "core/machine/operations.h"

namespace vorn {
namespace {

// The registers of a MachineState, copied into locals for the length of a
// run so that the compiler can keep them in machine registers; memory stays
// where it is.
struct Registers {
    std::uint8_t RA, SAK;
    std::uint16_t RS, RK;
    Word R1, R2;
    std::uint8_t PC, RP;

    explicit Registers(const MachineState& s)
        : RA(s.RA), SAK(s.SAK), RS(s.RS), RK(s.RK), R1(s.R[0]), R2(s.R[1]), PC(s.PC), RP(s.RP) {}

    void StoreInto(MachineState& s) const {
        s.RA = RA;
        s.SAK = SAK;
        s.RS = RS;
        s.RK = RK;
        s.R[0] = R1;
        s.R[1] = R2;
        s.PC = PC;
        s.RP = RP;
    }

    // The register that the R bit of the instruction selects. Written as two
    // conditional moves, so that neither register has to live in memory.
    Word Selected() const { return RegisterBit(RK) ? R2 : R1; }
    void SetSelected(Word w) {
        const bool second = RegisterBit(RK);
        R1 = second ? R1 : w;
        R2 = second ? w : R2;
    }
};

constexpr std::uint8_t LowByte(Word w) {
    return static_cast<std::uint8_t>(w);
}

// Fetch and decode: RA, RS and RK from the cell at SAK, which moves on.
inline unsigned Fetch(Registers& r, const MemoryArray& m) {
    r.RA = r.SAK;
    r.RS = r.RK = Pattern(m[r.SAK]);
    ++r.SAK;
    return OperationCode(r.RK);
}

inline void EffectiveAddress(Registers& r, const MemoryArray& m) {
    const std::uint8_t b = LowByte(m[BaseField(r.RK)]);
    r.RA = b;
    r.RS = b;
    r.PC = static_cast<std::uint8_t>(b + LowByte(m[IndexField(r.RK)]) + Displacement(r.RK));
}

// The effective address, then RA := PC: the start of every operation with an
// operand cell. Gives the operand.
inline Word Operand(Registers& r, const MemoryArray& m) {
    EffectiveAddress(r, m);
    r.RA = r.PC;
    return m[r.PC];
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

inline void Jump(Registers& r, const MemoryArray& m) {
    EffectiveAddress(r, m);
    r.SAK = r.PC;
}

// The operations, each after the fetch.

inline void Load(Registers& r, const MemoryArray& m) {
    const Word v = Operand(r, m);
    r.RS = Pattern(v);
    r.SetSelected(v);
}

template <class Policy>
inline void Store(Registers& r, MemoryArray& m, Policy& p) {
    EffectiveAddress(r, m);
    r.RS = Pattern(r.Selected());
    r.RA = r.PC;
    if (r.PC != 0) p.Write(r, m, r.PC, r.Selected());  // cell 0 is never written
}

inline void Add(Registers& r, const MemoryArray& m) {
    const Word v = Operand(r, m);
    r.SetSelected(ArithmeticFlags(r, std::int32_t{r.Selected()} + v));
}

inline void Subtract(Registers& r, const MemoryArray& m) {
    const Word v = Operand(r, m);
    r.SetSelected(ArithmeticFlags(r, std::int32_t{r.Selected()} - v));
}

inline void Multiply(Registers& r, const MemoryArray& m) {
    const Word v = Operand(r, m);
    r.SetSelected(ArithmeticFlags(r, std::int32_t{r.Selected()} * v));
}

// Division by zero changes C alone.
inline void Divide(Registers& r, const MemoryArray& m) {
    const Word v = Operand(r, m);
    if (v == 0)
        r.RP |= kFlagC;
    else
        r.SetSelected(ArithmeticFlags(r, std::int32_t{r.Selected()} / v));
}

inline void Or(Registers& r, const MemoryArray& m) {
    const Word v = Operand(r, m);
    const auto w = static_cast<Word>(r.Selected() | v);
    r.SetSelected(w);
    ZeroRule(r, w);
}

// Arithmetic shift by PC places; from 15 places on only the sign is left.
inline void ShiftRight(Registers& r, const MemoryArray& m) {
    EffectiveAddress(r, m);
    const auto w = static_cast<Word>(r.Selected() >> (r.PC < 15 ? r.PC : 15));
    r.SetSelected(w);
    ZeroRule(r, w);
}

// Shift by PC modulo 32 places; bit 15 keeps its value.
inline void ShiftLeft(Registers& r, const MemoryArray& m) {
    EffectiveAddress(r, m);
    const unsigned n = r.PC & 31U;
    const unsigned u = Pattern(r.Selected());
    const unsigned shifted = n < 16 ? (u << n) & 0x7FFFU : 0;
    const auto w = static_cast<Word>((u & 0x8000U) | shifted);
    r.SetSelected(w);
    ZeroRule(r, w);
}

// The return address, the word after the call, goes to the link cell.
template <class Policy>
inline void Call(Registers& r, MemoryArray& m, Policy& p) {
    r.RA = kLinkCell;
    p.Write(r, m, kLinkCell, r.SAK);
    Jump(r, m);
}

inline void Return(Registers& r, const MemoryArray& m) {
    r.RA = kLinkCell;
    r.RS = Pattern(m[kLinkCell]);
    r.SAK = static_cast<std::uint8_t>(r.RS);
}

inline void JumpIf(Registers& r, const MemoryArray& m, std::uint8_t flag) {
    if (r.RP & flag) Jump(r, m);
}

// What a run does beside the operations, as a policy of the run loop: where
// it stops, what it is told of each instruction, how memory is written.

// The plain run: no stops, nothing told.
struct PlainRun {
    static constexpr bool kWatches = false;
    static constexpr bool kAbandons = false;  // only an observer ends a run midway
    bool Abandoned() const { return false; }
    bool StopsAt(std::uint8_t) const { return false; }
    void Before(const Registers&) {}
    void After(const Registers&) {}
    void Write(const Registers&, MemoryArray& m, std::uint8_t cell, Word w) { m[cell] = w; }
    bool Watched() const { return false; }
    void Report(RunOutcome&) const {}
};

// A run that stops before an instruction at a cell of a set.
struct StoppingRun : PlainRun {
    const CellSet& stops;
    bool StopsAt(std::uint8_t cell) const { return stops[cell]; }
};

// What a watching run saw: whether the instruction just executed wrote a
// watched cell, which, and where that instruction stands. Every write is
// made while SAK is still the address after the instruction's own.
struct WatchedWrite {
    const CellSet* watches = nullptr;
    bool hit = false;
    std::uint8_t cell = 0;
    std::uint8_t writer = 0;

    void Note(const Registers& r, std::uint8_t written) {
        if (watches == nullptr || !(*watches)[written]) return;
        hit = true;
        cell = written;
        writer = static_cast<std::uint8_t>(r.SAK - 1);
    }
    void Report(RunOutcome& outcome) const {
        outcome.watched = hit;
        outcome.cell = cell;
        outcome.writer = writer;
    }
};

// A run that stops right after an instruction that wrote a watched cell,
// and, when Stops, before an instruction at a cell of a set.
template <bool Stops>
struct WatchingRun : PlainRun {
    static constexpr bool kWatches = true;
    const CellSet* stops;
    WatchedWrite seen;

    bool StopsAt(std::uint8_t cell) const { return Stops && (*stops)[cell]; }
    void Write(const Registers& r, MemoryArray& m, std::uint8_t cell, Word w) {
        m[cell] = w;
        seen.Note(r, cell);
    }
    bool Watched() const { return seen.hit; }
    void Report(RunOutcome& outcome) const { seen.Report(outcome); }
};

// Counts the instructions of each operation.
struct CountingRun : PlainRun {
    OperationCounts& counts;
    void After(const Registers& r) { ++counts[OperationCode(r.RK)]; }
};

RegisterValues Values(const Registers& r) {
    return {r.RA, r.SAK, r.RS, r.RK, r.R1, r.R2, r.PC, r.RP};
}

// A stopping run that tells an observer of every instruction.
struct ObservedRun {
    static constexpr bool kWatches = true;
    const CellSet& stops;
    StepObserver& observer;
    WatchedWrite seen;
    ExecutedStep step{};

    bool StopsAt(std::uint8_t cell) const { return stops[cell]; }
    bool Watched() const { return seen.hit; }
    static constexpr bool kAbandons = true;
    bool Abandoned() const { return observer.StopRequested(); }
    void Report(RunOutcome& outcome) const {
        seen.Report(outcome);
        outcome.abandoned = observer.StopRequested();
    }
    void Before(const Registers& r) {
        step.before = Values(r);
        step.wrote = false;
    }
    void After(const Registers& r) {
        step.after = Values(r);
        observer.Executed(step);
    }
    void Write(const Registers& r, MemoryArray& m, std::uint8_t cell, Word w) {
        step.wrote = true;
        step.cell = cell;
        step.oldWord = m[cell];
        step.newWord = w;
        m[cell] = w;
        seen.Note(r, cell);
    }
};

// VORN_PORTABLE_DISPATCH builds the portable loop on any compiler (the tests
// check both loops). WebAssembly has no indirect jump: there the labels become
// a switch in every operation, and the portable loop's one switch runs about
// twice as fast.
#if defined(__GNUC__) && !defined(VORN_PORTABLE_DISPATCH) && !defined(__EMSCRIPTEN__)
// The run loop with one dispatch after every operation (labels as values),
// so that the processor predicts each operation's successor on its own.
template <class Policy>
RunOutcome Run(MachineState& state, std::uint64_t maxSteps, bool checkFirst, Policy& p) {
    Registers r(state);
    MemoryArray& m = state.Memory;
    // Indexed by operation code, in the order of kOperations.
    static const void* const operations[kOperationCount] = {
        &&halt,        &&load,       &&store, &&add, &&subtract, &&multiply, &&divide, &&logical_or,
        &&shift_right, &&shift_left, &&call,  &&ret, &&jump,     &&jump_s,   &&jump_z, &&jump_c};
    std::uint64_t left = maxSteps;
#define VORN_DISPATCH()                \
    do {                               \
        --left;                        \
        p.Before(r);                   \
        goto* operations[Fetch(r, m)]; \
    } while (0)
#define VORN_NEXT()                                               \
    do {                                                          \
        p.After(r);                                               \
        if (Policy::kAbandons && p.Abandoned()) goto watch_found; \
        if (left == 0) goto bound_reached;                        \
        if (p.StopsAt(r.SAK)) goto stop_found;                    \
        VORN_DISPATCH();                                          \
    } while (0)
// After the operations that write: a watched write ends the run.
#define VORN_WRITTEN()                         \
    do {                                       \
        if (Policy::kWatches && p.Watched()) { \
            p.After(r);                        \
            goto watch_found;                  \
        }                                      \
    } while (0)

    if (left == 0) goto bound_reached;
    if (checkFirst && p.StopsAt(r.SAK)) goto stop_found;
    VORN_DISPATCH();
load:
    Load(r, m);
    VORN_NEXT();
store:
    Store(r, m, p);
    VORN_WRITTEN();
    VORN_NEXT();
add:
    Add(r, m);
    VORN_NEXT();
subtract:
    Subtract(r, m);
    VORN_NEXT();
multiply:
    Multiply(r, m);
    VORN_NEXT();
divide:
    Divide(r, m);
    VORN_NEXT();
logical_or:
    Or(r, m);
    VORN_NEXT();
shift_right:
    ShiftRight(r, m);
    VORN_NEXT();
shift_left:
    ShiftLeft(r, m);
    VORN_NEXT();
call:
    Call(r, m, p);
    VORN_WRITTEN();
    VORN_NEXT();
ret:
    Return(r, m);
    VORN_NEXT();
jump:
    Jump(r, m);
    VORN_NEXT();
jump_s:
    JumpIf(r, m, Describe(Operation::kJumpIfS).condition);
    VORN_NEXT();
jump_z:
    JumpIf(r, m, Describe(Operation::kJumpIfZ).condition);
    VORN_NEXT();
jump_c:
    JumpIf(r, m, Describe(Operation::kJumpIfC).condition);
    VORN_NEXT();
#undef VORN_WRITTEN
#undef VORN_NEXT
#undef VORN_DISPATCH
halt:
    p.After(r);
    r.StoreInto(state);
    return {true, maxSteps - left};
bound_reached:
    r.StoreInto(state);
    return {false, maxSteps};
stop_found:
    r.StoreInto(state);
    return {false, maxSteps - left, true};
watch_found:
    r.StoreInto(state);
    RunOutcome watched{false, maxSteps - left};
    p.Report(watched);
    return watched;
}
#else
// One instruction after its fetch; true for the halt.
template <class Policy>
inline bool Execute(unsigned operation, Registers& r, MemoryArray& m, Policy& p) {
    switch (static_cast<Operation>(operation)) {
        case Operation::kHalt:
            return true;
        case Operation::kLoad:
            Load(r, m);
            break;
        case Operation::kStore:
            Store(r, m, p);
            break;
        case Operation::kAdd:
            Add(r, m);
            break;
        case Operation::kSubtract:
            Subtract(r, m);
            break;
        case Operation::kMultiply:
            Multiply(r, m);
            break;
        case Operation::kDivide:
            Divide(r, m);
            break;
        case Operation::kOr:
            Or(r, m);
            break;
        case Operation::kShiftRight:
            ShiftRight(r, m);
            break;
        case Operation::kShiftLeft:
            ShiftLeft(r, m);
            break;
        case Operation::kCall:
            Call(r, m, p);
            break;
        case Operation::kReturn:
            Return(r, m);
            break;
        case Operation::kJump:
            Jump(r, m);
            break;
        case Operation::kJumpIfS:
            JumpIf(r, m, Describe(Operation::kJumpIfS).condition);
            break;
        case Operation::kJumpIfZ:
            JumpIf(r, m, Describe(Operation::kJumpIfZ).condition);
            break;
        case Operation::kJumpIfC:
            JumpIf(r, m, Describe(Operation::kJumpIfC).condition);
            break;
    }
    return false;
}

// The run loop of compilers without labels as values.
template <class Policy>
RunOutcome Run(MachineState& state, std::uint64_t maxSteps, bool checkFirst, Policy& p) {
    Registers r(state);
    RunOutcome outcome;
    while (outcome.steps < maxSteps && !outcome.halted) {
        if ((checkFirst || outcome.steps > 0) && p.StopsAt(r.SAK)) {
            outcome.stopped = true;
            break;
        }
        ++outcome.steps;
        p.Before(r);
        outcome.halted = Execute(Fetch(r, state.Memory), r, state.Memory, p);
        p.After(r);
        if ((Policy::kWatches && p.Watched()) || (Policy::kAbandons && p.Abandoned())) {
            p.Report(outcome);
            break;
        }
    }
    r.StoreInto(state);
    return outcome;
}
#endif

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
    return RunProgramFor(state, 1).halted;
}

RunOutcome RunProgramFor(MachineState& state, std::uint64_t maxSteps) noexcept {
    PlainRun plain;
    return Run(state, maxSteps, false, plain);
}

RunOutcome RunProgramUntil(MachineState& state, std::uint64_t maxSteps, const CellSet& stops,
                           bool checkFirst) noexcept {
    StoppingRun stopping{{}, stops};
    return Run(state, maxSteps, checkFirst, stopping);
}

RunOutcome RunProgramWatched(MachineState& state, std::uint64_t maxSteps, const CellSet& stops,
                             bool checkFirst, const CellSet& watches) noexcept {
    WatchingRun<true> watching{{}, &stops, {&watches}};
    return Run(state, maxSteps, checkFirst, watching);
}

RunOutcome RunProgramWatched(MachineState& state, std::uint64_t maxSteps, const CellSet& watches) noexcept {
    WatchingRun<false> watching{{}, nullptr, {&watches}};
    return Run(state, maxSteps, false, watching);
}

RunOutcome RunProgramObserved(MachineState& state, std::uint64_t maxSteps, const CellSet& stops,
                              bool checkFirst, StepObserver& observer, const CellSet* watches) {
    ObservedRun observed{stops, observer, {watches}};
    return Run(state, maxSteps, checkFirst, observed);
}

void CountOperations(MachineState& state, std::uint64_t count, OperationCounts& counts) noexcept {
    CountingRun counting{{}, counts};
    for (std::uint64_t left = count; left > 0;) left -= Run(state, left, false, counting).steps;
}

void RunProgram(MachineState& state) noexcept {
    RunProgramFor(state, kUnbounded);
}

void StepProgram(MachineState& state) noexcept {
    ExecuteStep(state);
}

}  // namespace vorn
