/*
 * Builds the window texts that carry a value, by plain concatenation around what the caller
 * passes. The arguments go in as they come, unchecked, and each call returns a string of its own.
 */
#include "core/text/window_text.h"

#include "core/text/message_text.h"

namespace vorn {

std::string AboutText() {
    return JoinMessageLines({"Программа создана в качестве курсового в конце первого курса",
                             "Она написана на языке C++20 с библиотекой окон Qt 6."});
}

std::string SmallFileSizeText(std::int64_t bytes) {
    return std::to_string(bytes) + " байт";
}

std::string BreakpointStopText(std::string_view cellLabel) {
    return "Остановлено на точке останова в ячейке " + std::string(cellLabel) + ".";
}

std::string TargetCellStopText(std::string_view cellLabel) {
    return "Достигнута ячейка курсора " + std::string(cellLabel) + ".";
}

// The text ends with its own newline, so a caller that prints it adds none.
std::string VornVersionText(std::string_view version) {
    return "vorn (эмулятор машины Vorn) " + std::string(version) + "\n";
}

// Two lines: first the reason, then the question, parted by the same break constant for message
// boxes.
std::string ReplaceTestFileQuestion(std::string_view testFile) {
    return "Тестовый файл «" + std::string(testFile) +
           "» написан не ассемблером: в его первой строке нет пометки ассемблера." +
           std::string(kMessageLineBreak) + "Заменить его собранной программой?";
}

// The counts are written as given, not compared: 3 passed of 5 ends in "пройдено тестов 3 из 5".
std::string TaskSummaryText(int points, int maxPoints, std::size_t passed, std::size_t cases) {
    return "Баллы: " + PointsText(points, maxPoints) + "; пройдено тестов " + std::to_string(passed) +
           " из " + std::to_string(cases);
}

}  // namespace vorn
