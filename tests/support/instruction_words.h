#pragma once

#include "core/machine/operations.h"

namespace vorn::test_support {

// The word of one instruction, as a cell holds it.
constexpr Word Instr(Operation operation, unsigned r, unsigned b, unsigned x, unsigned d) {
    return static_cast<Word>(EncodeInstruction(operation, r, b, x, d));
}

}  // namespace vorn::test_support
