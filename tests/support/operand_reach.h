#pragma once

#include <optional>
#include <string>

#include "core/asm/assembled_program.h"

namespace vorn::test_support {

// Loads the program's test file into a fresh machine and lets the machine
// form the effective address of every instruction that names its cell by
// address: a plain address must be reached as it is, an indexed one plus
// the index cell's low byte. Says which instruction missed, or nothing.
std::optional<std::string> OperandMissed(const AssembledProgram& program);

}  // namespace vorn::test_support
