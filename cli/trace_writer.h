#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "cli/output.h"
#include "core/machine/instruction_cycle.h"
#include "core/text/instruction_text.h"

namespace vorn {

// vorn-cli's trace: one line per executed instruction, its fields separated
// by TABs: the instruction's number (from 1), the address it was fetched
// from, its word as six octal digits, its instruction text, and what it
// changed, blank-separated NAME=VALUE items in the memory window's order
// (RA, PC, SAK, RS, RK, R1, R2, RP) and then Mcell=VALUE for a cell, the new
// values in decimal (R1, R2 and cells signed). For example
// "2\t17\t030500\tADD R1, [1, 2, 0]\tRA=48 PC=48 SAK=18 RS=48 RK=12608 R1=12".
// With the program's names the text names the cell an operand reaches:
// "2\t17\t030500\tADD R1, TABLE(2)\t...".
// Once its output has failed it asks the run to end.
class TraceWriter final : public StepObserver {
public:
    explicit TraceWriter(Output& out) : out_(out) {}
    void Executed(const ExecutedStep& step) override;
    // The machine whose steps are told: its cell 0 takes part in the
    // instruction texts.
    void Watch(const MachineState& machine) { machine_ = &machine; }
    // The names of the program's cells, once its labels are known: the
    // instruction texts name the cells they reach by them, as the source
    // does ("LD R1, MAX"). None: the plain texts.
    void UseNames(std::optional<CellNames> names);

private:
    // The instruction text of word at cell, made once for each word a cell holds.
    const std::string& Text(std::uint8_t cell, std::uint16_t word);

    struct Cached {
        bool made = false;
        std::uint16_t word = 0;
        BaseCells bases{};  // cell 0 alone without names
        std::string text;
    };
    BaseCells Bases() const;

    Output& out_;
    const MachineState* machine_ = nullptr;
    void NextNumber();

    std::array<char, 24> number_{'1'};  // the decimal digits of the next line's number
    std::size_t numberSize_ = 1;
    std::array<Cached, kMemoryCells> texts_{};
    std::optional<CellNames> names_;
};

}  // namespace vorn
