/*
 * Turns typed text into a 16-bit pattern, or into an error message with a column. Input strips the
 * blanks and picks the way: an optional minus and digits go to Number, which checks the range, and
 * other text goes to Instruction, which has the assembler translate it, provided the destination
 * takes instructions. The machine state is only read.
 */
#include "core/emulator/hand_input.h"

#include <algorithm>
#include <charconv>

#include "core/asm/assembler.h"

namespace vorn {
namespace {

constexpr std::string_view kBlanks = " \t";

std::string_view Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// A lone minus is no number, since nothing is left after it.
bool IsNumber(std::string_view text) {
    if (text.starts_with('-')) text.remove_prefix(1);
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A decimal or octal number within low and high; the column of any error is
// that of the number's first character in the typed text.
HandInput Number(std::string_view text, std::size_t column, std::int64_t low, std::int64_t high) {
    const bool negative = text.starts_with('-');
    std::string_view digits = negative ? text.substr(1) : text;
    // A single 0 stays decimal; 017 is octal and gives 15, and -010 gives -8.
    const bool octal = digits.size() > 1 && digits[0] == '0';
    std::int64_t value = 0;
    // Twelve digits fit in 64 bits in either base; longer input is reported as out of range
    // without being parsed.
    const auto [end, ec] =
        digits.size() > 12
            ? std::from_chars_result{nullptr, std::errc::result_out_of_range}
            : std::from_chars(digits.data(), digits.data() + digits.size(), value, octal ? 8 : 10);
    // Only octal input can stop early, as the text is known to be all digits: 018 stops at the 8.
    if (ec == std::errc{} && end != digits.data() + digits.size())
        return {std::nullopt, "в восьмеричном числе только цифры от 0 до 7", column};
    if (negative) value = -value;
    if (ec != std::errc{} || value < low || value > high)
        return {std::nullopt, "нужно число от " + std::to_string(low) + " до " + std::to_string(high),
                column};
    // The cast keeps the two's complement pattern, so -1 becomes 65535.
    return {static_cast<std::uint16_t>(value), {}, 0};
}

// The line of the instruction in the source below: it stands in cell 16.
constexpr std::size_t kInstructionLine = 11;
constexpr std::size_t kInstructionCell = 16;

// The instruction alone on its line after the base cells as they are now.
HandInput Instruction(std::string_view typed, const MachineState& state) {
    std::string source = ".ORG 0\n.WORD " + std::to_string(state.Memory[0]) + "\n";
    for (int cell = 1; cell < 8; ++cell)
        source += ".BASE " + std::to_string(cell) + ", " + std::to_string(state.Memory[cell]) + "\n";
    source += ".ORG " + std::to_string(kInstructionCell) + "\n";
    source += typed;
    source += '\n';
    HandInput input;
    const AssemblyResult result = Assemble(source, [&input](const SourceError& error) {
        // Only the first error is kept.
        if (!input.error.empty()) return;
        input.error = error.message;
        // An error on a generated line has no place in the typed text, so its column is 0.
        input.column = error.line == kInstructionLine ? error.column : 0;
    });
    if (!result.program) return input;
    const auto& cells = result.program->cells;
    // Cells 0 to 7 hold the generated words and are skipped. Text that fills two cells, none, or
    // one other than cell 16 is refused.
    const auto words =
        std::count_if(cells.begin() + 8, cells.end(), [](const auto& w) { return w.has_value(); });
    if (words != 1 || !cells[kInstructionCell]) return {std::nullopt, "нужна одна команда или одно число", 0};
    return {cells[kInstructionCell]->word, {}, 0};
}

HandInput Input(std::string_view text, const MachineState& state, std::int64_t low, std::int64_t high,
                bool instructions) {
    const std::string_view trimmed = Trimmed(text);
    // Columns count from 1 in the untrimmed text: two blanks before a 5 give column 3.
    const std::size_t column =
        trimmed.empty() ? 0 : static_cast<std::size_t>(trimmed.data() - text.data()) + 1;
    if (trimmed.empty()) return {std::nullopt, "нужно значение", 0};
    if (IsNumber(trimmed)) return Number(trimmed, column, low, high);
    if (!instructions) return {std::nullopt, "нужно десятичное число или восьмеричное с ведущим 0", column};
    // The untrimmed text is passed on, so that the assembler's columns match what was typed.
    return Instruction(text, state);
}

}  // namespace

HandInput CellInput(std::string_view text, const MachineState& state) {
    // The range covers signed and unsigned readings of a word, so -1 and 65535 store the same
    // pattern.
    return Input(text, state, -32768, 65535, true);
}

HandInput RegisterInput(std::string_view text, RegisterName name, const MachineState& state) {
    switch (name) {
        case RegisterName::kRA:
        case RegisterName::kPC:
        case RegisterName::kSAK:
            return Input(text, state, 0, 255, false);
        case RegisterName::kRP:
            return Input(text, state, 0, 7, false);
        default:
            // The remaining registers accept what a cell does, an instruction included.
            return CellInput(text, state);
    }
}

}  // namespace vorn
