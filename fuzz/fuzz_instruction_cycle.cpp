// The instruction cycle on arbitrary memory images and registers. Every step
// is checked against what holds for every instruction word: the registers
// the fetch and the operation leave (RA, RS, RK, PC, SAK), the cells that may
// change, the flags; then the bounded run loop must stop within its bound and
// agree with as many single steps; so must a run that stops before cells,
// and the observed run must tell every instruction it executes.
#include <cstddef>
#include <cstdint>

#include "core/machine/instruction_cycle.h"
#include "core/machine/operations.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/machine_image.h"

namespace vorn::fuzz {
namespace {

using enum Operation;

constexpr std::uint8_t kFlagBits = kFlagS | kFlagZ | kFlagC;

// What one step must leave in the address and word registers.
struct Expected {
    std::uint8_t RA, PC, SAK;
    std::uint16_t RS;
};

std::uint8_t Low(Word w) {
    return static_cast<std::uint8_t>(w);
}

Expected ExpectedRegisters(const MachineState& before) {
    const std::uint8_t a = before.SAK;
    const std::uint16_t w = Pattern(before.Memory[a]);
    const auto next = static_cast<std::uint8_t>(a + 1);
    const auto code = static_cast<Operation>(OperationCode(w));
    // Call writes the link cell before it computes the address.
    MemoryArray memory = before.Memory;
    if (code == kCall) memory[kLinkCell] = next;
    const std::uint8_t b = Low(memory[BaseField(w)]);
    const auto e = static_cast<std::uint8_t>(b + Low(memory[IndexField(w)]) + Displacement(w));
    const Word selected = before.R[RegisterBit(w)];
    const auto flag = CodeOf(code) - CodeOf(kJumpIfS);  // S, Z, C: bits 0, 1, 2 of RP
    const bool jumps =
        code == kJump || code == kCall || (code >= kJumpIfS && (before.RP & (1U << flag)) != 0);
    if (code == kHalt || (code >= kJumpIfS && !jumps)) return {a, before.PC, next, w};
    if (code == kLoad) return {e, e, next, Pattern(before.Memory[e])};
    if (code == kStore) return {e, e, next, Pattern(selected)};
    if (code <= kOr) return {e, e, next, b};
    if (code <= kShiftLeft) return {b, e, next, b};
    const Word link = before.Memory[kLinkCell];
    if (code == kReturn) return {kLinkCell, before.PC, Low(link), Pattern(link)};
    return {b, e, e, b};  // call and the jumps taken
}

// The cells one step may write: the operand cell of a store (never cell 0)
// and the link cell of a call.
void CheckMemory(const MachineState& before, const MachineState& after) {
    const auto code = static_cast<Operation>(OperationCode(after.RK));
    for (int cell = 0; cell < kMemoryCells; ++cell) {
        if (before.Memory[cell] == after.Memory[cell]) continue;
        const bool stored = code == kStore && cell == after.PC && cell != 0;
        const bool linked = code == kCall && cell == kLinkCell;
        Require(stored || linked, "a step wrote a cell it does not name");
    }
    Require(after.Memory[0] == before.Memory[0], "cell 0 was written");
    if (code == kStore && after.PC != 0) {
        Require(after.Memory[after.PC] == before.R[RegisterBit(after.RK)], "store wrote another value");
    }
    if (code == kCall) {
        Require(Pattern(after.Memory[kLinkCell]) == static_cast<std::uint8_t>(before.SAK + 1),
                "call saved another return address");
    }
}

void CheckFlagsAndGeneralRegisters(const MachineState& before, const MachineState& after) {
    Require((after.RP & ~kFlagBits) == 0, "a flag bit above C is set");
    const auto code = static_cast<Operation>(OperationCode(after.RK));
    const bool setsFlags = code >= kAdd && code <= kShiftLeft;
    if (!setsFlags) Require(after.RP == before.RP, "an operation without flags changed RP");
    if (code >= kOr && code <= kShiftLeft) {
        Require((after.RP & kFlagC) == (before.RP & kFlagC), "OR or a shift changed C");
    }
    const bool writesRegister = (code >= kLoad && code <= kShiftLeft && code != kStore);
    const unsigned other = 1 - RegisterBit(after.RK);
    Require(after.R[other] == before.R[other], "the register not selected changed");
    if (!writesRegister) Require(after.R == before.R, "an operation without a result changed R1 or R2");
}

// One step, checked; gives whether it was the halt.
bool CheckedStep(MachineState& state) {
    const MachineState before = state;
    const bool halted = ExecuteStep(state);
    const std::uint16_t fetched = Pattern(before.Memory[before.SAK]);
    Require(state.RK == fetched, "RK does not hold the fetched word");
    Require(halted == (OperationCode(fetched) == CodeOf(kHalt)),
            "halt reported for another operation or missed");
    const Expected expected = ExpectedRegisters(before);
    Require(state.RA == expected.RA, "RA differs from the register table");
    Require(state.RS == expected.RS, "RS differs from the register table");
    Require(state.PC == expected.PC, "PC differs from the register table");
    Require(state.SAK == expected.SAK, "SAK differs from the register table");
    CheckMemory(before, state);
    CheckFlagsAndGeneralRegisters(before, state);
    return halted;
}

// Replays the reported instructions on a copy of the start.
struct Replay : StepObserver {
    MachineState state;
    std::uint64_t count = 0;
    void Executed(const ExecutedStep& step) override {
        Require(RegistersOf(state) == step.before, "an instruction reported from other registers");
        Require(!step.wrote || state.Memory[step.cell] == step.oldWord,
                "a write reported with another old word");
        if (step.wrote) state.Memory[step.cell] = step.newWord;
        const RegisterValues& a = step.after;
        state.RA = a.RA, state.SAK = a.SAK, state.RS = a.RS, state.RK = a.RK;
        state.R = {a.R1, a.R2}, state.PC = a.PC, state.RP = a.RP;
        ++count;
    }
};

// A run that stops before a cell: the cells named by the low bytes of cells 1
// and 2. It must end as many single steps do, stopped only at such a cell, and
// its observed twin must tell every instruction.
void CheckStoppingRun(const MachineImage& image) {
    CellSet stops;
    stops.set(static_cast<std::uint8_t>(image.state.Memory[1]));
    stops.set(static_cast<std::uint8_t>(image.state.Memory[2]));
    const bool checkFirst = (image.bound & 1U) != 0;
    MachineState run = image.state;
    const RunOutcome outcome = RunProgramUntil(run, image.bound, stops, checkFirst);
    Require(outcome.steps <= image.bound, "the stopping run went past its bound");
    Require(!outcome.stopped || (stops[run.SAK] && (checkFirst || outcome.steps > 0)),
            "a stop at another cell");
    Require(!(outcome.stopped && outcome.halted), "both stopped and halted");
    MachineState stepped = image.state;
    for (std::uint64_t i = 0; i < outcome.steps; ++i) ExecuteStep(stepped);
    Require(run == stepped, "the stopping run and single steps left different states");
    Replay replay;
    replay.state = image.state;
    MachineState observed = image.state;
    const RunOutcome told = RunProgramObserved(observed, image.bound, stops, checkFirst, replay);
    Require(told.steps == outcome.steps && told.halted == outcome.halted && told.stopped == outcome.stopped,
            "the observed run ended otherwise");
    Require(replay.count == told.steps && replay.state == observed && observed == run,
            "the observed run told another story");
}

}  // namespace
}  // namespace vorn::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vorn;
    const fuzz::MachineImage image = fuzz::DecodeImage(data, size);

    MachineState stepped = image.state;
    std::uint64_t steps = 0;
    bool halted = false;
    while (steps < image.bound && !halted) {
        halted = fuzz::CheckedStep(stepped);
        ++steps;
    }

    MachineState run = image.state;
    const RunOutcome outcome = RunProgramFor(run, image.bound);
    fuzz::Require(outcome.steps <= image.bound, "the run went past its bound");
    fuzz::Require(outcome.halted || outcome.steps == image.bound, "the run stopped early without a halt");
    fuzz::Require(outcome.halted == halted && outcome.steps == steps, "the run and single steps disagree");
    fuzz::Require(run == stepped, "the run and single steps left different states");
    fuzz::CheckStoppingRun(image);
    return 0;
}
