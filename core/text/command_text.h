#pragma once

#include <array>
#include <string>
#include <string_view>

namespace vorn {

// The machine's commands that the menus offer with a key: their caption (the
// letter after "&" underlined where a menu underlines letters) and their key,
// written as the menus show it. The workbench's menus and the main window's
// Отладка menu read them here; the page's table of keys (web/src/keys.js)
// gives the same key to each of them that it offers, as a test checks.
enum class MachineCommand {
    kAssemble,
    kStep,
    kStepBack,
    kRun,
    kRunToCursor,
    kAnimate,
    kStop,
    kBreakpoint,
    kClearBreakpoints,
    kDebugger,
};

struct CommandKey {
    MachineCommand command;
    std::string_view name;  // the command's name in the page's table
    std::string_view caption;
    std::string_view key;
};

// None of the keys is one that a browser keeps for itself (F5, F6, F7, F11,
// F12, Ctrl+Shift+F5), so that the page can take the same set.
inline constexpr std::array<CommandKey, 10> kCommandKeys{{
    {MachineCommand::kAssemble, "assemble", "&Ассемблировать и загрузить", "Ctrl+F9"},
    {MachineCommand::kStep, "step", "&Шаг", "F8"},
    {MachineCommand::kStepBack, "stepBack", "Шаг &назад", "Shift+F8"},
    {MachineCommand::kRun, "run", "&Запуск", "F9"},
    {MachineCommand::kRunToCursor, "runToCursor", "&Выполнить до курсора", "F4"},
    {MachineCommand::kAnimate, "animate", "&Анимация", "Shift+F9"},
    {MachineCommand::kStop, "stop", "&Стоп", "Ctrl+F2"},
    {MachineCommand::kBreakpoint, "breakpoint", "&Точка останова", "Ctrl+F8"},
    {MachineCommand::kClearBreakpoints, "clearBreakpoints", "&Убрать все точки останова", "Ctrl+Shift+F8"},
    {MachineCommand::kDebugger, "debugger", "&Окно отладчика", "Ctrl+F12"},
}};

constexpr bool CommandKeysFollowCommands() {
    for (std::size_t i = 0; i < kCommandKeys.size(); ++i)
        if (static_cast<std::size_t>(kCommandKeys[i].command) != i) return false;
    return true;
}
static_assert(CommandKeysFollowCommands(), "the table of command keys stands in the order of MachineCommand");

constexpr const CommandKey& KeyOf(MachineCommand command) {
    return kCommandKeys[static_cast<std::size_t>(command)];
}

// A caption as a menu that underlines no letter shows it: without its "&".
std::string PlainCaption(std::string_view caption);

}  // namespace vorn
