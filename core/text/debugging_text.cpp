/*
 * Words the debugger's messages about watchpoints, searches back to a writer and run statistics.
 * Cells are labelled through AddressLabel, so a cell reads the same in each message, while
 * registers appear under the name the caller gives.
 */
#include "core/text/debugging_text.h"

#include "core/text/instruction_text.h"
#include "core/text/memory_text.h"

namespace vorn {

std::string WatchStopText(std::uint8_t cell, std::uint8_t writer) {
    return "Остановлено после записи в ячейку " + AddressLabel(cell) + " командой из ячейки " +
           AddressLabel(writer) + ".";
}

std::string RegisterFieldName(std::string_view registerName) {
    return "Регистр " + std::string(registerName) + ": значение, Enter записывает новое";
}

std::string CellMenuName(std::uint8_t cell) {
    return "Действия с ячейкой " + AddressLabel(cell);
}

std::string NoCellWriterText(std::uint8_t cell) {
    return "В истории нет команды, которая записала ячейку " + AddressLabel(cell) + ".";
}

std::string NoRegisterWriterText(std::string_view registerName) {
    return "В истории нет команды, которая изменила регистр " + std::string(registerName) + ".";
}

// The targets named here match those in BadWriteTargetText.
std::string RegisterWithoutWriterText(std::string_view registerName) {
    return "Регистр " + std::string(registerName) +
           " меняется каждой командой: назад к записи можно перейти только для ячеек, R1, R2 и RP.";
}

std::string RunStatisticsText(std::uint64_t instructions, const OperationCounts& operations) {
    std::string text = "Последний запуск, команд: " + std::to_string(instructions);
    std::string each;
    // The index is the operation code itself, which Mnemonic turns into a name. Operations that
    // never ran are left out.
    for (unsigned code = 0; code < operations.size(); ++code) {
        if (operations[code] == 0) continue;
        each += each.empty() ? "" : ", ";
        each += std::string(Mnemonic(code)) + " " + std::to_string(operations[code]);
    }
    // With no operation counted the parentheses are dropped: a run of 0 instructions reads
    // "Последний запуск, команд: 0."
    return each.empty() ? text + "." : text + " (" + each + ").";
}

}  // namespace vorn
