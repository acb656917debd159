#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vorn {

// What vorn-cli, its check command and vorn-asm say when they refuse an
// argument list: the reason, in one line, that stands after the program's
// name and before its usage text. An argument is quoted as «text».

// The lines that a refused argument list prints: the program's name and the
// reason, a blank line, and the program's usage text.
std::string CliRefusalText(std::string_view reason);
std::string AsmRefusalText(std::string_view reason);
// vorn's: its name and the reason, then where its help is.
std::string VornRefusalText(std::string_view reason);

// The start of every other line that the programs write about themselves.
inline constexpr std::string_view kCliLineStart = "vorn-cli: ";
inline constexpr std::string_view kAsmLineStart = "vorn-asm: ";

// An option that none of the programs knows.
std::string UnknownOptionText(std::string_view option);

// vorn-cli's options and commands.
inline constexpr std::string_view kNoCommands = "не задано ни одной команды";
inline constexpr std::string_view kMaxStepsWithoutCount = "параметру --max-steps не хватает числа";
inline constexpr std::string_view kTraceWithoutFile = "параметру --trace= не хватает имени файла";
inline constexpr std::string_view kEachWithoutEnd =
    "после файлов параметра --each нужен --, а за ним команды";
inline constexpr std::string_view kEachWithoutFiles = "параметру --each не хватает имён файлов";
inline constexpr std::string_view kEachFromWithoutList =
    "параметру --each-from не хватает имени файла со списком";
// --each given twice, or with --each-from.
inline constexpr std::string_view kEachTwice =
    "файлы задаются одним --each или одним --each-from: второй список отбросил бы первый";
// --dump without --each.
inline constexpr std::string_view kDumpWithoutEach =
    "--dump действует только вместе с --each или --each-from: без них состояние печатается и так";
// With --json and --each every line of the output is a JSON object.
inline constexpr std::string_view kJsonEachTrace =
    "с --json и --each трассировка пишется только в файл: --trace=ФАЙЛ";
inline constexpr std::string_view kJsonEachDisasm =
    "с --json и --each команда disasm не принимается: её текст не JSON";
std::string OptionAfterCommandsText(std::string_view option);
std::string UnknownCommandText(std::string_view command);

// What a command misses when the argument list ends.
inline constexpr std::string_view kLoadWithoutFile = "команде load не хватает имени файла";
inline constexpr std::string_view kBreakWithoutCell = "команде break не хватает номера ячейки";
inline constexpr std::string_view kUntilWithoutCell = "команде until не хватает номера ячейки";
inline constexpr std::string_view kExpectWithoutCheck = "команде expect не хватает проверки ЧТО=ЗНАЧЕНИЕ";
inline constexpr std::string_view kSetWithoutSetting = "команде set не хватает установки ЧТО=ЗНАЧЕНИЕ";
inline constexpr std::string_view kWatchWithoutCell = "команде watch не хватает номера ячейки";
inline constexpr std::string_view kBackToWriteWithoutTarget =
    "команде back-to-write не хватает ячейки или регистра";
inline constexpr std::string_view kFindWithoutBase = "команде find не хватает основания системы счисления";
inline constexpr std::string_view kFindWithoutWord = "команде find не хватает текста слова";

// A count of steps that is no number from 1 up; what names the count.
inline constexpr std::string_view kStepCountName = "число шагов";
inline constexpr std::string_view kBackCountName = "число шагов назад";
std::string BadStepCountText(std::string_view what, std::string_view text);

// A search base other than 4, 8, 10 and 16.
std::string BadSearchBaseText(std::string_view text);

// A cell number that is no number from 0 to 255; what names the cell.
inline constexpr std::string_view kStartCellName = "начальная";
inline constexpr std::string_view kStopCellName = "целевая";
inline constexpr std::string_view kWatchedCellName = "наблюдаемая";
inline constexpr std::string_view kEndCellName = "конечная";
std::string BadCellText(std::string_view what, std::string_view text);

// disasm's end cell before its start cell.
std::string EndBeforeStartText(unsigned end, unsigned start);

// expect's and set's WHAT=VALUE: kind names it ("проверка", "установка"),
// inKind as after "в" ("проверке", "установке").
inline constexpr std::string_view kExpectationName = "проверка";
inline constexpr std::string_view kInExpectation = "проверке";
inline constexpr std::string_view kSettingName = "установка";
inline constexpr std::string_view kInSetting = "установке";
std::string BadAssignmentText(std::string_view kind, std::string_view text);
// A value not written as a number that they read.
std::string ValueNotationText(std::string_view inKind, std::string_view text);
std::string AssignmentOutOfRangeText(std::string_view inKind, std::string_view text, std::string_view name,
                                     std::int32_t low, std::int32_t high);

// watch's cell that is neither a number nor a label of the program.
std::string BadWatchTargetText(std::string_view text);

// back-to-write's target that is neither a cell, a label nor a register with
// a writer.
std::string BadWriteTargetText(std::string_view text);

// A trace file that is also a file the runner loads.
std::string TraceOverLoadedFileText(std::string_view traceFile, std::string_view loadedFile);

// The check command's options and files.
inline constexpr std::string_view kJsonWithCsv = "--json и --csv вместе не бывают";
std::string OptionWithoutCountText(std::string_view option);
std::string NotACheckOptionText(std::string_view arg);
inline constexpr std::string_view kCheckWithoutFiles =
    "check ждёт файл задачи и хотя бы один файл решения: check ЗАДАЧА.vtask РЕШЕНИЕ...";

// vorn's arguments: it opens one file.
inline constexpr std::string_view kVornOneFileOnly = "можно открыть только один файл";

// vorn-asm's arguments.
std::string SecondInputText(std::string_view arg);
inline constexpr std::string_view kOutputTwice = "параметр -o задан дважды";
inline constexpr std::string_view kOutputWithoutFile = "параметру -o не хватает имени файла";
inline constexpr std::string_view kNoInputFile = "не задан входной файл";
inline constexpr std::string_view kListingWithDisassembly = "--listing не сочетается с --disassemble";
std::string OutputIsInputText(std::string_view input);

// vorn-asm's warning when the program was written but its debug information not.
std::string DebugInfoNotWrittenText(std::string_view failure);

}  // namespace vorn
