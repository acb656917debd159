#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/machine/instruction_word.h"
#include "core/machine/machine_state.h"

namespace vorn {

// A word as six octal digits, leading zeros included: "011400".
std::string OctalWord(std::uint16_t word);

// The mnemonic of an operation code 0 to 15: HLT LD ST ADD SUB MUL DIV OR
// SHR SHL CALL RET JMP JS JZ JC.
std::string_view Mnemonic(unsigned operationCode);

// The instruction text of any word in the Vorn assembly language, e.g.
// "LD R1, 24", "ADD R2, 0(2)", "ST R1, [3, 0, 5]", "JZ 24", "HLT", as the
// word reads while cell 0 holds cellZero (its low byte): assembled alone
// after a cell 0 of that value, it gives exactly that word back, fields that
// the operation ignores included ("HLT R2, [1, 0, 3]", "JMP R2, 17").
std::string InstructionText(std::uint16_t word, std::uint8_t cellZero = 0);

// The operand of a word as the instruction text writes it. With base cell 0
// the address that the machine reaches, M[0] + M[0] + D modulo 256 ("24"),
// or with an index cell M[0] + D and the cell ("24(2)"); otherwise the
// fields B, X and D named directly, "[3, 2, 5]".
std::string OperandText(std::uint16_t word, std::uint8_t cellZero = 0);

// The names of a program's cells, from its labels: the name of each cell
// (the first label that names it), empty where none does.
using CellNames = std::array<std::string, kMemoryCells>;

// The low bytes of cells 0 to 7, which an operand's address reads.
using BaseCells = std::array<std::uint8_t, kLargestCellField + 1>;
BaseCells BaseCellsOf(const MachineState& state);

// The instruction text of a word with its operand named as the source names
// it, when a label names the cell it reaches while cells 0 to 7 hold
// baseCells: "LD R1, MAX", "JMP LOOP", and with an index cell the cell
// M[B] + D that the index counts from, "ADD R1, TABLE(2)". Otherwise, and
// for a shift's count and the operations without an operand, InstructionText.
std::string LabelledInstructionText(std::uint16_t word, const BaseCells& baseCells, const CellNames& names);

}  // namespace vorn
