#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/machine/instruction_cycle.h"

namespace vorn {

// Why a run stopped at a watchpoint: the cell written and the address of the
// instruction that wrote it, as the memory window labels cells.
std::string WatchStopText(std::uint8_t cell, std::uint8_t writer);

// Back to the writer found none: of a cell (its label) or of a register (its name).
std::string NoCellWriterText(std::uint8_t cell);
std::string NoRegisterWriterText(std::string_view registerName);

// The headless runner's refusal of a register that changes at every instruction.
std::string RegisterWithoutWriterText(std::string_view registerName);

// The statistics of a run: how many instructions it executed, then each
// operation it executed by its mnemonic and count, in the order of the codes.
std::string RunStatisticsText(std::uint64_t instructions, const OperationCounts& operations);

}  // namespace vorn
