#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/asm/assembled_program.h"
#include "core/machine/machine_state.h"
#include "core/text/instruction_text.h"

namespace vorn {

// What the assembler writes beside a test file (the same name with
// kDebugInfoExtension) so that tools can name the program's cells: the
// source line of each word and the labels.
inline constexpr std::string_view kDebugInfoExtension = ".vdbg";

struct DebugCell {
    std::uint16_t word = 0;
    std::size_t line = 0;  // of the source
    bool operator==(const DebugCell&) const = default;
};

struct DebugInfo {
    std::string source;  // the source file's name, as the assembler was given it
    std::array<std::optional<DebugCell>, kMemoryCells> cells;
    std::vector<ProgramLabel> labels;
    bool operator==(const DebugInfo&) const = default;
};

// The debug information of an assembled program.
DebugInfo DebugInfoOf(const AssembledProgram& program, const std::string& sourceName);

// Its text: comment lines (";"), then "source NAME", one "label NAME CELL LINE"
// a label and one "cell CELL WORD LINE" a word (the word in six octal
// digits), fields separated by a TAB.
std::string DebugInfoText(const DebugInfo& info);

// Reads that text; nothing, with the line and what is wrong in problem, when
// it is not such a text.
std::optional<DebugInfo> ReadDebugInfo(std::string_view text, std::string& problem);

// The names of the cells, from a program's labels: the first label of a cell.
CellNames NamesOfCells(const std::vector<ProgramLabel>& labels);

// Whether info describes exactly these cells: the same cells, the same words.
bool DebugInfoMatches(const DebugInfo& info,
                      const std::array<std::optional<std::uint16_t>, kMemoryCells>& cells);

}  // namespace vorn
