#pragma once

#include <string>
#include <string_view>

namespace vorn {

// What vorn-cli says as it runs its commands over the files of --each and
// --each-from; the refusals of its arguments are in argument_text.h.

// The line before the trace of each file under --each: "# " and the file's
// name as EscapedName gives it.
std::string TraceFileMark(std::string_view file);

// A list of --each-from that names no file.
std::string EmptyNameListText(std::string_view list);

// Standard input, as the messages about --each-from name it.
inline constexpr std::string_view kStandardInputText = "стандартный ввод";

}  // namespace vorn
