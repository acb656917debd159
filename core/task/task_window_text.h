#pragma once

#include <string>
#include <string_view>

namespace vorn {

// The texts of the task window and of its menu entry; the window only shows
// them.
inline constexpr std::string_view kTaskEntry = "Открыть задание...";
inline constexpr std::string_view kTaskDialogTitle = "Открыть задание";
inline constexpr std::string_view kTaskFilesFilter = "Задания (*.vtask)";
inline constexpr std::string_view kTaskWindowCaption = "Задание";
inline constexpr std::string_view kCheckButton = "Проверить";
inline constexpr std::string_view kCaseColumn = "Тест";
inline constexpr std::string_view kPointsColumn = "Баллы";
inline constexpr std::string_view kResultColumn = "Результат";
inline constexpr std::string_view kHiddenCaseMark = " (скрытый)";
inline constexpr std::string_view kNotCheckedYet = "Загрузите программу и нажмите «Проверить».";
inline constexpr std::string_view kNothingLoaded =
    "Сначала загрузите программу: задание проверяет загруженную программу.";
inline constexpr std::string_view kCasePassed = "пройден";
inline constexpr std::string_view kOpenCaseHint =
    "Двойной щелчок по непройденному тесту загружает его и открывает отладчик.";
inline constexpr std::string_view kHiddenCaseClosed = "Данные скрытого теста не показываются.";

// The summary under the cases: "Баллы: P из M; пройдено тестов K из N".
inline std::string TaskSummaryText(int points, int maxPoints, std::size_t passed, std::size_t cases) {
    return "Баллы: " + std::to_string(points) + " из " + std::to_string(maxPoints) + "; пройдено тестов " +
           std::to_string(passed) + " из " + std::to_string(cases);
}

}  // namespace vorn
