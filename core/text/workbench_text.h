#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vorn {

// The texts that the workbench shows beside its controls: its caption, its
// boxes and dialogs, its docks and status line, and the box that offers the
// text it kept after closing unsaved. The window only shows them. How its
// runs stop is said beside RunStopText (core/emulator/run_stop_text.h).

// The caption of the window and of its boxes; the window's title names the
// file, a changed one marked with "*": "*sum.vasm — Рабочее место".
inline constexpr std::string_view kWorkbenchCaption = "Рабочее место";
inline constexpr std::string_view kNewFileName = "Новый файл";
std::string WorkbenchTitle(std::string_view fileName, bool modified);

// The question before unsaved changes are left: "Сохранить изменения в «FILE»?".
std::string SaveChangesQuestion(std::string_view fileName);

// The open and save dialogs' titles (their filters are in window_text.h), and
// the recent files' entry while there are none.
inline constexpr std::string_view kOpenSourceTitle = "Открыть исходный текст";
inline constexpr std::string_view kSaveSourceTitle = "Сохранить исходный текст";
inline constexpr std::string_view kNoRecentFiles = "(нет)";

// The docks and the watch list's columns.
inline constexpr std::string_view kListingDockTitle = "Листинг";
inline constexpr std::string_view kRegistersDockTitle = "Регистры";
inline constexpr std::string_view kWatchDockTitle = "Наблюдение";
inline constexpr std::string_view kWatchNameColumn = "Имя";
inline constexpr std::string_view kWatchDecimalColumn = "Десятичное";
inline constexpr std::string_view kWatchOctalColumn = "Восьмеричное";
inline constexpr std::string_view kWatchHexColumn = "Шестнадцатеричное";

// The status line: the loaded test file, where SAK stands (the cell as the
// memory window labels it) and how many instructions were executed.
inline constexpr std::string_view kNothingLoadedStatus = "Программа не загружена";
std::string LoadedFileStatus(std::string_view testFileName);
std::string SakStatusText(std::uint8_t sak);
std::string CountStatusText(std::uint64_t count);

// The box at start-up when the workbench closed unsaved; the file is
// empty for a text never saved.
inline constexpr std::string_view kRecoveryCaption = "Восстановление";
std::string RecoveryQuestion(std::string_view fileName);

}  // namespace vorn
