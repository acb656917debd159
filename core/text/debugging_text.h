#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vorn {

// Why a run stopped at a watchpoint: the cell written and the address of the
// instruction that wrote it, as the memory window labels cells.
std::string WatchStopText(std::uint8_t cell, std::uint8_t writer);

// Back to the writer found none: of a cell (its label) or of a register (its name).
std::string NoCellWriterText(std::uint8_t cell);
std::string NoRegisterWriterText(std::string_view registerName);

// The headless runner's refusal of a register that changes at every instruction.
std::string RegisterWithoutWriterText(std::string_view registerName);

}  // namespace vorn
