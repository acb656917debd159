#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/machine/instruction_cycle.h"

namespace vorn {

// The context menu of a cell in the listings of the debugger and the
// workbench, and the titles of the listing's columns (the first, of the
// marks, has none).
inline constexpr std::string_view kWatchCellEntry = "Остановиться при записи";
inline constexpr std::string_view kBackToWriteEntry = "Назад к записи в ячейку";
inline constexpr std::string_view kEditWordEntry = "Изменить слово";
inline constexpr std::string_view kListingAddressTitle = "Адрес";
inline constexpr std::string_view kListingWordTitle = "Слово";
inline constexpr std::string_view kListingInstructionTitle = "Команда";

// The accessible name of the field that edits a register in place, and of
// the context menu of a cell: "Действия с ячейкой 29 (41)".
std::string RegisterFieldName(std::string_view registerName);
std::string CellMenuName(std::uint8_t cell);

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
