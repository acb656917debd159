#pragma once

#include <string_view>

namespace vorn {

// The names that a screen reader says for the controls of the added windows
// whose captions do not say what they do, each in Russian. The windows only
// give them to their controls.

// The workbench: its editor and margin, the messages below it and the
// splitter between them, its menu bar and tool bar, its docks' tables.
inline constexpr std::string_view kSourceEditorName = "Исходный текст программы";
inline constexpr std::string_view kSourceMarginName = "Номера строк и точки останова";
inline constexpr std::string_view kSourceMessagesName = "Ошибки и предупреждения; щелчок ведёт к строке";
inline constexpr std::string_view kEditorSplitterName = "Редактор и сообщения";
inline constexpr std::string_view kEditorSplitterHandleName =
    "Граница редактора и сообщений: перетащите, чтобы изменить их высоту";
inline constexpr std::string_view kWorkbenchMenuBarName = "Меню рабочего места";
inline constexpr std::string_view kWorkbenchToolBarName = "Панель инструментов";
inline constexpr std::string_view kWorkbenchListingName = "Листинг: ячейки памяти и строки программы";
inline constexpr std::string_view kWorkbenchWatchName = "Именованные ячейки программы и их значения";
inline constexpr std::string_view kWorkbenchRegisterLinesName = "Строки регистров";

// The workbench's status line and its texts.
inline constexpr std::string_view kStatusLineName = "Строка состояния";
inline constexpr std::string_view kSizeGripName = "Изменить размер окна";
inline constexpr std::string_view kLoadedFileStatusName = "Загруженный файл";
inline constexpr std::string_view kSakStatusName = "Адрес следующей команды";
inline constexpr std::string_view kStopStatusName = "Причина последнего останова";
inline constexpr std::string_view kCountStatusName = "Число выполненных команд";

// The workbench's find and replace bar.
inline constexpr std::string_view kFindTextName = "Что найти";
inline constexpr std::string_view kReplaceTextName = "Чем заменить";
inline constexpr std::string_view kCaseSensitiveName = "Искать с учётом регистра букв";
inline constexpr std::string_view kFindNextName = "Найти следующее";
inline constexpr std::string_view kFindPreviousName = "Найти предыдущее";
inline constexpr std::string_view kCloseFindName = "Закрыть поиск";
inline constexpr std::string_view kReplaceOneName = "Заменить найденное";
inline constexpr std::string_view kReplaceAllName = "Заменить все вхождения";

// The task window.
inline constexpr std::string_view kTaskStatementName = "Условие задачи";
inline constexpr std::string_view kTaskCasesName = "Тесты задачи";
inline constexpr std::string_view kCheckButtonName = "Проверить загруженную программу всеми тестами";

// A scroll bar, named after the area it scrolls: the prefix, then the
// area's name.
inline constexpr std::string_view kVerticalScrollBarName = "Прокрутка по вертикали: ";
inline constexpr std::string_view kHorizontalScrollBarName = "Прокрутка по горизонтали: ";

}  // namespace vorn
