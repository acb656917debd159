/*
 * Puts file names, cell addresses and counts into the workbench's title, questions and status
 * line. Wording shared with other windows comes from their headers, so a change there shows here
 * too.
 */
#include "core/text/workbench_text.h"

#include "core/text/memory_text.h"
#include "core/text/window_text.h"

namespace vorn {

std::string WorkbenchTitle(std::string_view fileName, bool modified) {
    return (modified ? "*" : "") + std::string(fileName) + " — " + std::string(kWorkbenchCaption);
}

std::string SaveChangesQuestion(std::string_view fileName) {
    return "Сохранить изменения в «" + std::string(fileName) + "»?";
}

std::string LoadedFileStatus(std::string_view testFileName) {
    return "Загружен: " + std::string(testFileName);
}

std::string SakStatusText(std::uint8_t sak) {
    return "SAK = " + AddressLabel(sak);
}

// The digits are ungrouped: 1234567 stays "1234567" after the prefix.
std::string CountStatusText(std::uint64_t count) {
    return std::string(kExecutedCountPrefix) + std::to_string(count);
}

// An empty name means a text never saved and reads "новый файл".
std::string RecoveryQuestion(std::string_view fileName) {
    return "Рабочее место закрылось, не сохранив изменений (" +
           (fileName.empty() ? std::string("новый файл") : std::string(fileName)) +
           "). Восстановить несохранённый текст?";
}

}  // namespace vorn
