#pragma once

#include <string>
#include <string_view>

namespace vorn {

// Refusals of vorn-cli's command line that its parser words from parts.

// A value of expect or set not written as a number that they read: inKind
// names the command ("проверке", "установке"), quoted the argument as quoted.
std::string ValueNotationRefusal(std::string_view inKind, std::string_view quoted);

// The line before the trace of each file under --each: "# " and the file's
// name as EscapedName gives it.
std::string TraceFileMark(std::string_view file);

// A list of --each-from that names no file.
std::string EmptyNameListText(std::string_view list);

// Standard input, as the messages about --each-from name it.
inline constexpr std::string_view kStandardInputText = "стандартный ввод";

// --each given twice, or with --each-from.
inline constexpr std::string_view kEachTwiceRefusal =
    "файлы задаются одним --each или одним --each-from: второй список отбросил бы первый";
// --dump without --each.
inline constexpr std::string_view kDumpWithoutEachRefusal =
    "--dump действует только вместе с --each или --each-from: без них состояние печатается и так";
// With --json and --each every line of the output is a JSON object.
inline constexpr std::string_view kJsonEachTraceRefusal =
    "с --json и --each трассировка пишется только в файл: --trace=ФАЙЛ";
inline constexpr std::string_view kJsonEachDisasmRefusal =
    "с --json и --each команда disasm не принимается: её текст не JSON";

}  // namespace vorn
