#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vorn {

// The texts that the windows show beside those of their forms: box
// captions, the open dialogs, the run's progress, how a run stopped, the
// About box, the file dialog's Russian sizes and types, vorn's version
// line, and the task window. The windows only show them.

// Captions of the message boxes.
inline constexpr std::string_view kOperationErrorCaption = "Ошибка выполнения операции";
inline constexpr std::string_view kUnhandledErrorCaption = "Необработанная ошибка";
inline constexpr std::string_view kSearchResultsCaption = "Результаты поиска";
inline constexpr std::string_view kAboutCaption = "О программе";

// The About box's message, its lines joined by the message line break.
std::string AboutText();

// Assembling beside a test file written by hand: the question before it is
// replaced, and the box that says the program was loaded without it.
inline constexpr std::string_view kReplaceTestFileCaption = "Замена тестового файла";
std::string ReplaceTestFileQuestion(std::string_view testFile);
inline constexpr std::string_view kTestFileNotWrittenCaption = "Тестовый файл не записан";

// The open dialogs: the main window's pop-up entry, titles and file filters.
inline constexpr std::string_view kOpenEntry = "Открыть...";
inline constexpr std::string_view kTestFilesFilter = "Файлы с тестами *.dat (*.dat)";
inline constexpr std::string_view kAssembleDialogTitle = "Ассемблировать и загрузить";
inline constexpr std::string_view kSourceFilesFilter = "Исходные тексты (*.vasm)";
inline constexpr std::string_view kAllFilesFilter = "Все файлы (*)";

// The file dialog's details: a folder's type, a small file's size, and the
// widest texts of the size, type and date columns.
inline constexpr std::string_view kFolderType = "Папка";
std::string SmallFileSizeText(std::int64_t bytes);
inline constexpr std::string_view kWidestSizeText = "1023,99 кБ";
inline constexpr std::string_view kWidestTypeText = "Текстовый документ";
inline constexpr std::string_view kWidestDateText = "Дата изменения";

// The progress of a long run: its caption, its button, and the count before
// the executed instructions, which the window writes in the user's digit grouping.
inline constexpr std::string_view kRunProgressCaption = "Выполнение программы";
inline constexpr std::string_view kStopRunButton = "Остановить";
inline constexpr std::string_view kExecutedCountPrefix = "Выполнено команд: ";

// How the last run stopped, in the debugger window; the cell as the memory
// window labels it.
inline constexpr std::string_view kHaltStopText = "Выполнена команда останова.";
std::string BreakpointStopText(std::string_view cellLabel);
std::string TargetCellStopText(std::string_view cellLabel);
inline constexpr std::string_view kRunStoppedText = "Выполнение остановлено.";

// vorn's version line; its help is in usage_text.h, its refusals in
// argument_text.h.
std::string VornVersionText(std::string_view version);

// The task window and its menu entry: the open dialog, the window's
// caption, button and columns, and what it says about the cases.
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
std::string TaskSummaryText(int points, int maxPoints, std::size_t passed, std::size_t cases);

}  // namespace vorn
