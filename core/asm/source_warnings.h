#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/asm/assembled_program.h"
#include "core/asm/assembler.h"
#include "core/asm/base_choice.h"

namespace vorn {

// Where an instruction of the source stands, as the assembler placed it.
struct InstructionSite {
    std::uint8_t cell = 0;
    unsigned code = 0;
    std::size_t line = 0;
    std::size_t column = 0;         // of its mnemonic
    std::size_t operandColumn = 0;  // of its operand, or of the mnemonic when it has none
    bool labelled = false;          // a label on its line: a jump may lead there
};

// What a program that assembled may do other than what its author meant,
// in the order of the lines: no start address; a conditional jump right
// after an instruction that sets no flags; a store into cell 0, which the
// machine never writes; an index or base cell that the program gives no
// start value. bases are the base values the encoding used.
std::vector<SourceError> ProgramWarnings(const AssembledProgram& program, const BaseValues& bases,
                                         const std::vector<InstructionSite>& sites);

}  // namespace vorn
