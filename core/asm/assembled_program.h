#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/asm/base_choice.h"
#include "core/machine/machine_state.h"

namespace vorn {

// A word of an assembled program and the source line that put it there.
struct PlacedWord {
    std::uint16_t word = 0;
    std::size_t line = 0;           // 1-based
    std::string text;               // that line, trimmed, as the test file quotes it
    std::optional<OperandAim> aim;  // the cell that an instruction's address form names
};

// A label of the source and the cell it names.
struct ProgramLabel {
    std::string name;  // as the source spells it
    std::uint8_t cell = 0;
    std::size_t line = 0;  // 1-based, where it is defined
    bool operator==(const ProgramLabel&) const = default;
};

// What a source assembles to: the memory image that its test file loads,
// with where each word came from.
struct AssembledProgram {
    std::array<std::optional<PlacedWord>, kMemoryCells> cells;
    std::optional<std::uint8_t> start;  // from .START; 0 sets nothing
    std::string startText;              // the .START line, trimmed
    std::vector<std::string> header;    // the leading comment lines, after their ";"
    std::vector<ProgramLabel> labels;   // the labels of cells, in the order of their lines
};

}  // namespace vorn
